/*
 * Turns a template's name pattern into unused promo-code names and creates codes from templates.
 * ExpandPromoCodePattern fills digit macros, then letter macros, from one process-wide random
 * source that can be replaced. The templates table holds the pattern, its own discount field group
 * and two validity limits. With a template record current, AddByCurrentTemplate picks a free name,
 * appends a code, sets its end date, copies the discount group and posts.
 */
#include "unPromoCodeTemplatesTable.h"

#include <algorithm>

#include "cuRandom.h"
#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unOrderPromoCodesTable.h"
#include "unPromoCodesTable.h"
#include "unTableRegistry.h"

namespace nuvra {

namespace {

constexpr std::string_view cDigitMacro = "{RND}";
constexpr std::string_view cLetterMacro = "{RNDEN}";
constexpr std::string_view cLetters = "DFGLNQWZVRSJ";
constexpr std::string_view cDigits = "0123456789";

// Function-local static: one source for the whole process, empty until SetPromoCodeRandomSource
// installs one.
TPromoCodeRandomSource& RandomSource() {
  static TPromoCodeRandomSource source;
  return source;
}

char RandomCharOf(std::string_view AChars) {
  const auto limit = static_cast<std::uint32_t>(AChars.size());
  const TPromoCodeRandomSource& source = RandomSource();
  // The index must fall below the set's size; with the 12 letters it is 0 to 11.
  return AChars[source ? source(limit) : RandomBelow(limit)];
}

// AText with each AMacro replaced, left to right, by a random character of AChars.
std::string ReplaceByRandom(std::string AText, std::string_view AMacro, std::string_view AChars) {
  // The search resumes just past the single inserted character, so "{RND}{RND}" yields two digits;
  // a pattern without the macro comes back unchanged.
  for (std::size_t at = AText.find(AMacro); at != std::string::npos; at = AText.find(AMacro, at + 1))
    AText.replace(at, AMacro.size(), 1, RandomCharOf(AChars));
  return AText;
}

}  // namespace

void SetPromoCodeRandomSource(TPromoCodeRandomSource ASource) { RandomSource() = std::move(ASource); }

std::string ExpandPromoCodePattern(std::string_view APattern) {
  // For example "A{RND}{RNDEN}" might give "A7Q".
  return ReplaceByRandom(ReplaceByRandom(std::string(APattern), cDigitMacro, cDigits), cLetterMacro, cLetters);
}

TPromoCodeTemplatesTable::TPromoCodeTemplatesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                                   std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Шаблоны промокодов");
  SetTableDescription(
      "Таблица содержит шаблоны промокодов. Шаблон позволяет быстро создавать уникальное наименование промокода.");
  SetTableUserAccessItemName("PromoCodes");
  NeedModule(cPromoCodesModule);
  FMacroName = AddStringField(this, "MacroName", "Генерируемое наименование");
  FMacroName->SetDescription(
      "Укажите наименование создаваемых промокодов. Поддерживаются макросы: {RND} - случайная цифра от 0 до 9. "
      "{RNDEN} - случайная буква латинского алфавита (кроме похожих на цифры и буквы кириллицы).");
  SetDisplayNameField(FMacroName);
  FPromo = std::make_unique<TPromoCodeFields>(*this);
  FLimitDate = AddDateField(this, "LimitDate", "Срок действия до");
  FLimitDays = AddIntegerField(this, "LimitDays", "Действие с момента создания");
  AllowFullIntegerRange(*FLimitDays);
}

TID TPromoCodeTemplatesTable::AddByCurrentTemplate() {
  auto& codes = dynamic_cast<TPromoCodesTable&>(*PromoCodesTable);
  const std::string name = NewCodeName(codes);
  const TNuvraTableUpdateGuard update(codes, false);
  codes.Append();
  codes.Name()->SetValue(name);
  // ActualFrom is read after Append, so it holds the value the new record starts with; a zero end
  // leaves ActualTo unset.
  if (const TDateTime end = CurrentValidityEnd(codes.ActualFrom()->Value()); end != 0) codes.ActualTo()->SetValue(end);
  // Copies from this table's current record, so the caller must have located the template.
  codes.Promo().AssignCurrent(*FPromo);
  codes.Post();
  return codes.Cur();
}

std::string TPromoCodeTemplatesTable::NewCodeName(TPromoCodesTable& ACodes) {
  std::string pattern = FMacroName->Value();
  for (;;) {
    for (int attempt = 0; attempt < cTriesPerPattern; ++attempt) {
      std::string name = ExpandPromoCodePattern(pattern);
      if (!ACodes.HasName(name)) return name;
    }
    // The growth accumulates within one call: a taken "SALE" becomes "SALE{RND}{RND}{RND}", and
    // six random digits follow after ten more misses.
    for (int digit = 0; digit < 3; ++digit) pattern += cDigitMacro;
  }
}

TDateTime TPromoCodeTemplatesTable::CurrentValidityEnd(TDateTime AActualFrom) {
  TDateTime end = FLimitDate->Value();
  if (!FLimitDays->GetIsNull()) {
    // The start day counts as the first, so 10 days from day D end on D + 9; the earlier of that
    // and LimitDate wins.
    const TDateTime byDays = AActualFrom + (FLimitDays->Value() - 1);
    end = end == 0 ? byDays : std::min(end, byDays);
  }
  return end;
}

void InstallPromoCodeTemplatesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TPromoCodeTemplatesTable>(ARegistry, "TPromoCodeTemplatesTable");
  DefineTableClass<TBookingPromoCodeTemplatesTable>(ARegistry, "TBookingPromoCodeTemplatesTable");
}

}  // namespace nuvra
