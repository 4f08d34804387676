/*
 * Defines one global pointer per rental-schema table. Being C++17 inline variables, each is a
 * single object shared by every file that includes this header, and each starts as null; nothing
 * here sets them. Code that reads them checks for null first: the custom rules table skips
 * service-mark lookup without ServicesTable, and the general macros fall back when
 * OwnCompaniesTable is missing.
 */
#pragma once
// The table variables of the rental schema's tables (see unTableVars.h for what a table variable is); the
// tables the storage engine names itself keep theirs there.

#include "unTableVars.h"

namespace nuvra {

// Ownership: the variables only point at tables; the database owns them.
inline TNuvraTable* ServicesTable = nullptr;
inline TNuvraTable* ServiceRulesTable = nullptr;
inline TNuvraTable* DepotInstsTable = nullptr;
inline TNuvraTable* ClientsTable = nullptr;
inline TNuvraTable* ClientGroupsTable = nullptr;
inline TNuvraTable* PartnerGroupsTable = nullptr;
inline TNuvraTable* EmailAccountGroupsTable = nullptr;
inline TNuvraTable* BSOTable = nullptr;
inline TNuvraTable* SalaryTable = nullptr;
inline TNuvraTable* PartnerCalcsTable = nullptr;
inline TNuvraTable* CPOSDevicesTable = nullptr;
inline TNuvraTable* CPOSChecksTable = nullptr;
inline TNuvraTable* CashRegisterDevicesTable = nullptr;
inline TNuvraTable* CashRegisterReceiptsTable = nullptr;
inline TNuvraTable* LoyaltyCardTypesTable = nullptr;
inline TNuvraTable* LoyaltyCardChargersTable = nullptr;
inline TNuvraTable* LoyaltyCardsTable = nullptr;
inline TNuvraTable* MultiCurrencyTypesTable = nullptr;
inline TNuvraTable* MultiCurrencyRatesTable = nullptr;
inline TNuvraTable* CashboxDeletionTypesTable = nullptr;
inline TNuvraTable* CashboxSubtypesTable = nullptr;
inline TNuvraTable* CashboxTable = nullptr;
inline TNuvraTable* BudgetTable = nullptr;
inline TNuvraTable* ItemExpensesTable = nullptr;
inline TNuvraTable* ExpenseTypesTable = nullptr;
inline TNuvraTable* ExpenseRulesTable = nullptr;
inline TNuvraTable* ExpensesTable = nullptr;
inline TNuvraTable* AdvertisingCampaignsTable = nullptr;
inline TNuvraTable* AdvCampExpensesTable = nullptr;
inline TNuvraTable* PromoutersTable = nullptr;
inline TNuvraTable* PromoCodeTemplatesTable = nullptr;
inline TNuvraTable* PromoCodeRulesTable = nullptr;
inline TNuvraTable* PromoCodesTable = nullptr;
inline TNuvraTable* OnlineClientsTable = nullptr;
inline TNuvraTable* ConfirmCodesTable = nullptr;
inline TNuvraTable* InternetItemsTable = nullptr;
inline TNuvraTable* InternetServicesTable = nullptr;
inline TNuvraTable* CleanersTable = nullptr;
inline TNuvraTable* CleaningTypesTable = nullptr;
inline TNuvraTable* CleaningZonesTable = nullptr;
inline TNuvraTable* CleaningAutomationTable = nullptr;
inline TNuvraTable* CleaningTable = nullptr;
// When this is null or not active, the general macros take the own company's values from the
// general values source.
inline TNuvraTable* OwnCompaniesTable = nullptr;
inline TNuvraTable* BuildingsTable = nullptr;
inline TNuvraTable* RoomTypesTable = nullptr;
// CalcPricingOfDataBase casts this to TRoomsTable and returns no rows when it is null or the cast
// fails.
inline TNuvraTable* RoomsTable = nullptr;
inline TNuvraTable* PricesTable = nullptr;
inline TNuvraTable* OrdersTable = nullptr;
inline TNuvraTable* OrderLivingTable = nullptr;
inline TNuvraTable* OrderServicesTable = nullptr;
inline TNuvraTable* OrderPromoCodesTable = nullptr;
inline TNuvraTable* AgreementsTable = nullptr;
inline TNuvraTable* InvoicesTable = nullptr;
inline TNuvraTable* InvoiceItemsTable = nullptr;
inline TNuvraTable* TaskTemplatesTable = nullptr;
inline TNuvraTable* TaskRulesTable = nullptr;
inline TNuvraTable* TasksTable = nullptr;
inline TNuvraTable* EmployeeWorkScheduleTable = nullptr;
inline TNuvraTable* SalaryTaxTable = nullptr;
inline TNuvraTable* SalaryShiftTaxTable = nullptr;
inline TNuvraTable* UsersTable = nullptr;
inline TNuvraTable* FileServerFilesTable = nullptr;
inline TNuvraTable* MoiZvonkiSMSTemplatesTable = nullptr;
inline TNuvraTable* MoiZvonkiSMSRulesTable = nullptr;
inline TNuvraTable* MoiZvonkiSMSTasksTable = nullptr;
inline TNuvraTable* MoiZvonkiSMSRecipientsTable = nullptr;
inline TNuvraTable* EmailTemplatesTable = nullptr;
inline TNuvraTable* EmailRulesTable = nullptr;
inline TNuvraTable* EmailAccountsTable = nullptr;
inline TNuvraTable* EmailSentTable = nullptr;
inline TNuvraTable* EmailRecipientsTable = nullptr;
inline TNuvraTable* MoiZvonkiCallListTable = nullptr;
inline TNuvraTable* WebHookRulesTable = nullptr;
inline TNuvraTable* WebHooksTable = nullptr;
inline TNuvraTable* ActsTable = nullptr;
inline TNuvraTable* SalaryDetailsTable = nullptr;
inline TNuvraTable* PartnerCalcsDetailsTable = nullptr;

}  // namespace nuvra
