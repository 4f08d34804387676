/*
 * Builds the schema's table list in a fixed sequence. RegisterDomainTables first announces two
 * class replacements, then adds every table, then announces five more replacements. Finally it
 * runs DefineTableClass and the Install calls, which attach the classes to the names. Each table
 * is added with a class obtained from DefineClass by name, a character name, a table name and a
 * set of options. Marks tables go through AddMarksTable, which also receives the table name of the
 * table they mark.
 */
#include "unTableList.h"

#include "unCashboxDictionaries.h"
#include "unCashboxTable.h"
#include "unCleaning.h"
#include "unCleaningTables.h"
#include "unConfirmCodesTable.h"
#include "unDomainTableVars.h"
#include "unFilialsTable.h"
#include "unInternetItemsTable.h"
#include "unInternetServicesTable.h"
#include "unNuvraTableMarks.h"
#include "unOnlineAccountsTable.h"
#include "unOrderLivingTable.h"
#include "unOrderPromoCodesTable.h"
#include "unOrderServicesTable.h"
#include "unOrdersTable.h"
#include "unPersonTables.h"
#include "unPricesTable.h"
#include "unPromoCodeRulesTable.h"
#include "unPromoCodeTemplatesTable.h"
#include "unPromoCodesTable.h"
#include "unPromoutersTable.h"
#include "unRoomTypesTable.h"
#include "unRoomsTable.h"
#include "unServicesTable.h"
#include "unUsersTable.h"

namespace nuvra {

namespace {

using enum TNuvraTableOption;

// The booking unit announces two replacements before their tables are registered.
void ReplaceBeforeRegistration(TNuvraTableDescriptors& ATables) {
  // These two replacements precede the Add of CashboxTable and InvoicesTable further down. The
  // other five follow their Add in ReplaceAfterRegistration, which makes seven in all.
  ATables.Replace(&CashboxTable, ATables.DefineClass("TBookingCashboxTable"));
  ATables.Replace(&InvoicesTable, ATables.DefineClass("TBookingInvoicesTable"));
}

// Table order follows the sequence of these calls. Per the header this is the order the database
// creates the tables in, so an insertion shifts every later table.
void RegisterTables(TNuvraTableDescriptors& ATables) {
  // The add helper resolves AClassName through DefineClass on the same ATables and then adds the
  // table. No Install call has run yet, so classes are referred to only by their name strings at
  // this point.
  const auto add = [&ATables](PNuvraTable AVar, std::string_view AClassName, std::string_view ACharName,
                              std::string_view ATableName, TNuvraTableOptions AOptions) {
    ATables.Add(AVar, ATables.DefineClass(AClassName), ACharName, ATableName, AOptions);
  };
  // The marks of clients, partners and mail accounts are tables of their own, with files and transactions.
  const auto addMarks = [&ATables](PNuvraTable AVar, std::string_view ACharName, std::string_view ATableName,
                                   std::string_view AMarkedTableName) {
    // Every marks table uses the class name "TMarksTable" and the fixed options ntoAllowImport and
    // ntoSmallDictionary. AMarkedTableName is the table name of the marked table, and each
    // addMarks call here directly follows that table's add.
    ATables.AddMarksTable(AVar, ATables.DefineClass("TMarksTable"), ACharName, ATableName,
                          {ntoAllowImport, ntoSmallDictionary}, AMarkedTableName);
  };
  // Partners carries ntoUseMarksTable, and PartnerGroups right after marks it by the name
  // "Partners". Only partners, clients and e-mail accounts get a marks table here, although more
  // tables carry ntoUseMarksTable.
  add(&PartnersTable, "TPartnersTable", "N", "Partners",
      {ntoAllowTune, ntoUseMarksTable, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch, ntoSmallDictionary});
  addMarks(&PartnerGroupsTable, "N1", "PartnerGroups", "Partners");
  add(&ServicesTable, "TServicesTable", "S", "Services",
      {ntoAllowTune, ntoUseMarksTable, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch, ntoSmallDictionary});
  add(&ServiceRulesTable, "TServiceRulesTable", "D2", "ServiceRules", {ntoAllowImport});
  add(&DepotInstsTable, "TDepotInstsTable", "D", "DepotInsts", {ntoArchiving});
  // Clients carry the most options in the list, including ntoForceAllowUniteSelectedRecords, which
  // appears nowhere else.
  add(&ClientsTable, "TClientsTable", "C", "Clients",
      {ntoAllowTune, ntoUseMarksTable, ntoUsePrevMarks, ntoArchiving, ntoAllowImport, ntoAttachedFiles,
       ntoUseInFacadeSearch, ntoShowFacadeSearchFilterButton, ntoForceTreeDotLines, ntoForceAllowUniteSelectedRecords});
  addMarks(&ClientGroupsTable, "C1", "ClientGroups", "Clients");
  add(&BSOTable, "TBSOTable", "B5", "BSO", {ntoAllowTune, ntoArchiving, ntoUseInFacadeSearch});
  add(&SalaryTable, "TSalaryTable", "C5", "Salary", {ntoAllowTune});
  add(&PartnerCalcsTable, "TPartnerCalcsTable", "P6", "PartnerCalcs", {ntoAllowTune});
  // Character names repeat across tables. Both device tables use "M8" and both receipt tables use
  // "M6", whereas every table name in the list is distinct.
  add(&CPOSDevicesTable, "TCPOSDevicesTable", "M8", "CPOSDevices",
      {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm});
  add(&CPOSChecksTable, "TCPOSChecksTable", "M6", "CPOSChecks", {ntoAllowTune, ntoArchiving, ntoAllowImport});
  add(&CashRegisterDevicesTable, "TCashRegisterDevicesTable", "M8", "CashRegisterDevices",
      {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm});
  // CashRegisterReceipts is the only table given ntoRecordsOwning.
  add(&CashRegisterReceiptsTable, "TCashRegisterReceiptsTable", "M6", "CashRegisterReceipts",
      {ntoAllowTune, ntoArchiving, ntoRecordsOwning, ntoAllowImport});
  add(&LoyaltyCardTypesTable, "TLoyaltyCardTypesTable", "B1", "LoyaltyCardTypes",
      {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm});
  add(&LoyaltyCardChargersTable, "TLoyaltyCardChargersTable", "B1", "LoyaltyCardChargers", {ntoAllowImport});
  add(&LoyaltyCardsTable, "TLoyaltyCardsTable", "B0", "LoyaltyCards", {ntoUseMarksTable, ntoAllowImport});
  add(&MultiCurrencyTypesTable, "TMultiCurrencyTypesTable", "M1", "MultiCurrencyTypes",
      {ntoAllowImport, ntoSmallDictionary});
  add(&MultiCurrencyRatesTable, "TMultiCurrencyRatesTable", "M2", "MultiCurrencyRates", {ntoArchiving, ntoAllowImport});
  // CashboxDeletionTypes is registered with the class name "TCashboxOperationsTable", so a class
  // name need not match its table name.
  add(&CashboxDeletionTypesTable, "TCashboxOperationsTable", "M2", "CashboxDeletionTypes",
      {ntoAllowImport, ntoSmallDictionary});
  add(&CashboxSubtypesTable, "TCashboxSubtypesTable", "M3", "CashboxSubtypes", {ntoAllowImport, ntoSmallDictionary});
  // CashboxTable is added here, after its replacement was already announced in
  // ReplaceBeforeRegistration.
  add(&CashboxTable, "TCashboxTable", "M", "Cashbox", {ntoAllowTune, ntoUseMarksTable, ntoArchiving});
  add(&BudgetTable, "TBudgetTable", "M4", "Budget", {ntoAllowTune, ntoUseMarksTable, ntoArchiving});
  add(&ItemExpensesTable, "TItemExpensesTable", "E", "ItemExpenses", {ntoArchiving, ntoAttachedFiles});
  add(&ExpenseTypesTable, "TExpenseTypesTable", "E1", "ExpenseTypes", {ntoAllowImport, ntoSmallDictionary});
  add(&ExpenseRulesTable, "TExpenseRulesTable", "E2", "ExpenseRules", {ntoAllowImport});
  // ItemExpenses, Expenses and AdvCampExpenses all use the character name "E".
  add(&ExpensesTable, "TExpensesTable", "E", "Expenses", {ntoAllowImport, ntoAttachedFiles});
  add(&AdvertisingCampaignsTable, "TAdvertisingCampaignsTable", "A1", "AdvertisingCampaigns",
      {ntoAllowTune, ntoUseMarksTable, ntoAllowImport, ntoUseInFacadeSearch, ntoSmallDictionary});
  add(&AdvCampExpensesTable, "TAdvCampExpensesTable", "E", "AdvCampExpenses", {ntoArchiving, ntoAttachedFiles});
  add(&PromoutersTable, "TPromoutersTable", "S9", "Promouters", {ntoAllowImport, ntoSmallDictionary});
  add(&PromoCodeTemplatesTable, "TPromoCodeTemplatesTable", "P6", "PromoCodeTemplates",
      {ntoAllowImport, ntoSmallDictionary});
  add(&PromoCodeRulesTable, "TPromoCodeRulesTable", "P7", "PromoCodeRules", {ntoAllowImport});
  add(&PromoCodesTable, "TPromoCodesTable", "P5", "PromoCodes", {ntoAllowTune, ntoArchiving, ntoAllowImport});
  // OnlineClients uses the class "TOnlineAccountsTable". It and ConfirmCodes are added with an
  // empty option set.
  add(&OnlineClientsTable, "TOnlineAccountsTable", "U5", "OnlineClients", {});
  add(&ConfirmCodesTable, "TConfirmCodesTable", "U6", "ConfirmCodes", {});
  // WebBooking and Gen are the two tables flagged ntoSingleRecordTable.
  add(&WebBookingTable, "TWebBookingTable", "I7", "WebBooking", {ntoSingleRecordTable});
  add(&InternetItemsTable, "TInternetItemsTable", "I5", "InternetItems", {ntoAllowTune, ntoUseMarksTable});
  add(&InternetServicesTable, "TInternetServicesTable", "I6", "InternetServices", {});
  add(&CleanersTable, "TCleanersTable", "W4", "Cleaners", {ntoAllowImport, ntoSmallDictionary});
  add(&CleaningTypesTable, "TCleaningTypesTable", "W2", "CleaningTypes",
      {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm});
  add(&CleaningZonesTable, "TCleaningZonesTable", "W3", "CleaningZones",
      {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm});
  // CleaningAutomation uses "TCleaningRulesTable" and shares "W4" with Cleaners.
  add(&CleaningAutomationTable, "TCleaningRulesTable", "W4", "CleaningAutomation", {ntoAllowImport});
  add(&CleaningTable, "TCleaningTable", "W", "Cleaning", {ntoAllowTune, ntoArchiving, ntoAllowImport});
  // OwnCompanies reuses the character name "C" of Clients.
  add(&OwnCompaniesTable, "TOwnCompaniesTable", "C", "OwnCompanies",
      {ntoAllowImport, ntoAttachedFiles, ntoSmallDictionary});
  // Buildings uses the class "TFilialsTable", the class installed by InstallFilialsTableClass.
  add(&BuildingsTable, "TFilialsTable", "B", "Buildings",
      {ntoAllowTune, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch, ntoSmallDictionary, ntoEditByUniForm});
  add(&RoomTypesTable, "TRoomTypesTable", "R2", "RoomTypes",
      {ntoAllowTune, ntoAllowImport, ntoUseInFacadeSearch, ntoSmallDictionary});
  add(&RoomsTable, "TRoomsTable", "R", "Rooms",
      {ntoAllowTune, ntoUseMarksTable, ntoUsePrevMarks, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch,
       ntoSmallDictionary});
  add(&PricesTable, "TPricesTable", "T", "Prices", {});
  add(&OrdersTable, "TOrdersTable", "O", "Orders",
      {ntoAllowTune, ntoUseMarksTable, ntoUsePrevMarks, ntoArchiving, ntoAttachedFiles, ntoUseInFacadeSearch,
       ntoShowFacadeSearchFilterButton});
  add(&OrderLivingTable, "TOrderLivingTable", "O1", "OrderLiving", {ntoArchiving});
  add(&OrderServicesTable, "TOrderServicesTable", "O2", "OrderServices", {ntoArchiving});
  add(&OrderPromoCodesTable, "TOrderPromoCodesTable", "O4", "OrderPromoCodes", {});
  add(&AgreementsTable, "TAgreementsTable", "V3", "Agreements",
      {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles, ntoUseInFacadeSearch});
  add(&InvoicesTable, "TInvoicesTable", "V", "Invoices",
      {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles, ntoUseInFacadeSearch});
  add(&InvoiceItemsTable, "TInvoiceItemsTable", "V1", "InvoiceItems", {ntoAllowTune, ntoArchiving});
  add(&TaskTemplatesTable, "TTaskTemplatesTable", "U6", "TaskTemplates", {ntoAllowImport, ntoSmallDictionary});
  add(&TaskRulesTable, "TTaskRulesTable", "U7", "TaskRules", {ntoAllowImport});
  add(&TasksTable, "TTasksTable", "U", "Tasks", {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles});
  // Persons uses the class "TEmployeesTable".
  add(&PersonsTable, "TEmployeesTable", "P", "Persons",
      {ntoAllowTune, ntoUseMarksTable, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch, ntoSmallDictionary});
  add(&EmployeeWorkScheduleTable, "TEmployeeWorkScheduleTable", "P1", "EmployeeWorkSchedule", {ntoUseMarksTable});
  add(&SalaryTaxTable, "TSalaryTaxTable", "C4", "SalaryTax", {ntoAllowImport});
  add(&SalaryShiftTaxTable, "TSalaryShiftTaxTable", "C4", "SalaryShiftTax", {ntoAllowImport});
  add(&UsersTable, "TUsersTable", "U", "Users", {ntoAllowTune, ntoSmallDictionary});
  // Log is the only table flagged ntoNoCancel.
  add(&LogTable, "TLogTable", "L", "Log", {ntoArchiving, ntoNoCancel});
  // GeneralValues is the only table flagged ntoAutoAppendByEditingTransactions.
  add(&GeneralValuesTable, "TGeneralValuesTable", "G", "GeneralValues", {ntoAutoAppendByEditingTransactions});
  // Gen alone carries ntoDoNotEncrypt and ntoLoadFirst. It also shares the character name "G" with
  // GeneralValues.
  add(&GenTable, "TGenTable", "G", "Gen", {ntoSingleRecordTable, ntoDoNotEncrypt, ntoLoadFirst});
  add(&DaysTable, "TDaysTable", "D", "Days", {ntoArchiving});
  add(&FileServerFilesTable, "TFileServerFilesTable", "F", "FileServerFiles", {ntoAllowTune, ntoUseMarksTable});
  // The MoiZvonki tables use class names beginning "TSMS", and MoiZvonkiCallList uses
  // "TPhoneCallsTable".
  add(&MoiZvonkiSMSTemplatesTable, "TSMSTemplatesTable", "Z5", "MoiZvonkiSMSTemplates",
      {ntoUseMarksTable, ntoAllowImport, ntoSmallDictionary});
  add(&MoiZvonkiSMSRulesTable, "TSMSRulesTable", "Z7", "MoiZvonkiSMSRules", {ntoAllowImport});
  add(&MoiZvonkiSMSTasksTable, "TSMSTasksTable", "Z6", "MoiZvonkiSMSTasks",
      {ntoAllowTune, ntoUseMarksTable, ntoArchiving});
  add(&MoiZvonkiSMSRecipientsTable, "TSMSRecipientsTable", "Z8", "MoiZvonkiSMSRecipients", {ntoArchiving});
  add(&EmailTemplatesTable, "TEmailTemplatesTable", "E5", "EmailTemplates",
      {ntoUseMarksTable, ntoAllowImport, ntoAttachedFiles, ntoSmallDictionary});
  add(&EmailRulesTable, "TEmailRulesTable", "E7", "EmailRules", {ntoAllowImport});
  add(&EmailAccountsTable, "TEmailAccountsTable", "E9", "EmailAccounts",
      {ntoUseMarksTable, ntoAllowImport, ntoSmallDictionary});
  // EmailAccountGroups marks "EmailAccounts", which is added just before it.
  addMarks(&EmailAccountGroupsTable, "E0", "EmailAccountGroups", "EmailAccounts");
  // EmailSent uses the class "TEmailTasksTable".
  add(&EmailSentTable, "TEmailTasksTable", "E6", "EmailSent", {ntoAllowTune, ntoUseMarksTable, ntoArchiving});
  add(&EmailRecipientsTable, "TEmailRecipientsTable", "E8", "EmailRecipients", {ntoArchiving});
  add(&MoiZvonkiCallListTable, "TPhoneCallsTable", "Z", "MoiZvonkiCallList",
      {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles});
  add(&WebHookRulesTable, "TWebHookRulesTable", "W7", "WebHookRules", {ntoAllowImport});
  add(&WebHooksTable, "TWebHooksTable", "W5", "WebHooks", {ntoAllowTune, ntoArchiving, ntoEditByUniForm});
  add(&ActsTable, "TActsTable", "V5", "Acts",
      {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles, ntoUseInFacadeSearch});
  // The two detail tables come last, after Salary and PartnerCalcs, and reuse no option beyond
  // ntoAllowTune.
  add(&SalaryDetailsTable, "TSalaryDetailsTable", "C6", "SalaryDetails", {ntoAllowTune});
  add(&PartnerCalcsDetailsTable, "TPartnerCalcsDetailsTable", "P7", "PartnerCalcsDetails", {ntoAllowTune});
}

// The booking unit's other five replacements come after their tables are registered.
void ReplaceAfterRegistration(TNuvraTableDescriptors& ATables) {
  // These five replacements run after their tables' Add calls. They cover promouters, the three
  // promo code tables and depot.
  ATables.Replace(&PromoutersTable, ATables.DefineClass("TBookingPromoutersTable"));
  ATables.Replace(&PromoCodeTemplatesTable, ATables.DefineClass("TBookingPromoCodeTemplatesTable"));
  ATables.Replace(&PromoCodeRulesTable, ATables.DefineClass("TBookingPromoCodeRulesTable"));
  ATables.Replace(&PromoCodesTable, ATables.DefineClass("TBookingPromoCodesTable"));
  ATables.Replace(&DepotInstsTable, ATables.DefineClass("TBookingDepotInstsTable"));
}

}  // namespace

// The order is: two early replacements, all Add calls, five late replacements, then the class
// definitions. Every name passed to DefineClass above is thus in ATables before DefineTableClass
// or any Install call runs.
void RegisterDomainTables(TNuvraTableDescriptors& ATables) {
  ReplaceBeforeRegistration(ATables);
  RegisterTables(ATables);
  ReplaceAfterRegistration(ATables);
  // This gives "TMarksTable", the class name of all three marks tables, its class TMarksTable.
  DefineTableClass<TMarksTable>(ATables, "TMarksTable");
  // Each Install call takes ATables and runs once, after every table has been added.
  InstallPersonTableClasses(ATables);
  InstallUsersTableClass(ATables);
  InstallPromoutersTableClass(ATables);
  InstallOnlineAccountsTableClass(ATables);
  InstallConfirmCodesTableClass(ATables);
  InstallPromoCodeTemplatesTableClass(ATables);
  InstallPromoCodeRulesTableClass(ATables);
  InstallPromoCodesTableClass(ATables);
  InstallFilialsTableClass(ATables);
  // Both InstallCleaningTableClasses and InstallCleaningTableClass are called, one after the
  // other.
  InstallCleaningTableClasses(ATables);
  InstallCleaningTableClass(ATables);
  InstallRoomTypesTableClass(ATables);
  InstallRoomsTableClass(ATables);
  InstallPricesTableClass(ATables);
  InstallOrdersTableClass(ATables);
  InstallServicesTableClass(ATables);
  InstallOrderLivingTableClass(ATables);
  InstallOrderServicesTableClass(ATables);
  InstallOrderPromoCodesTableClass(ATables);
  InstallInternetItemsTableClass(ATables);
  InstallInternetServicesTableClass(ATables);
  // The cashbox dictionary classes are installed just before the cashbox table classes, which are
  // the last step.
  InstallCashboxDictionaryClasses(ATables);
  InstallCashboxTableClasses(ATables);
}

}  // namespace nuvra
