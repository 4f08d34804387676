/*
 * Defines the two cash-box dictionary tables on the named period-record table base. Each
 * constructor sets the caption, ties the table to the cash-box module and adds its flag and
 * reference fields. InstallCashboxDictionaryClasses registers both classes in a registry under
 * their class names.
 */
#include "unCashboxDictionaries.h"

#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unOrderFields.h"
#include "unTableRegistry.h"

namespace nuvra {

TCashboxOperationsTable::TCashboxOperationsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                                 std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Операции");
  NeedModule(cCashboxModule);
  // The three flags say where an operation is offered: incoming money, outgoing money, and order
  // payment.
  AddBooleanField(this, "ShowInAddition", "Показывать в приходе средств");
  AddBooleanField(this, "ShowInDeletion", "Показывать в расходе средств");
  AddBooleanField(this, "ShowInPayment", "Показывать при оплате заказа");
  AddBooleanField(this, "UseInBudget", "Использовать в бюджете");
  // A memo of the payment-purpose texts that an import matches to this operation.
  AddMemoField(this, "ImportNames", "Назначение платежа в импорте");
  KeepNotesLast();
}

TCashboxSubtypesTable::TCashboxSubtypesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                             std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Подвиды операций");
  NeedModule(cCashboxModule);
  // Each flag makes the subtype available for one payment kind: cash, bank card or non-cash
  // transfer.
  AddBooleanField(this, "ShowForCash", "Показывать для наличных");
  AddBooleanField(this, "ShowForCard", "Показывать для банковских карт");
  AddBooleanField(this, "ShowForNonCash", "Показывать для безналичных переводов");
  // The value decides how the Operations list below applies. 0 accepts any operation, 1 only the
  // listed ones, and 2 all except the listed ones.
  TNuvraEnumField* mode = AddEnumField(this, "OperationsMode", "Соответствие операциям");
  mode->Enum().Add(0, -1, "Любые");
  mode->Enum().Add(1, -1, "Только указанные");
  mode->Enum().Add(2, -1, "Все, кроме указанных");
  // The references point into CashboxDeletionTypesTable, the variable that also serves the
  // operations dictionary.
  AddRefsField(this, "Operations", "Операции", CashboxDeletionTypesTable);
  KeepNotesLast();
}

void InstallCashboxDictionaryClasses(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TCashboxOperationsTable>(ARegistry, "TCashboxOperationsTable");
  DefineTableClass<TCashboxSubtypesTable>(ARegistry, "TCashboxSubtypesTable");
}

}  // namespace nuvra
