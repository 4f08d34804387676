#pragma once
// TPromoCodeFields: the discount group that "PromoCodeTemplates" and "PromoCodes" both carry; a template's
// group is copied whole into each code generated from it.

namespace nuvra {

class TNuvraCurrencyField;
class TNuvraEnumField;
class TNuvraFormulaField;
class TNuvraIntegerField;
class TNuvraPercentField;
class TNuvraTable;

// The discount fields of one table, created in the table in this order; the table owns the fields.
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
};

}  // namespace nuvra
