// TNuvraTable: the sort-weight standard fields a table may add.

#include "cuDateTime.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"

namespace nuvra {

TNuvraIntegerField* TNuvraTable::AddSortWeightField(std::string_view ACaption) {
  using enum TNuvraFieldOption;
  FSortWeight = AddIntegerField(this, "SortWeight", ACaption);
  FSortWeightActual = AddIntegerField(this, "SortWeightActual", ACaption, {foNoStore, foReadOnly, foHidden});
  // A record that is not actual today carries no weight, so that lists of actual records order by it alone.
  FSortWeightActual->InitCalcByEvent({FSortWeight}, [this](TNuvraField& AField) {
    if (FSortWeight->IsNull() || !CurrentIsActualOnDate(Date())) return;
    AField.SetAsVariant(FSortWeight->GetAsVariant());
  });
  return FSortWeight;
}

}  // namespace nuvra
