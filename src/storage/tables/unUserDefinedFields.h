#pragma once
// TNuvraUserDataFields: the 24 text fields whose use and captions each account configures for a table.

#include <array>
#include <string>
#include <string_view>

#include "cuID.h"
#include "unNuvraDataCell.h"
#include "unNuvraFieldKindsText.h"
#include "unUserDataMeta.h"

namespace nuvra {

// A compound cell owning the string fields ANamePrefix + "Info1" ... "Info24". Its configuration is the
// general value AGeneralValuesMeta (read through the registered general-values source); a field that the
// configuration does not switch on keeps its default caption and stays hidden.
class TNuvraUserDataFields : public TNuvraCustomDataCell {
 public:
  // CreateEx; applies the configuration found under AGeneralValuesMeta (none: every field hidden).
  TNuvraUserDataFields(TNuvraCustomFieldsContainer* AOwner, std::string_view ANamePrefix, TNuvraFieldOptions AOptions,
                       TID AGeneralValuesMeta);

  const TID& GeneralValuesMeta() const { return FGeneralValuesMeta; }
  // Field n (1 ... 24).
  TNuvraStringField* Fields(int ANumber) const;
  // The configuration applied last.
  const TUserDataMeta& Meta() const { return FMeta; }

  // "Info n" / "Информация n".
  static std::string DefaultCaption(int ANumber);
  // Item n is on when its kind is not the off kind and its caption is set and differs from the default
  // caption in either language.
  static bool IsItemActive(const TUserDataItem& AItem, int ANumber);

  // Sets captions, visibility and predefined values of all fields from AMeta, with the table's notifications
  // held until the end.
  void ApplyMeta(const TUserDataMeta& AMeta);
  void ApplyMetaText(std::string_view AText) { ApplyMeta(TUserDataMeta::FromText(AText)); }
  // Applies the text of the general value GeneralValuesMeta; without a registered source, the empty
  // configuration.
  void ApplyGeneralValues();

 private:
  void ApplyItem(TNuvraStringField& AField, const TUserDataItem& AItem, int ANumber);

  TID FGeneralValuesMeta;
  std::array<TNuvraStringField*, cUserDataItemCount> FFields{};  // sub-nodes, owned as such
  TUserDataMeta FMeta;
};

}  // namespace nuvra
