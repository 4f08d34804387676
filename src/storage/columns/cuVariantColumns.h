#pragma once
// The variant columns: TVariantColumn stores values of any kind; TVirtualColumn stores nothing and asks
// its owner for every value through events.

#include <functional>
#include <memory>

#include "cuLazyColumn.h"
#include "cuVariant.h"

namespace nuvra {

class TVirtualColumn;

using TGetValueByIndexEvent = std::function<void(TVirtualColumn* ASender, int AIndex, TVariant& AValue)>;
using TSetValueByIndexEvent = std::function<void(TVirtualColumn* ASender, int AIndex, const TVariant& AValue)>;

// Variants, default Null. A non-Null value lives in a heap variant owned by its cell; Null is no variant.
class TVariantColumn final : public TLazyColumn<std::unique_ptr<TVariant>> {
 public:
  TVariant GetValues(int ARecordIndex) const;
  void SetValues(int ARecordIndex, const TVariant& AValue);
  // The first index >= AFromIndex holding a value equal to AValue (TVariant equality), or -1.
  int IndexOf(const TVariant& AValue, int AFromIndex) const;
};

// Values provided by events: holds only its count; reordering records does nothing.
class TVirtualColumn final : public TColumn {
 public:
  TVirtualColumn(TGetValueByIndexEvent AOnGetValue, TSetValueByIndexEvent AOnSetValue)
      : FOnGetValue(std::move(AOnGetValue)), FOnSetValue(std::move(AOnSetValue)) {}

  // Null unless OnGetValue is assigned and provides a value.
  TVariant GetValues(int ARecordIndex);
  void SetValues(int ARecordIndex, const TVariant& AValue);
  void SetOnGetValue(TGetValueByIndexEvent AEvent) { FOnGetValue = std::move(AEvent); }
  void SetOnSetValue(TSetValueByIndexEvent AEvent) { FOnSetValue = std::move(AEvent); }

  bool HasStorage() const override { return false; }
  void ExchangeValues(int AIndex1, int AIndex2) override {}
  void MoveValue(int ACurIndex, int ANewIndex) override {}

 private:
  TGetValueByIndexEvent FOnGetValue;
  TSetValueByIndexEvent FOnSetValue;
};

}  // namespace nuvra
