/*
 * Names the module codes as int constants for use wherever a TModuleCode is expected: in
 * NeedModule declarations, in registry lookups and in the enabled list read from general value
 * "1007". The shown code compares codes only for equality, so their sizes and bit patterns have no
 * effect there. Each constant must equal the number an account's settings store for that module.
 */
#pragma once
// The codes of the product's modules: the numbers the account's settings store to say which modules it has

#include "unModuleDepending.h"

namespace nuvra {

// None of these constants is 0, the value EnabledModulesFromText gives an entry that is not a
// decimal number, so such an entry enables none of these modules. Nothing here enforces that the
// values are unique; for a repeated code, IndexOfModuleByCode returns the first descriptor in
// registry order.
inline constexpr TModuleCode cWebBookingModule = 1;
inline constexpr TModuleCode cWebPaymentsModule = 6;
inline constexpr TModuleCode cFloorPlanModule = 7;
inline constexpr TModuleCode cCleaningModule = 8;
inline constexpr TModuleCode cBudgetModule = 15;
inline constexpr TModuleCode cCashboxModule = 16;
inline constexpr TModuleCode cCashRegistersModule = 17;
inline constexpr TModuleCode cCashboxExamModule = 18;
inline constexpr TModuleCode cBarcodesModule = 19;
inline constexpr TModuleCode cDocumentLimitsWatchModule = 21;
inline constexpr TModuleCode cForeignersModule = 22;
inline constexpr TModuleCode cDepotModule = 24;
inline constexpr TModuleCode cFileServerModule = 26;
inline constexpr TModuleCode cDepositsModule = 28;
inline constexpr TModuleCode cPassportScannerModule = 29;
inline constexpr TModuleCode cPartnersModule = 32;
inline constexpr TModuleCode cPromoCodesModule = 33;
inline constexpr TModuleCode cOwnCompaniesModule = 40;
inline constexpr TModuleCode cQRCodeScannerModule = 41;
inline constexpr TModuleCode cEmployeesModule = 45;
inline constexpr TModuleCode cClientBalancesModule = 47;
inline constexpr TModuleCode cLoyaltyModule = 50;
inline constexpr TModuleCode cFilialsModule = 128;
inline constexpr TModuleCode cBSOModule = 512;
inline constexpr TModuleCode cCPOSModule = 513;
inline constexpr TModuleCode cExpensesModule = 560;
inline constexpr TModuleCode cAdvertisingCampaignsModule = 590;
inline constexpr TModuleCode cTasksModule = 630;
inline constexpr TModuleCode cWorkScheduleModule = 640;
inline constexpr TModuleCode cOnlineOrdersModule = 2048;
inline constexpr TModuleCode cEmailModule = 4096;
inline constexpr TModuleCode cCompanyPersonsModule = 8192;
inline constexpr TModuleCode cInvoicesModule = 16384;
inline constexpr TModuleCode cBankPaymentsImportModule = 16385;
inline constexpr TModuleCode cAgreementsModule = 16386;
inline constexpr TModuleCode cActsModule = 16387;
inline constexpr TModuleCode cHourlyOrdersModule = 32768;
inline constexpr TModuleCode cMonthlyOrdersModule = 32770;
inline constexpr TModuleCode cOrdersProlongModule = 32775;
inline constexpr TModuleCode cWebHooksModule = 32778;
inline constexpr TModuleCode cServiceOrdersModule = 131072;
inline constexpr TModuleCode cSalaryModule = 1048576;
inline constexpr TModuleCode cPromoutersModule = 8388607;
inline constexpr TModuleCode cClientsModule = 16777216;
inline constexpr TModuleCode cPartnerCalcsModule = 33554432;
inline constexpr TModuleCode cPhoneCallsModule = 536870912;
inline constexpr TModuleCode cMessagesModule = 536870913;
// The largest value, 1073741824, is below the int limit of 2147483647, so every code fits
// TModuleCode.
inline constexpr TModuleCode cServicesModule = 1073741824;

}  // namespace nuvra
