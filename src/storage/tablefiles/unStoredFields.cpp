/*
 * Picks the fields a table file stores: data fields without the foNoStore option. It gives either
 * all of them in table order or a single one looked up by name.
 */
#include "unStoredFields.h"

#include "unNuvraField.h"
#include "unNuvraTable.h"

namespace nuvra {

std::vector<TNuvraField*> StoredFields(const TNuvraTable& ATable) {
  std::vector<TNuvraField*> fields;
  for (int i = 0; i < ATable.DataFieldCount(); ++i) {
    TNuvraField* field = ATable.DataFields(i);
    if (field->IsDataField() && !field->Options().Contains(TNuvraFieldOption::foNoStore)) fields.push_back(field);
  }
  return fields;
}

TNuvraField* FindStoredField(const TNuvraTable& ATable, std::string_view AName) {
  TNuvraField* field = ATable.FindField(AName);
  // A field that exists but is not stored also gives null.
  if (field == nullptr || !field->IsDataField() || field->Options().Contains(TNuvraFieldOption::foNoStore))
    return nullptr;
  return field;
}

}  // namespace nuvra
