/*
 * Defines the promo-code rows of orders as a jobs table. The constructor sets the caption, image
 * and required module, and makes a lookup into the promo-codes table the source of the row's full
 * name. BeforePost stamps the fixed measure after the base's own step.
 */
#include "unOrderPromoCodesTable.h"

#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {
constexpr int cPromoCodeImage = 140;
constexpr std::string_view cPromoCodeMeasure = "промокод";
}  // namespace

TOrderPromoCodesTable::TOrderPromoCodesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                             std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomJobsTable(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Промокоды в заказах");
  SetImageIndex(cPromoCodeImage);
  NeedModule(cPromoCodesModule);
  FPromoCode = new TNuvraTableVarLookupField(this, &PromoCodesTable, "PromoCode", "Промокод");
  SetFullNameSource(*FPromoCode);
  AddJobNotes();
}

void TOrderPromoCodesTable::BeforePost(int AInsertingIndex, int AEditingIndex) {
  TCustomJobsTable::BeforePost(AInsertingIndex, AEditingIndex);
  // This runs after the base's BeforePost, so this measure is the one posted.
  Measure()->SetValue(cPromoCodeMeasure);
}

void InstallOrderPromoCodesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TOrderPromoCodesTable>(ARegistry, "TOrderPromoCodesTable");
}

}  // namespace nuvra
