#pragma once
// TPromoCodeTemplatesTable ("PromoCodeTemplates"): the patterns from which unique promo codes are generated,
// each with the discount group its codes receive and the validity they get. Needs module 33.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cuID.h"
#include "unNuvraTable.h"
#include "unPromoCodeFields.h"

namespace nuvra {

class TNuvraDateField;
class TNuvraStringField;
class TNuvraTableDescriptors;
class TPromoCodesTable;

// The random source of generated codes: a number from 0 to ALimit - 1. The kernel's random source unless
// another is installed (tests); an empty source restores it.
using TPromoCodeRandomSource = std::function<std::uint32_t(std::uint32_t ALimit)>;
void SetPromoCodeRandomSource(TPromoCodeRandomSource ASource);

// APattern with each "{RND}" replaced by a random decimal digit, then each "{RNDEN}" by a random letter of
// "DFGLNQWZVRSJ" (no letter that looks like a digit or a Cyrillic letter), left to right.
std::string ExpandPromoCodePattern(std::string_view APattern);

// The promo-code templates; the display name is the generated name's pattern.
class TPromoCodeTemplatesTable : public TNuvraTable {
 public:
  static constexpr int cTriesPerPattern = 10;

  TPromoCodeTemplatesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                           TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TPromoCodeTemplatesTable"; }

  TNuvraStringField* MacroName() const { return FMacroName; }
  TPromoCodeFields& Promo() const { return *FPromo; }
  TNuvraDateField* LimitDate() const { return FLimitDate; }
  TNuvraIntegerField* LimitDays() const { return FLimitDays; }

  // Appends to "PromoCodes" a code named by the current template's pattern, under a name no code has yet
  // (ten tries per pattern, then the pattern grows by three random digits), valid from today to the
  // template's limit, with the template's discount group; returns its identifier.
  TID AddByCurrentTemplate();

 private:
  // A name of the current template's pattern that no code in ACodes has.
  std::string NewCodeName(TPromoCodesTable& ACodes);
  // The last day of a code valid from AActualFrom; 0 when the template sets no limit.
  TDateTime CurrentValidityEnd(TDateTime AActualFrom);

  TNuvraStringField* FMacroName = nullptr;
  std::unique_ptr<TPromoCodeFields> FPromo;
  TNuvraDateField* FLimitDate = nullptr;
  TNuvraIntegerField* FLimitDays = nullptr;
};

// The booking unit's templates, registered in place of TPromoCodeTemplatesTable.
class TBookingPromoCodeTemplatesTable : public TPromoCodeTemplatesTable {
 public:
  using TPromoCodeTemplatesTable::TPromoCodeTemplatesTable;
  std::string ClassName() const override { return "TBookingPromoCodeTemplatesTable"; }
};

// Installs the creation of both template classes into ARegistry.
void InstallPromoCodeTemplatesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
