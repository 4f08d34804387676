/*
 * Builds, in a given table, the group of fields that describes a promo-code discount: where it
 * applies, when it applies, how much it takes off, the lowest price it may leave and how often it
 * may be used. The constructor adds each field to the table and sets its macro, description and
 * new-record default. Fields lists the eight field pointers in creation order. AssignCurrent
 * relies on that order to pair the fields of two groups by position when it copies one current
 * record into another.
 */
#include "unPromoCodeFields.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"

namespace nuvra {

namespace {

// Enum codes of PriceArea; new records start at the whole order.
constexpr int cWholeOrder = 0;
constexpr int cMainOrderPart = 1;
// New-record default of MaxUseCount, so a fresh code can be used once until the value is cleared
// for unlimited use.
constexpr int cUseOnce = 1;

}  // namespace

// Sets both bounds explicitly, so the field accepts every value from -2147483648 to 2147483647.
void AllowFullIntegerRange(TNuvraCustomIntegerField& AField) {
  AField.SetMinValue(std::numeric_limits<std::int32_t>::min());
  AField.SetMaxValue(std::numeric_limits<std::int32_t>::max());
}

TPromoCodeFields::TPromoCodeFields(TNuvraTable& ATable) {
  PriceArea = AddEnumField(&ATable, "PriceArea", "Область действия");
  PriceArea->SetMacro("PRICEAREA");
  PriceArea->SetDescription("Здесь определяется, на какую часть расчета в заказе должна действовать скидка промокода.");
  PriceArea->Enum().Add(cWholeOrder, -1, "Вся стоимость заказа");
  PriceArea->Enum().Add(cMainOrderPart, -1, "Основная стоимость заказа");
  PriceArea->SetNewRecordDefaultValue(TVariant(cWholeOrder));

  AcceptionFormula = AddFormulaField(&ATable, "AcceptionFormula", "Проверка применимости");
  AcceptionFormula->SetMacro("ACCEPTIONFORMULA");
  AcceptionFormula->SetDescription(
      "Укажите формулу для проверки применимости промокода к заказу. Например, можно проверить минимальную "
      "стоимость заказа. Формула должна вернуть значение ИСТИНА или ЛОЖЬ. Если промокод не применим к заказу, то "
      "он предоставит нулевую скидку.");

  DiscountPercent = AddPercentField(&ATable, "DiscountPercent", "Предоставляемая скидка в процентах");
  DiscountPercent->SetMacro("DISCOUNTPERCENT");
  DiscountFixed = AddCurrencyField(&ATable, "DiscountFixed", "Фиксированная предоставляемая скидка");
  DiscountFixed->SetMacro("DISCOUNTFIXED");

  DiscountFormula = AddFormulaField(&ATable, "DiscountFormula", "Формула скидки");
  DiscountFormula->SetMacro("DISCOUNTFORMULA");
  DiscountFormula->SetDescription(
      "Укажите формулу, по которой следует рассчитать предоставляемую скидку. Формула должна вернуть денежное "
      "значение.");

  MinOrderPricePercent =
      AddPercentField(&ATable, "MinOrderPricePercent", "Минимальная стоимость в процентах после предоставления скидки");
  // Stored under the field name "MinOrderPrice", not under the member's name.
  MinOrderPriceFixed =
      AddCurrencyField(&ATable, "MinOrderPrice", "Минимальная фиксированная стоимость после предоставления скидки");

  MaxUseCount = AddIntegerField(&ATable, "MaxUseCount", "Максимальное число использований");
  MaxUseCount->SetMacro("MAXUSECOUNT");
  MaxUseCount->SetDescription(
      "Чтобы промокод можно было использовать неограниченное число раз, оставьте значение пустым.");
  AllowFullIntegerRange(*MaxUseCount);
  MaxUseCount->SetNewRecordDefaultValue(TVariant(cUseOnce));
}

// AssignCurrent pairs entries by index, so a new field must be added both here and to the array
// size.
std::array<TNuvraField*, 8> TPromoCodeFields::Fields() const {
  return {PriceArea,       AcceptionFormula,     DiscountPercent,    DiscountFixed,
          DiscountFormula, MinOrderPricePercent, MinOrderPriceFixed, MaxUseCount};
}

void TPromoCodeFields::AssignCurrent(const TPromoCodeFields& ASource) {
  const std::array<TNuvraField*, 8> targets = Fields();
  const std::array<TNuvraField*, 8> sources = ASource.Fields();
  // Writes into whatever record is current in this group's table, so the caller must be editing or
  // appending it, as AddByCurrentTemplate does between Append and Post.
  for (std::size_t i = 0; i < targets.size(); ++i) targets[i]->SetAsVariant(sources[i]->GetAsVariant());
}

}  // namespace nuvra
