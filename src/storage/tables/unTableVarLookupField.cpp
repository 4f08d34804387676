#include "unTableVarLookupField.h"

#include <string>

#include "unFieldCalc.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"

namespace nuvra {

using enum TNuvraFieldOption;

TNuvraTableVarLookupField::TNuvraTableVarLookupField(TNuvraCustomFieldsContainer* AOwner, PNuvraTable ARefToVar,
                                                     std::string_view AName, std::string_view ACaption,
                                                     TNuvraFieldOptions AOptions)
    : TNuvraCustomDataCell(AOwner), FRefToVar(ARefToVar) {
  FID = AddRefField(this, std::string(AName) + "ID", ACaption, *FRefToVar, AOptions + TNuvraFieldOptions{foHidden});
  FName = AddStringField(this, AName, ACaption,
                         AOptions + TNuvraFieldOptions{foNoStore, foReadOnly} - TNuvraFieldOptions{foRequired, foKey});
  FName->InitCalcByEvent({FID}, [this](TNuvraField& AField) { ShowReferencedName(AField); });
  // Like every lookup of the table, the shown names are dropped when the last reference is released.
  FName->GetTable()->RegisterLookupField(FName);
}

TNuvraTableVarLookupField::~TNuvraTableVarLookupField() {
  // The bound table is known to be alive only while its variable still holds it.
  if (FBoundTable != nullptr && *FRefToVar == FBoundTable) FBoundTable->UnregisterReferencingLookupField(FName);
}

TNuvraTable* TNuvraTableVarLookupField::RefTable() {
  TNuvraTable* table = *FRefToVar;
  if (table == FBoundTable) return table;
  // A new table (or none): names shown so far came from elsewhere. The previous table is not touched, as the
  // database may have freed it.
  FBoundTable = table;
  FID->SetRefTo(table);
  if (table != nullptr) table->RegisterReferencingLookupField(FName);
  if (FName->Calc() != nullptr) FName->Calc()->ResetAll();
  return table;
}

void TNuvraTableVarLookupField::ShowReferencedName(TNuvraField& AField) {
  TNuvraTable* table = RefTable();
  if (table == nullptr || table->ID() == nullptr) return;
  const std::string id = FID->Value();
  if (id.empty()) return;
  const int record = table->ID()->IndexOfID(id, 0);
  TNuvraField* shown = table->DisplayNameField();
  if (record < 0 || shown == nullptr) return;
  AField.SetAsVariant(shown->VariantAtRecord(record));
}

}  // namespace nuvra
