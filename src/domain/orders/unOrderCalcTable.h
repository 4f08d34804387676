#pragma once
// TOrderCalcTable: the calculation table of one recalculation of an order: an in-memory table, never
// registered or stored, with one row per charge of the order and of its bound orders (living rows, services,
// promo codes), filled from the order's row tables and written back into them.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "cuCurrency.h"
#include "cuDatePeriod.h"
#include "cuID.h"
#include "unNuvraTable.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraCurrencyField;
class TNuvraDateField;
class TNuvraEnumField;
class TNuvraFloatField;
class TNuvraIntegerField;
class TNuvraMemoField;
class TNuvraPercentField;
class TNuvraRefField;
class TNuvraRefsField;
class TNuvraStringField;
class TNuvraTableVarLookupField;

// What a calculation row stands for ("Mode").
enum class TOrderCalcMode : int {
  ocmLiving = 1,     // a living row of the order
  ocmService = 2,    // a service row
  ocmCustom = 3,     // a living row with its own name
  ocmPromoCode = 6,  // a promo-code row
};

// "ServiceAddMode" of a service added automatically for an early arrival or a late departure.
inline constexpr int cAutoStayServiceAddMode = 1;

// The amount of a calculation row: Null unless price and count are both non-zero; else price x count,
// x times (1 when empty), x (100 - discount) / 100 when the discount is non-zero, each step rounded to
// 1/10000 halves to even, the result rounded to cents halves away from zero.
TNullableCurrency OrderCalcRowAmount(const TNullableCurrency& APrice, std::optional<double> ACount,
                                     std::optional<double> ATimes, int ADiscount);

// Sets AField to AValue, or clears it for an empty value.
void SetNullableCurrency(TNuvraCurrencyField& AField, const TNullableCurrency& AValue);

// The unit text of a tariff: "сут." (days, and anything else), "ч." (1, hours), "мес." (2, months).
std::string TariffMeasure(int ATimeMode);
// The tariff a unit text names: 2 for "мес.", 1 for "ч.", else 0.
int TariffOfMeasure(std::string_view AMeasure);

// The calculation table. Ownership: created and freed by whoever recalculates (an independent table).
class TOrderCalcTable : public TNuvraTable {
 public:
  TOrderCalcTable();
  std::string ClassName() const override { return "TOrderCalcTable"; }

  TNuvraEnumField* LivingKind() const { return FLivingKind; }
  TNuvraRefField* BindedOrderID() const { return FBindedOrderID; }
  TNuvraRefField* LocationID() const { return FLocationID; }
  TNuvraDateField* FromDate() const { return FFromDate; }
  TNuvraIntegerField* Mode() const { return FMode; }
  TNuvraTableVarLookupField* Service() const { return FService; }
  TNuvraIntegerField* ServiceAddMode() const { return FServiceAddMode; }
  TNuvraDateField* ServiceDate() const { return FServiceDate; }
  TNuvraEnumField* ServicePriceMode() const { return FServicePriceMode; }
  TNuvraStringField* Measure() const { return FMeasure; }
  TNuvraStringField* ServiceName() const { return FServiceName; }
  TNuvraRefField* PromoCodeID() const { return FPromoCodeID; }
  TNuvraBooleanField* UseInDepot() const { return FUseInDepot; }
  TNuvraBooleanField* DepotInstances() const { return FDepotInstances; }
  TNuvraRefsField* DepotInsts() const { return FDepotInsts; }
  TNuvraStringField* DepotInstNames() const { return FDepotInstNames; }
  TNuvraEnumField* ReceiptObjectType() const { return FReceiptObjectType; }
  TNuvraIntegerField* ReceiptDepartment() const { return FReceiptDepartment; }
  TNuvraStringField* CustomName() const { return FCustomName; }
  TNuvraStringField* LivingName() const { return FLivingName; }
  // The first non-empty of the custom, living, stock and service names; writing it writes "CustomName".
  TNuvraStringField* ViewName() const { return FViewName; }
  TNuvraStringField* NameNoMeasure() const { return FNameNoMeasure; }
  TNuvraStringField* Barcode() const { return FBarcode; }
  TNuvraCurrencyField* Price() const { return FPrice; }
  TNuvraFloatField* Count() const { return FCount; }
  TNuvraFloatField* Times() const { return FTimes; }
  TNuvraPercentField* Discount() const { return FDiscount; }
  TNuvraCurrencyField* Summ() const { return FSumm; }
  TNuvraMemoField* Notes() const { return FNotes; }
  TNuvraRefField* ExistingLivingID() const { return FExistingLivingID; }
  TNuvraRefField* ExistingServicesID() const { return FExistingServicesID; }
  TNuvraRefField* ExistingPromoCodesID() const { return FExistingPromoCodesID; }

  // The order's own period.
  const TDateTimePeriod& Period() const { return FPeriod; }
  void SetPeriod(const TDateTimePeriod& AValue) { FPeriod = AValue; }
  // The order rows whose calculation rows were deleted; ApplyValues deletes them.
  const TIDs& DeletedExistingLivings() const { return FDeletedExistingLivings; }
  const TIDs& DeletedExistingServices() const { return FDeletedExistingServices; }
  const TIDs& DeletedExistingServicesDepotInstances() const { return FDeletedExistingServicesDepotInstances; }
  const TIDs& DeletedExistingPromoCodes() const { return FDeletedExistingPromoCodes; }

  // The current row's amount and kind.
  TNullableCurrency CurrentSumm();
  TOrderCalcMode CurrentMode();
  bool CurrentIsOwnLiving();

  // Fills the table from AOrder, then from each of ABindedOrders in order (their rows carry "BindedOrderID").
  void ShowValues(const TID& AOrder, const TIDs& ABindedOrders);
  // Writes the rows back into "OrderLiving", "OrderServices" and "OrderPromoCodes".
  void ApplyValues(const TID& AOrder);
  // The sum of "Summ" over the rows of "Mode" 1 and "LivingKind" 0 not in AItemsToDelete.
  TNullableCurrency CalcLivingPrice(const std::set<TID>& AItemsToDelete = {});
  // The Null-aware sum of "Summ" over every row.
  TNullableCurrency CalcTotal();
  // Appends a service row for the current record of "Services"; returns the row's identifier.
  TID AddCurrentService(int AAddMode, std::string_view ANotes, double ACount, TDateTime ADate);
  // The item's display name ("Заказ" without item), then ", " + AMeasure when the measure is not empty.
  std::string GetOrderLivingStr(const TID& ALocation, std::string_view AMeasure);
  // "Times" is captioned "Сутки", "Часы" or "Месяца" after the tariff 0, 1 or 2.
  void UpdateTimesColumnCaption(int ATimeMode);

 protected:
  // A deleted row that stands for an order row records that row for deletion.
  void BeforeDelete() override;

 private:
  void AddKindFields();
  void AddServiceFields();
  void AddNameFields();
  void AddMoneyFields();
  void ClearDeletedExisting();
  void FillFromOrder(const TID& AOrder, const TID& ABindedOrder);
  void FillFromOrderLiving(const TID& AOrder, const TID& ABindedOrder);
  void FillFromOrderServices(const TID& AOrder, const TID& ABindedOrder);
  void FillFromOrderPromoCodes(const TID& AOrder, const TID& ABindedOrder);
  void DeleteExistingRows();
  void ApplyLiving(const TID& AOrder);
  void ApplyService(const TID& AOrder);
  void ApplyPromoCode(const TID& AOrder);
  std::string CurrentServiceName();
  std::string CurrentNameNoMeasure();

  TNuvraEnumField* FLivingKind = nullptr;
  TNuvraRefField* FBindedOrderID = nullptr;
  TNuvraRefField* FLocationID = nullptr;
  TNuvraDateField* FFromDate = nullptr;
  TNuvraIntegerField* FMode = nullptr;
  TNuvraTableVarLookupField* FService = nullptr;
  TNuvraIntegerField* FServiceAddMode = nullptr;
  TNuvraDateField* FServiceDate = nullptr;
  TNuvraEnumField* FServicePriceMode = nullptr;
  TNuvraStringField* FMeasure = nullptr;
  TNuvraStringField* FServiceName = nullptr;
  TNuvraRefField* FPromoCodeID = nullptr;
  TNuvraBooleanField* FUseInDepot = nullptr;
  TNuvraBooleanField* FDepotInstances = nullptr;
  TNuvraRefsField* FDepotInsts = nullptr;
  TNuvraStringField* FDepotInstNames = nullptr;
  TNuvraEnumField* FReceiptObjectType = nullptr;
  TNuvraIntegerField* FReceiptDepartment = nullptr;
  TNuvraStringField* FCustomName = nullptr;
  TNuvraStringField* FLivingName = nullptr;
  TNuvraStringField* FViewName = nullptr;
  TNuvraStringField* FNameNoMeasure = nullptr;
  TNuvraStringField* FBarcode = nullptr;
  TNuvraCurrencyField* FPrice = nullptr;
  TNuvraFloatField* FCount = nullptr;
  TNuvraFloatField* FTimes = nullptr;
  TNuvraPercentField* FDiscount = nullptr;
  TNuvraCurrencyField* FSumm = nullptr;
  TNuvraMemoField* FNotes = nullptr;
  TNuvraRefField* FExistingLivingID = nullptr;
  TNuvraRefField* FExistingServicesID = nullptr;
  TNuvraRefField* FExistingPromoCodesID = nullptr;
  TDateTimePeriod FPeriod;
  TIDs FDeletedExistingLivings;
  TIDs FDeletedExistingServices;
  TIDs FDeletedExistingServicesDepotInstances;
  TIDs FDeletedExistingPromoCodes;
};

}  // namespace nuvra
