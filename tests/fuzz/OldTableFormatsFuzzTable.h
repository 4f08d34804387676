#pragma once
// The table that the fuzz target of the older table-file formats reads into and that its seeds are written
// from: one field of every stored kind, one unstored field, and the identifier.

#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"

namespace nuvra::fuzz {

// An independent table named "Fuzz" with the fields the seeds fill.
class TOldFormatsFuzzTable : public TNuvraTable {
 public:
  TOldFormatsFuzzTable() : TNuvraTable("Fuzz") {
    using enum TNuvraFieldOption;
    AddBooleanField(this, "Bool", "");
    AddIntegerField(this, "Int", "");
    AddEnumField(this, "Enum", "");
    AddPercentField(this, "Percent", "");
    AddFloatField(this, "Float", "");
    AddCurrencyField(this, "Money", "");
    AddDateField(this, "Date", "");
    AddTimeField(this, "Time", "", {foTimeFieldUseSeconds});
    AddStringField(this, "Text", "", {foDuplicatedValues});
    AddStringField(this, "Short", "")->SetMaxLength(3);
    AddMemoField(this, "Memo", "");
    AddRefsField(this, "Refs", "");
    AddImageField(this, "Image", "");
    AddIntegerField(this, "Scratch", "", {foNoStore});
    AddRef();
  }
};

}  // namespace nuvra::fuzz
