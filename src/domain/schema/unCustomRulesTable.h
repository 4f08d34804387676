#pragma once
// TCustomRulesTable: the base of the rules tables that act on trigger events (promo codes, tasks, messages,
// webhooks): period records naming an event and the conditions on the event's record.

#include <string>
#include <string_view>

#include "cuID.h"
#include "unNuvraTablePeriodRecords.h"

namespace nuvra {

class TNuvraEnumField;
class TNuvraFormulaField;
class TNuvraIntegerField;
class TNuvraRefsField;
class TNuvraTableVarLookupField;
class TTriggerEventParams;

// Rules by event with their stored conditions; a derived class adds its own fields and then calls
// KeepNotesLast.
class TCustomRulesTable : public TNuvraTableWithPeriodRecords {
 public:
  TCustomRulesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                    TNuvraTableOptions AOptions);

  TNuvraIntegerField* Event() const { return FEvent; }
  TNuvraEnumField* ProcessKind() const { return FProcessKind; }
  TNuvraFormulaField* Formula() const { return FFormula; }
  TNuvraTableVarLookupField* HasService() const { return FHasService; }
  TNuvraRefsField* HasServiceMarks() const { return FHasServiceMarks; }

  // How many of AServices the event's record carries; with AAnyCount the first one found is enough. None in
  // the base table.
  virtual double FindServiceCountInParams(TTriggerEventParams& AParams, const TIDs& AServices, bool AAnyCount);
  // The current rule's services: its "HasService" (when set) followed by every service carrying any of its
  // "HasServiceMarks".
  TIDs CurrentServices();

 private:
  TNuvraIntegerField* FEvent = nullptr;
  TNuvraEnumField* FProcessKind = nullptr;
  TNuvraFormulaField* FFormula = nullptr;
  TNuvraTableVarLookupField* FHasService = nullptr;
  TNuvraRefsField* FHasServiceMarks = nullptr;
};

}  // namespace nuvra
