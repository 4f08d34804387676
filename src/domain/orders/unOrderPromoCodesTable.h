#pragma once
// TOrderPromoCodesTable ("OrderPromoCodes"): the promo codes applied in orders, each row a job of its order
// that names the code. Needs module 33.

#include <string>
#include <string_view>

#include "unCustomJobsTable.h"
#include "unModuleCodes.h"

namespace nuvra {

class TNuvraTableDescriptors;

// The promo-code rows of orders; the row's full name is the code's name, its measure always "промокод".
class TOrderPromoCodesTable : public TCustomJobsTable {
 public:
  TOrderPromoCodesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                        TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TOrderPromoCodesTable"; }

  TNuvraTableVarLookupField* PromoCode() const { return FPromoCode; }

 protected:
  void BeforePost(int AInsertingIndex, int AEditingIndex) override;

 private:
  TNuvraTableVarLookupField* FPromoCode = nullptr;
};

// Installs the creation of the promo-code rows table into its class of ARegistry.
void InstallOrderPromoCodesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
