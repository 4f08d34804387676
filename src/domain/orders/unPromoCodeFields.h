#pragma once
// TPromoCodeFields: the discount group that "PromoCodeTemplates" and "PromoCodes" both carry; a template's
// group is copied whole into each code generated from it.

#include <array>

namespace nuvra {

class TNuvraCustomIntegerField;
class TNuvraField;
class TNuvraCurrencyField;
class TNuvraEnumField;
class TNuvraFormulaField;
class TNuvraIntegerField;
class TNuvraPercentField;
class TNuvraTable;

// The discount fields of one table, created in the table in this order; the table owns the fields. The
// acceptance and discount formulas are evaluated over "Orders".
class TPromoCodeFields {
 public:
  explicit TPromoCodeFields(TNuvraTable& ATable);

  // Copies every field of ASource's current record into the current record of this group's table.
  void AssignCurrent(const TPromoCodeFields& ASource);

  TNuvraEnumField* PriceArea = nullptr;
  TNuvraFormulaField* AcceptionFormula = nullptr;
  TNuvraPercentField* DiscountPercent = nullptr;
  TNuvraCurrencyField* DiscountFixed = nullptr;
  TNuvraFormulaField* DiscountFormula = nullptr;
  TNuvraPercentField* MinOrderPricePercent = nullptr;
  TNuvraCurrencyField* MinOrderPriceFixed = nullptr;
  TNuvraIntegerField* MaxUseCount = nullptr;

 private:
  // The fields in creation order.
  std::array<TNuvraField*, 8> Fields() const;
};

// Lets AField hold every 32-bit signed integer.
void AllowFullIntegerRange(TNuvraCustomIntegerField& AField);

}  // namespace nuvra
