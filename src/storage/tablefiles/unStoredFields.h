#pragma once
// The fields of a table that its table files store, in every format.

#include <string_view>
#include <vector>

namespace nuvra {

class TNuvraField;
class TNuvraTable;

// The fields a table file stores, in table order: data fields without foNoStore.
std::vector<TNuvraField*> StoredFields(const TNuvraTable& ATable);
// The stored field of the table named AName; null when the table has none.
TNuvraField* FindStoredField(const TNuvraTable& ATable, std::string_view AName);

}  // namespace nuvra
