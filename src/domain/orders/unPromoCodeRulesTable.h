#pragma once
// TPromoCodeRulesTable ("PromoCodeRules"): the rules that generate promo codes from a template when a trigger
// event happens, and the generation itself, which announces the new codes with event 470. Needs module 33.

#include <string>
#include <string_view>

#include "cuID.h"
#include "unCustomRulesTable.h"

namespace nuvra {

class TNuvraEnumField;
class TNuvraRefsField;
class TNuvraStringField;
class TNuvraTableDescriptors;

// The generation rules; "CountMode" says how many codes one event generates.
class TPromoCodeRulesTable : public TCustomRulesTable {
 public:
  static constexpr int cOneCode = 0;
  static constexpr int cCodePerService = 4;

  TPromoCodeRulesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                       TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TPromoCodeRulesTable"; }

  TNuvraRefsField* Templates() const { return FTemplates; }
  TNuvraStringField* TemplateNames() const { return FTemplateNames; }
  TNuvraEnumField* CountMode() const { return FCountMode; }

  // How many codes the current rule generates for the event of AParams: 1 for "Один", the count of the
  // rule's services on the event's record (rounded, halves to even) for "По числу указанных услуг или
  // товаров", 0 otherwise.
  int CalcCurrentGeneratingCount(TTriggerEventParams& AParams);
  // Generates the current rule's codes from its first template for the event of AParams, then raises event
  // 470 with the same parameters and "NEWPROMOCODES" = the codes' names joined by ", ". Returns the codes;
  // none when the rule names no template that exists or generates no code.
  TIDs GenerateByCurrentRule(TTriggerEventParams& AParams);

 private:
  TNuvraRefsField* FTemplates = nullptr;
  TNuvraStringField* FTemplateNames = nullptr;
  TNuvraEnumField* FCountMode = nullptr;
};

// The booking unit's rules, registered in place of TPromoCodeRulesTable: they count the services of an
// order, the event's record of "Orders".
class TBookingPromoCodeRulesTable : public TPromoCodeRulesTable {
 public:
  using TPromoCodeRulesTable::TPromoCodeRulesTable;
  std::string ClassName() const override { return "TBookingPromoCodeRulesTable"; }
  // The "Count" of the "OrderServices" rows of the event's order whose service is one of AServices; 0
  // unless the event's record is an order.
  double FindServiceCountInParams(TTriggerEventParams& AParams, const TIDs& AServices, bool AAnyCount) override;
};

// Installs the creation of both rules classes into ARegistry.
void InstallPromoCodeRulesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
