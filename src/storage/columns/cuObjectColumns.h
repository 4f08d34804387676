#pragma once
// TObjectColumn: a column of object references, optionally owning the objects it holds.

#include "cuLazyColumn.h"

namespace nuvra {

// Base of the objects kept in an object column; an owning column frees them through it.
class TColumnObject {
 public:
  virtual ~TColumnObject() = default;
};

// References compared by identity, default nullptr. SetValues never frees the reference it replaces (the
// value's owner does); with OwnsObjects, deleting records and ClearValues free the objects they remove.
class TObjectColumn final : public TValueColumn<TColumnObject*> {
 public:
  ~TObjectColumn() override;
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }

  void ClearValues() override;
  void DeleteValues(int AIndex, int ACount) override;

 private:
  void FreeObjects(int AIndex, int ACount);
  bool FOwnsObjects = false;
};

}  // namespace nuvra
