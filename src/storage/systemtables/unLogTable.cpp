// TLogTable: its fields, the two ways a user action reaches it, and the installation of its class.

#include "unLogTable.h"

#include "cuText.h"
#include "unCompoundFieldFactories.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTransaction.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

// Captions of the action codes kept in ActionCode. The values written by AppendUserAction and
// WriteUserActionAdd are expected among these IDs.
void AddActionCodeItems(TNuvraEnumField& AField) {
  TEnum& items = AField.Enum();
  items.Add(1, -1, "Вход");
  items.Add(cUserActionAdd, -1, "Добавление");
  items.Add(cUserActionEdit, -1, "Правка");
  items.Add(cUserActionDelete, -1, "Удаление");
  items.Add(9, -1, "Отмена действия");
  items.Add(10, -1, "Выход");
}

}  // namespace

TLogTable::TLogTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                     TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  using enum TNuvraFieldOption;
  SetLogChanges(false);
  SetTransactionsPriority(TNuvraTransactionPriority::ntpLow);
  FActionCode = AddEnumField(this, "ActionCode", "Действие");
  AddActionCodeItems(*FActionCode);
  FCancelled = AddBooleanField(this, "Cancelled", "Отменено");
  FTableName = AddTableNameField(this, "TableName", "Таблица");
  FTableDisplayName = AddStringField(this, "TableDisplayName", "Таблица", {foNoStore, foReadOnly});
  // TableDisplayName is calculated from FTableName. When the database knows no caption, the field
  // is left without a value.
  FTableDisplayName->InitCalcByEvent({FTableName}, [this](TNuvraField& AField) {
    const std::string caption = CaptionOfTable(FTableName->Value());
    if (!caption.empty()) static_cast<TNuvraStringField&>(AField).SetValue(caption);
  });
  FMachineID = AddStringField(this, "MachineID", "Компьютер");
  FTarget = AddRefField(this, "Target", "Запись");
  // The same cMaxDetailsLength that WriteUserActionAdd uses to cut the details text. The cast fits
  // because 1024 fits an int.
  FDeletedRecordDisplayName =
      AddStringField(this, "DeletedRecordDisplayName", "Подробности", {}, static_cast<int>(cMaxDetailsLength));
  // WriteUserActionAdd writes by the names of these create-date, create-time and owner fields, so
  // the two paths fill the same columns.
  AddCreateDateTimeFields({foTimeFieldUseSeconds});
  AddOwnerPersonFields();
}

std::string TLogTable::CaptionOfTable(const std::string& ATableName) const {
  // Without a database the caption is empty, so the calculated display name stays unset.
  return DataBase() != nullptr ? DataBase()->CaptionOfTable(ATableName) : std::string();
}

void TLogTable::AppendUserAction(const TUserActionEntry& AEntry) {
  // The append, the field writes and the Post share one update bracket. Empty parts of AEntry are
  // skipped and keep the new record's own values.
  TNuvraTableUpdateGuard update(*this, true);
  Append();
  FActionCode->SetValue(AEntry.Action);
  if (!AEntry.TableName.empty()) FTableName->SetValue(AEntry.TableName);
  if (!AEntry.MachineID.empty()) FMachineID->SetValue(AEntry.MachineID);
  if (!AEntry.Target.empty()) FTarget->SetValue(AEntry.Target);
  if (!AEntry.Details.empty()) FDeletedRecordDisplayName->SetValue(AEntry.Details);
  if (!AEntry.OwnerEmployee.empty()) OwnerEmployee()->ID()->SetValue(AEntry.OwnerEmployee);
  if (!AEntry.OwnerPartner.empty()) OwnerPartner()->ID()->SetValue(AEntry.OwnerPartner);
  Post();
}

void TLogTable::WriteUserActionAdd(TNuvraTransaction& ATransaction, const TUserActionEntry& AEntry) const {
  // The new record's ID comes from GenerateUniqueID. The action goes straight into ATransaction,
  // and no record of the table is appended.
  TKnot* action = ATransaction.WriteActionAdd(TableName(), GenerateUniqueID());
  // One moment feeds both the date and the time, so the two values cannot fall on opposite sides
  // of midnight.
  const TDateTime now = CreationMoment();
  action->WriteDate(CreateDateTime()->Date()->FieldName(), now);
  action->WriteTime(CreateDateTime()->Time()->FieldName(), now, true);
  if (!AEntry.OwnerEmployee.empty()) action->WriteStr(OwnerEmployee()->ID()->FieldName(), AEntry.OwnerEmployee);
  if (!AEntry.OwnerPartner.empty()) action->WriteStr(OwnerPartner()->ID()->FieldName(), AEntry.OwnerPartner);
  if (!AEntry.TableName.empty()) action->WriteStr(FTableName->FieldName(), AEntry.TableName);
  // The action code is written always, even 0. The other parts are written only when non-empty.
  action->WriteInt(FActionCode->FieldName(), AEntry.Action);
  if (!AEntry.MachineID.empty()) action->WriteStr(FMachineID->FieldName(), AEntry.MachineID);
  if (!AEntry.Target.empty()) action->WriteStr(FTarget->FieldName(), AEntry.Target);
  // Details longer than cMaxDetailsLength are cut by Utf16Left before being written.
  if (!AEntry.Details.empty())
    action->WriteStr(FDeletedRecordDisplayName->FieldName(), Utf16Left(AEntry.Details, cMaxDetailsLength));
  // Adds this table's char name to the transaction after the action is written.
  ATransaction.AddTableCharNameUsed(CharName());
}

void InstallLogTableClass(TNuvraTableDescriptors& ARegistry) { DefineTableClass<TLogTable>(ARegistry, "TLogTable"); }

}  // namespace nuvra
