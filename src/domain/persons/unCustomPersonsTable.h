#pragma once
// TCustomPersonsTable: the common base of the tables of people and organisations (clients, partners, own
// companies, employees): names and their parts, phones, e-mails, gender, birthday and age, addresses, the
// identity document and tax numbers, with every derived field recomputed when its source changes.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cuID.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unPersonPhoneIndex.h"

namespace nuvra {

class TNuvraAddressFields;
class TNuvraBooleanField;
class TNuvraDateField;
class TNuvraEnumField;
class TNuvraImageField;
class TNuvraIntegerField;
class TNuvraPhoneField;
class TNuvraRefsField;
class TNuvraStringField;

// A table of persons. Ownership: the fields are sub-nodes of the table.
class TCustomPersonsTable : public TNuvraTable {
 public:
  TCustomPersonsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);

  // Whether the current record is an organisation; false in tables without company fields.
  virtual bool CurrentIsCompany() { return false; }

  // Removes from AIDs, in order, every identifier whose record exists and whose IsForeign differs from
  // AIsForeign; identifiers without a record stay.
  void FilterByIsForeign(TIDs& AIDs, bool AIsForeign);
  // The display text of the person's phone; empty for an empty identifier or one without a record.
  std::string PersonPhone(const TID& APerson);
  // The phone texts of the persons of APersons that exist and have a phone, joined by ", ".
  std::string PersonPhones(const TIDs& APersons);
  // For each identifier, after APersonSeparator when the text is not empty: the person's name and, when the
  // phone is not empty, its display text formatted through APhoneFmt (one "%s"); an identifier without a
  // record gives "(record not found)" / "(запись не найдена)".
  std::string PersonNamesWithPhones(const TIDs& APersons, std::string_view APersonSeparator,
                                    std::string_view APhoneFmt);
  // The persons whose phone, reduced by NormalizePhone, is APhone, in table order; found through an index.
  const TIDs& PersonsWithPhone(std::string_view APhone) { return FPhoneIndex.RecordsWithPhone(APhone); }

  TNuvraStringField* Name() const { return FName; }
  TNuvraStringField* Name1() const { return FName1; }
  TNuvraStringField* Name2() const { return FName2; }
  TNuvraStringField* Name3() const { return FName3; }
  TNuvraStringField* NameF() const { return FNameF; }
  TNuvraStringField* NameTranslit() const { return FNameTranslit; }
  TNuvraPhoneField* Phone() const { return FPhone; }
  TNuvraStringField* Email() const { return FEmail; }
  TNuvraEnumField* Gender() const { return FGender; }
  TNuvraStringField* Gender1() const { return FGender1; }
  TNuvraDateField* Birthday() const { return FBirthday; }
  TNuvraIntegerField* Age() const { return FAge; }
  TNuvraStringField* Nationality() const { return FNationality; }
  TNuvraStringField* PassportKind() const { return FPassportKind; }
  TNuvraStringField* PassportKindShort() const { return FPassportKindShort; }
  TNuvraStringField* PassportNumber() const { return FPassportNumber; }
  TNuvraStringField* PassportNumberSer() const { return FPassportNumberSer; }
  TNuvraStringField* PassportNumberNum() const { return FPassportNumberNum; }
  TNuvraStringField* PassportGivenBy() const { return FPassportGivenBy; }
  TNuvraDateField* PassportFrom() const { return FPassportFrom; }
  TNuvraDateField* PassportTo() const { return FPassportTo; }
  TNuvraBooleanField* IsForeign() const { return FIsForeign; }

  // The fields' macros, and, unless only defining, the deprecated "CLIENTNAME", "CLIENTNAME1" to
  // "CLIENTNAME3", "CLIENTNAMEF" and the date macros "B" of the birthday.
  void CurrentFillMacros(TTableMacros& AMacros) override;

 protected:
  // The source, this table as the persons table with the current record as the one person, and the
  // record's attached files as files to attach.
  void FillTriggerParams(TTriggerEventParams& AParams) override;
  // Makes ATarget a text derived from ASources: cleared and set by AText whenever a source changes; AText
  // returns nothing to leave it empty.
  template <class TText>
  static void DeriveText(TNuvraStringField* ATarget, const std::vector<TNuvraField*>& ASources, TText AText) {
    ATarget->InitCalcByEvent(ASources, [AText](TNuvraField& AField) {
      if (const std::optional<std::string> text = AText()) static_cast<TNuvraStringField&>(AField).SetValue(*text);
    });
  }
  // Removes from AIDs, walking from the end, every identifier whose record exists and for which AKeep of the
  // located record says false; identifiers without a record stay unless AKeepMissing says otherwise.
  template <class TKeep>
  void FilterExisting(TIDs& AIDs, TKeep AKeep, bool AKeepMissing = true);

  // The fields derived from the parts of a person's name, which organisations leave empty.
  const std::vector<TNuvraField*>& NamePartFields() const { return FNamePartFields; }
  // A string field with its macro.
  TNuvraStringField* AddMacroString(std::string_view AFieldName, std::string_view ACaption, std::string_view AMacro,
                                    bool ADerived = false);

 private:
  void AddNameFields();
  void AddContactFields();
  void AddGenderFields();
  void AddDocumentFields();
  // Shows the macros of the fields named under the picker group APath.
  void GroupMacros(std::initializer_list<std::string_view> AFieldNames, std::string_view APath);

  TNuvraStringField* FName;
  TNuvraImageField* FImage;
  TNuvraStringField* FName1;
  TNuvraStringField* FName2;
  TNuvraStringField* FName3;
  TNuvraStringField* FNameF;
  TNuvraStringField* FNameTranslit;
  TNuvraPhoneField* FPhone;
  TPersonPhoneIndex FPhoneIndex{*this};
  TNuvraStringField* FEmail;
  TNuvraEnumField* FGender;
  TNuvraStringField* FGender1;
  TNuvraDateField* FBirthday;
  TNuvraIntegerField* FAge;
  TNuvraStringField* FNationality;
  TNuvraStringField* FPassportKind;
  TNuvraStringField* FPassportKindShort;
  TNuvraStringField* FPassportNumber;
  TNuvraStringField* FPassportNumberSer;
  TNuvraStringField* FPassportNumberNum;
  TNuvraStringField* FPassportGivenBy;
  TNuvraDateField* FPassportFrom;
  TNuvraDateField* FPassportTo;
  TNuvraBooleanField* FIsForeign;
  std::vector<TNuvraField*> FNamePartFields;
};

template <class TKeep>
void TCustomPersonsTable::FilterExisting(TIDs& AIDs, TKeep AKeep, bool AKeepMissing) {
  const TNuvraTableReadGuard read(*this);
  for (std::size_t index = AIDs.size(); index-- > 0;) {
    const bool keep = Locate(AIDs[index]) ? AKeep() : AKeepMissing;
    if (!keep) AIDs.erase(AIDs.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

}  // namespace nuvra
