/*
 * Frees owned objects before the inherited record operations remove their cells. The destructor
 * frees all objects that remain.
 */
#include "cuObjectColumns.h"

namespace nuvra {

TObjectColumn::~TObjectColumn() { FreeObjects(0, FCount); }

void TObjectColumn::FreeObjects(int AIndex, int ACount) {
  if (!FOwnsObjects || !HasStorage()) return;
  for (int index = AIndex; index < AIndex + ACount; ++index) {
    delete FValues[index];
    // Nulled so the cell no longer points at freed memory while the base operation erases or frees
    // it.
    FValues[index] = nullptr;
  }
}

void TObjectColumn::ClearValues() {
  FreeObjects(0, FCount);
  TValueColumn::ClearValues();
}

void TObjectColumn::DeleteValues(int AIndex, int ACount) {
  FreeObjects(AIndex, ACount);
  TValueColumn::DeleteValues(AIndex, ACount);
}

}  // namespace nuvra
