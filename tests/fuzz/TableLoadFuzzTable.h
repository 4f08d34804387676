#pragma once
// The table TableLoadFuzz loads into and its seeds are written from: one field of every stored kind, with
// archiving so that the archive pre-scan runs.

#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"

namespace nuvra::fuzz {

// A table "Things" with every stored kind; without a database (the default) it reads any key text.
class TFuzzTable : public TNuvraTable {
 public:
  explicit TFuzzTable(TTableDataBaseLink* ADataBase = nullptr)
      : TNuvraTable(ADataBase, "TH", "Things", {TNuvraTableOption::ntoArchiving}) {
    AddBooleanField(this, "Bool", "");
    AddIntegerField(this, "Int", "");
    AddEnumField(this, "Enum", "");
    AddFloatField(this, "Float", "");
    AddCurrencyField(this, "Money", "");
    AddDateField(this, "Date", "");
    AddTimeField(this, "Time", "", {TNuvraFieldOption::foTimeFieldUseSeconds});
    AddStringField(this, "Text", "", {TNuvraFieldOption::foDuplicatedValues});
    AddMemoField(this, "Memo", "");
    AddRefsField(this, "Refs", "");
    AddImageField(this, "Image", "");
  }
};

}  // namespace nuvra::fuzz
