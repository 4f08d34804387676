#pragma once
// The reference field kinds: one identifier (TNuvraRefField) or several (TNuvraRefsField) of records of
// the table RefTo.

#include "cuID.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {

// The common base of reference fields.
class TNuvraCustomRefField : public TNuvraCustomStringBasedField {
 public:
  using TNuvraCustomStringBasedField::TNuvraCustomStringBasedField;
  // The referenced table (not owned), or nullptr when not set.
  TNuvraTable* RefTo() const { return FRefTo; }
  void SetRefTo(TNuvraTable* ATable) { FRefTo = ATable; }
  virtual TID GetFirstID() = 0;
  virtual TIDs GetIDs() = 0;
  virtual bool HasID(std::string_view AID);
  bool GetLink(TNuvraTable*& ARefTo, TIDs& AIDs) override;

 private:
  TNuvraTable* FRefTo = nullptr;
};

// One identifier. Knot form: the identifier.
class TNuvraRefField final : public TNuvraCustomRefField {
 public:
  using TNuvraCustomRefField::TNuvraCustomRefField;
  std::string FieldType() const override { return "Ref"; }
  TID GetFirstID() override { return Value(); }
  TIDs GetIDs() override { return IDToIDs(Value()); }
};

// Identifiers stored as their comma-joined text. The variant is a single identifier as text, or an array of
// texts for two or more.
class TNuvraRefsField final : public TNuvraCustomRefField {
 public:
  using TNuvraCustomRefField::TNuvraCustomRefField;
  std::string FieldType() const override { return "Refs"; }
  TIDs Values() { return CommaTextToIDs(Value()); }
  void SetValues(const TIDs& AIDs) { SetValue(IDsToCommaText(AIDs)); }
  TID GetFirstID() override;
  TIDs GetIDs() override { return Values(); }
  TVariant GetAsVariant() override;
  void SetAsVariant(const TVariant& AValue) override { SetValues(VariantToIDs(AValue)); }
  // The comma-joined text.
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override { return Value(); }
};

}  // namespace nuvra
