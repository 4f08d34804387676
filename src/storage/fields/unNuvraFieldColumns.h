#pragma once
// TFieldColumn: a column of the table's column store that a field creates on its first non-default value
// and frees with itself.

#include "cuObjectColumns.h"
#include "cuStringColumns.h"
#include "cuTable.h"
#include "cuTypedColumns.h"

namespace nuvra {

inline TBooleanColumn* AddColumnOfKind(TTable& ATable, TBooleanColumn*) { return ATable.AddBooleanColumn(); }
inline TIntegerColumn* AddColumnOfKind(TTable& ATable, TIntegerColumn*) { return ATable.AddIntegerColumn(); }
inline TFloatColumn* AddColumnOfKind(TTable& ATable, TFloatColumn*) { return ATable.AddFloatColumn(); }
inline TCurrencyColumn* AddColumnOfKind(TTable& ATable, TCurrencyColumn*) { return ATable.AddCurrencyColumn(); }
inline TDateTimeColumn* AddColumnOfKind(TTable& ATable, TDateTimeColumn*) { return ATable.AddDateTimeColumn(); }
inline TStringColumn* AddColumnOfKind(TTable& ATable, TStringColumn*) { return ATable.AddStringColumn(); }
inline TObjectColumn* AddColumnOfKind(TTable& ATable, TObjectColumn*) { return ATable.AddObjectColumn(); }

// A lazily created column of kind C. Ownership: the column is attached to (and held by) the table's column
// store; this holder deletes it, which detaches it, when the holder goes.
template <class C>
class TFieldColumn {
 public:
  TFieldColumn() = default;
  ~TFieldColumn() { delete FColumn; }
  TFieldColumn(const TFieldColumn&) = delete;
  TFieldColumn& operator=(const TFieldColumn&) = delete;

  // nullptr until the first Ensure.
  C* Get() const { return FColumn; }
  C& Ensure(TTable& ATable) {
    if (FColumn == nullptr) FColumn = AddColumnOfKind(ATable, static_cast<C*>(nullptr));
    return *FColumn;
  }
  // Adopts a column made elsewhere (a string column of a chosen kind).
  C& Adopt(C* AColumn) {
    FColumn = AColumn;
    return *FColumn;
  }

 private:
  C* FColumn = nullptr;
};

}  // namespace nuvra
