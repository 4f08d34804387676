// The table registry: the schema's tables as published, the booking replacements, the registry's
// operations, and instances created from the registered classes.

#include "unTableRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "unModules.h"
#include "unNuvraField.h"

namespace nuvra {
namespace {

using enum TNuvraTableOption;

// One expected table registration. ClassName is the class named at registration, before the
// booking replacements that ExpectedClassName applies.
struct TTableRow {
  // Address of the table variable. It is both the key that Find uses and the slot an instance is
  // later stored in.
  PNuvraTable Var;
  std::string TableName;
  // Unlike TableName, the value here can be shared by several tables; see the counts checked
  // further below.
  std::string CharName;
  std::string ClassName;
  TNuvraTableOptions Options;
};

// Every table in registration sequence, with the class it is registered with.
const std::vector<TTableRow>& ExpectedTables() {
  // The order of the rows matters here. The table registry is checked position by position,
  // because tables keep registration sequence and are not sorted as modules are.
  static const std::vector<TTableRow> rows = {
      {&PartnersTable, "Partners", "N", "TPartnersTable",
       {ntoAllowTune, ntoUseMarksTable, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch, ntoSmallDictionary}},
      {&ServicesTable, "Services", "S", "TServicesTable",
       {ntoAllowTune, ntoUseMarksTable, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch, ntoSmallDictionary}},
      {&ServiceRulesTable, "ServiceRules", "D2", "TServiceRulesTable", {ntoAllowImport}},
      {&DepotInstsTable, "DepotInsts", "D", "TDepotInstsTable", {ntoArchiving}},
      {&ClientsTable, "Clients", "C", "TClientsTable",
       {ntoAllowTune, ntoUseMarksTable, ntoUsePrevMarks, ntoArchiving, ntoAllowImport, ntoAttachedFiles,
        ntoUseInFacadeSearch, ntoShowFacadeSearchFilterButton, ntoForceTreeDotLines,
        ntoForceAllowUniteSelectedRecords}},
      {&BSOTable, "BSO", "B5", "TBSOTable", {ntoAllowTune, ntoArchiving, ntoUseInFacadeSearch}},
      {&SalaryTable, "Salary", "C5", "TSalaryTable", {ntoAllowTune}},
      {&PartnerCalcsTable, "PartnerCalcs", "P6", "TPartnerCalcsTable", {ntoAllowTune}},
      {&CPOSDevicesTable, "CPOSDevices", "M8", "TCPOSDevicesTable", {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm}},
      {&CPOSChecksTable, "CPOSChecks", "M6", "TCPOSChecksTable", {ntoAllowTune, ntoArchiving, ntoAllowImport}},
      {&CashRegisterDevicesTable, "CashRegisterDevices", "M8", "TCashRegisterDevicesTable",
       {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm}},
      {&CashRegisterReceiptsTable, "CashRegisterReceipts", "M6", "TCashRegisterReceiptsTable",
       {ntoAllowTune, ntoArchiving, ntoRecordsOwning, ntoAllowImport}},
      {&LoyaltyCardTypesTable, "LoyaltyCardTypes", "B1", "TLoyaltyCardTypesTable",
       {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm}},
      {&LoyaltyCardChargersTable, "LoyaltyCardChargers", "B1", "TLoyaltyCardChargersTable", {ntoAllowImport}},
      {&LoyaltyCardsTable, "LoyaltyCards", "B0", "TLoyaltyCardsTable", {ntoUseMarksTable, ntoAllowImport}},
      {&MultiCurrencyTypesTable, "MultiCurrencyTypes", "M1", "TMultiCurrencyTypesTable",
       {ntoAllowImport, ntoSmallDictionary}},
      {&MultiCurrencyRatesTable, "MultiCurrencyRates", "M2", "TMultiCurrencyRatesTable", {ntoArchiving, ntoAllowImport}},
      {&CashboxDeletionTypesTable, "CashboxDeletionTypes", "M2", "TCashboxOperationsTable",
       {ntoAllowImport, ntoSmallDictionary}},
      {&CashboxSubtypesTable, "CashboxSubtypes", "M3", "TCashboxSubtypesTable", {ntoAllowImport, ntoSmallDictionary}},
      {&CashboxTable, "Cashbox", "M", "TCashboxTable", {ntoAllowTune, ntoUseMarksTable, ntoArchiving}},
      {&BudgetTable, "Budget", "M4", "TBudgetTable", {ntoAllowTune, ntoUseMarksTable, ntoArchiving}},
      {&ItemExpensesTable, "ItemExpenses", "E", "TItemExpensesTable", {ntoArchiving, ntoAttachedFiles}},
      {&ExpenseTypesTable, "ExpenseTypes", "E1", "TExpenseTypesTable", {ntoAllowImport, ntoSmallDictionary}},
      {&ExpenseRulesTable, "ExpenseRules", "E2", "TExpenseRulesTable", {ntoAllowImport}},
      {&ExpensesTable, "Expenses", "E", "TExpensesTable", {ntoAllowImport, ntoAttachedFiles}},
      {&AdvertisingCampaignsTable, "AdvertisingCampaigns", "A1", "TAdvertisingCampaignsTable",
       {ntoAllowTune, ntoUseMarksTable, ntoAllowImport, ntoUseInFacadeSearch, ntoSmallDictionary}},
      {&AdvCampExpensesTable, "AdvCampExpenses", "E", "TAdvCampExpensesTable", {ntoArchiving, ntoAttachedFiles}},
      {&PromoutersTable, "Promouters", "S9", "TPromoutersTable", {ntoAllowImport, ntoSmallDictionary}},
      {&PromoCodeTemplatesTable, "PromoCodeTemplates", "P6", "TPromoCodeTemplatesTable",
       {ntoAllowImport, ntoSmallDictionary}},
      {&PromoCodeRulesTable, "PromoCodeRules", "P7", "TPromoCodeRulesTable", {ntoAllowImport}},
      {&PromoCodesTable, "PromoCodes", "P5", "TPromoCodesTable", {ntoAllowTune, ntoArchiving, ntoAllowImport}},
      {&OnlineClientsTable, "OnlineClients", "U5", "TOnlineAccountsTable", {}},
      {&ConfirmCodesTable, "ConfirmCodes", "U6", "TConfirmCodesTable", {}},
      {&WebBookingTable, "WebBooking", "I7", "TWebBookingTable", {ntoSingleRecordTable}},
      {&InternetItemsTable, "InternetItems", "I5", "TInternetItemsTable", {ntoAllowTune, ntoUseMarksTable}},
      {&InternetServicesTable, "InternetServices", "I6", "TInternetServicesTable", {}},
      {&CleanersTable, "Cleaners", "W4", "TCleanersTable", {ntoAllowImport, ntoSmallDictionary}},
      {&CleaningTypesTable, "CleaningTypes", "W2", "TCleaningTypesTable",
       {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm}},
      {&CleaningZonesTable, "CleaningZones", "W3", "TCleaningZonesTable",
       {ntoAllowImport, ntoSmallDictionary, ntoEditByUniForm}},
      {&CleaningAutomationTable, "CleaningAutomation", "W4", "TCleaningRulesTable", {ntoAllowImport}},
      {&CleaningTable, "Cleaning", "W", "TCleaningTable", {ntoAllowTune, ntoArchiving, ntoAllowImport}},
      {&OwnCompaniesTable, "OwnCompanies", "C", "TOwnCompaniesTable", {ntoAllowImport, ntoAttachedFiles, ntoSmallDictionary}},
      {&BuildingsTable, "Buildings", "B", "TFilialsTable",
       {ntoAllowTune, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch, ntoSmallDictionary, ntoEditByUniForm}},
      {&RoomTypesTable, "RoomTypes", "R2", "TRoomTypesTable",
       {ntoAllowTune, ntoAllowImport, ntoUseInFacadeSearch, ntoSmallDictionary}},
      {&RoomsTable, "Rooms", "R", "TRoomsTable",
       {ntoAllowTune, ntoUseMarksTable, ntoUsePrevMarks, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch,
        ntoSmallDictionary}},
      {&PricesTable, "Prices", "T", "TPricesTable", {}},
      {&OrdersTable, "Orders", "O", "TOrdersTable",
       {ntoAllowTune, ntoUseMarksTable, ntoUsePrevMarks, ntoArchiving, ntoAttachedFiles, ntoUseInFacadeSearch,
        ntoShowFacadeSearchFilterButton}},
      {&OrderLivingTable, "OrderLiving", "O1", "TOrderLivingTable", {ntoArchiving}},
      {&OrderServicesTable, "OrderServices", "O2", "TOrderServicesTable", {ntoArchiving}},
      {&OrderPromoCodesTable, "OrderPromoCodes", "O4", "TOrderPromoCodesTable", {}},
      {&AgreementsTable, "Agreements", "V3", "TAgreementsTable",
       {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles, ntoUseInFacadeSearch}},
      {&InvoicesTable, "Invoices", "V", "TInvoicesTable",
       {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles, ntoUseInFacadeSearch}},
      {&InvoiceItemsTable, "InvoiceItems", "V1", "TInvoiceItemsTable", {ntoAllowTune, ntoArchiving}},
      {&TaskTemplatesTable, "TaskTemplates", "U6", "TTaskTemplatesTable", {ntoAllowImport, ntoSmallDictionary}},
      {&TaskRulesTable, "TaskRules", "U7", "TTaskRulesTable", {ntoAllowImport}},
      {&TasksTable, "Tasks", "U", "TTasksTable", {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles}},
      {&PersonsTable, "Persons", "P", "TEmployeesTable",
       {ntoAllowTune, ntoUseMarksTable, ntoAllowImport, ntoAttachedFiles, ntoUseInFacadeSearch, ntoSmallDictionary}},
      {&EmployeeWorkScheduleTable, "EmployeeWorkSchedule", "P1", "TEmployeeWorkScheduleTable", {ntoUseMarksTable}},
      {&SalaryTaxTable, "SalaryTax", "C4", "TSalaryTaxTable", {ntoAllowImport}},
      {&SalaryShiftTaxTable, "SalaryShiftTax", "C4", "TSalaryShiftTaxTable", {ntoAllowImport}},
      {&UsersTable, "Users", "U", "TUsersTable", {ntoAllowTune, ntoSmallDictionary}},
      {&LogTable, "Log", "L", "TLogTable", {ntoArchiving, ntoNoCancel}},
      {&GeneralValuesTable, "GeneralValues", "G", "TGeneralValuesTable", {ntoAutoAppendByEditingTransactions}},
      {&GenTable, "Gen", "G", "TGenTable", {ntoSingleRecordTable, ntoDoNotEncrypt, ntoLoadFirst}},
      {&DaysTable, "Days", "D", "TDaysTable", {ntoArchiving}},
      {&FileServerFilesTable, "FileServerFiles", "F", "TFileServerFilesTable", {ntoAllowTune, ntoUseMarksTable}},
      {&MoiZvonkiSMSTemplatesTable, "MoiZvonkiSMSTemplates", "Z5", "TSMSTemplatesTable",
       {ntoUseMarksTable, ntoAllowImport, ntoSmallDictionary}},
      {&MoiZvonkiSMSRulesTable, "MoiZvonkiSMSRules", "Z7", "TSMSRulesTable", {ntoAllowImport}},
      {&MoiZvonkiSMSTasksTable, "MoiZvonkiSMSTasks", "Z6", "TSMSTasksTable", {ntoAllowTune, ntoUseMarksTable, ntoArchiving}},
      {&MoiZvonkiSMSRecipientsTable, "MoiZvonkiSMSRecipients", "Z8", "TSMSRecipientsTable", {ntoArchiving}},
      {&EmailTemplatesTable, "EmailTemplates", "E5", "TEmailTemplatesTable",
       {ntoUseMarksTable, ntoAllowImport, ntoAttachedFiles, ntoSmallDictionary}},
      {&EmailRulesTable, "EmailRules", "E7", "TEmailRulesTable", {ntoAllowImport}},
      {&EmailAccountsTable, "EmailAccounts", "E9", "TEmailAccountsTable",
       {ntoUseMarksTable, ntoAllowImport, ntoSmallDictionary}},
      {&EmailSentTable, "EmailSent", "E6", "TEmailTasksTable", {ntoAllowTune, ntoUseMarksTable, ntoArchiving}},
      {&EmailRecipientsTable, "EmailRecipients", "E8", "TEmailRecipientsTable", {ntoArchiving}},
      {&MoiZvonkiCallListTable, "MoiZvonkiCallList", "Z", "TPhoneCallsTable",
       {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles}},
      {&WebHookRulesTable, "WebHookRules", "W7", "TWebHookRulesTable", {ntoAllowImport}},
      {&WebHooksTable, "WebHooks", "W5", "TWebHooksTable", {ntoAllowTune, ntoArchiving, ntoEditByUniForm}},
      {&ActsTable, "Acts", "V5", "TActsTable",
       {ntoAllowTune, ntoUseMarksTable, ntoArchiving, ntoAttachedFiles, ntoUseInFacadeSearch}},
      {&SalaryDetailsTable, "SalaryDetails", "C6", "TSalaryDetailsTable", {ntoAllowTune}},
      {&PartnerCalcsDetailsTable, "PartnerCalcsDetails", "P7", "TPartnerCalcsDetailsTable", {ntoAllowTune}},
  };
  return rows;
}

// The classes the booking unit puts in place of registered ones, by table name.
const std::map<std::string, std::string>& BookingReplacements() {
  // Maps a table name to the class it is expected to carry instead of the one given in its row.
  // Seven entries, matching the count checked in the booking test.
  static const std::map<std::string, std::string> replacements = {
      {"Cashbox", "TBookingCashboxTable"},
      {"Promouters", "TBookingPromoutersTable"},
      {"PromoCodeTemplates", "TBookingPromoCodeTemplatesTable"},
      {"PromoCodeRules", "TBookingPromoCodeRulesTable"},
      {"PromoCodes", "TBookingPromoCodesTable"},
      {"Invoices", "TBookingInvoicesTable"},
      {"DepotInsts", "TBookingDepotInstsTable"},
  };
  return replacements;
}

// Example: the Cashbox row names TCashboxTable but is expected to carry TBookingCashboxTable,
// while Budget has no entry and keeps TBudgetTable.
std::string ExpectedClassName(const TTableRow& ARow) {
  const auto replacement = BookingReplacements().find(ARow.TableName);
  return replacement == BookingReplacements().end() ? ARow.ClassName : replacement->second;
}

TEST(TableDescriptorsTest, RegistryHoldsEveryTableInRegistrationSequence) {
  const TNuvraTableDescriptors& tables = TableDescriptors();
  const std::vector<TTableRow>& expected = ExpectedTables();
  // Both sizes are asserted before the loop, so indexing the expected rows by registry position
  // stays in range.
  ASSERT_EQ(tables.Count(), 81);
  ASSERT_EQ(expected.size(), 81u);
  for (int index = 0; index < tables.Count(); ++index) {
    const TTableRow& row = expected[static_cast<std::size_t>(index)];
    const TNuvraTableDescriptor& table = tables.Items(index);
    SCOPED_TRACE(row.TableName);
    EXPECT_EQ(table.TableName(), row.TableName);
    EXPECT_EQ(table.CharName(), row.CharName);
    // Compares against the class after replacement, not the class written in the row.
    EXPECT_EQ(table.TableClass().ClassName(), ExpectedClassName(row));
    EXPECT_EQ(table.Options(), row.Options);
    // A pointer comparison: the descriptor must refer to the very variable listed in the row.
    EXPECT_EQ(table.TableVar(), row.Var);
  }
}

// Both lookups must return the registry's own element, not just an equal one, for every table.
TEST(TableDescriptorsTest, EveryTableIsFoundByItsVariableAndItsName) {
  const TNuvraTableDescriptors& tables = TableDescriptors();
  for (int index = 0; index < tables.Count(); ++index) {
    const TNuvraTableDescriptor& table = tables.Items(index);
    EXPECT_EQ(tables.Find(table.TableVar()), &table) << table.TableName();
    EXPECT_EQ(tables.FindByTableName(table.TableName()), &table) << table.TableName();
  }
  // Name lookup is case-sensitive, since "orders" differs from the registered "Orders". An
  // unregistered name and the empty string also give nullptr.
  EXPECT_EQ(tables.FindByTableName("orders"), nullptr);
  EXPECT_EQ(tables.FindByTableName("ClientGroups"), nullptr);
  EXPECT_EQ(tables.FindByTableName(""), nullptr);
  // A null variable address matches no table.
  EXPECT_EQ(tables.Find(nullptr), nullptr);
}

// The sets count distinct values. 81 of each therefore means no table name or variable is
// registered twice, so both can serve as keys.
TEST(TableDescriptorsTest, NamesAndVariablesAreUniqueWhileCharNamesMayRepeat) {
  const TNuvraTableDescriptors& tables = TableDescriptors();
  std::set<std::string> names;
  std::set<PNuvraTable> vars;
  std::map<std::string, int> charNames;
  for (int index = 0; index < tables.Count(); ++index) {
    names.insert(tables.Items(index).TableName());
    vars.insert(tables.Items(index).TableVar());
    // operator[] starts an unseen name at 0 before incrementing.
    ++charNames[tables.Items(index).CharName()];
  }
  EXPECT_EQ(names.size(), 81u);
  EXPECT_EQ(vars.size(), 81u);
  // M8 is shared by CPOSDevices and CashRegisterDevices. E is shared by ItemExpenses, Expenses and
  // AdvCampExpenses, and G by GeneralValues and Gen. CharName is therefore not a lookup key.
  EXPECT_EQ(charNames["M8"], 2);
  EXPECT_EQ(charNames["E"], 3);
  EXPECT_EQ(charNames["G"], 2);
}

TEST(TableDescriptorsTest, BookingReplacesSevenClassesTwoOfThemBeforeRegistration) {
  const TNuvraTableDescriptors& tables = TableDescriptors();
  int replaced = 0;
  for (int index = 0; index < tables.Count(); ++index)
    replaced += tables.Items(index).TableClass().ClassName().starts_with("TBooking") ? 1 : 0;
  EXPECT_EQ(replaced, 7);
  EXPECT_EQ(tables.PendingReplacementCount(), 2);
}

TEST(TableDescriptorsTest, ProcessWideRegistryIsOneObjectAndCreatesNoTable) {
  // TableDescriptors hands back the same object on every call.
  EXPECT_EQ(&TableDescriptors(), &TableDescriptors());
  const TNuvraTableDescriptors& tables = TableDescriptors();
  for (int index = 0; index < tables.Count(); ++index)
    EXPECT_EQ(*tables.Items(index).TableVar(), nullptr) << tables.Items(index).TableName();
}

// Ties the two registries together. Each module's check table must be one of the registered table
// variables, and modules without a check table are skipped.
TEST(TableDescriptorsTest, EveryModuleCheckTableIsRegistered) {
  const TModuleDescriptors& modules = ModuleDescriptors();
  for (int index = 0; index < modules.Count(); ++index) {
    const PNuvraTable var = modules.Items(index).CheckReallyUsedTable();
    if (var) {
      EXPECT_NE(TableDescriptors().Find(var), nullptr) << modules.Items(index).Code();
    }
  }
}

TEST(TableDescriptorsTest, EveryRegisteredClassCreatesATableOfItsDescriptor) {
  const TNuvraTableDescriptors& tables = TableDescriptors();
  for (int index = 0; index < tables.Count(); ++index) {
    const TNuvraTableDescriptor& descriptor = tables.Items(index);
    SCOPED_TRACE(descriptor.TableName());
    // The instance is owned by the unique_ptr and destroyed at the end of each iteration. The
    // registered variable is not set by Create.
    const std::unique_ptr<TNuvraTable> table = descriptor.TableClass().Create(descriptor);
    ASSERT_NE(table, nullptr);
    // The instance reports the descriptor's class after replacement, including the booking
    // classes.
    EXPECT_EQ(table->ClassName(), descriptor.TableClass().ClassName());
    // Classes whose own tables are not implemented yet create standard tables.
    if (const auto* standard = dynamic_cast<const TStandardNuvraTable*>(table.get()))
      EXPECT_EQ(&standard->TableClass(), &descriptor.TableClass());
    EXPECT_EQ(table->TableName(), descriptor.TableName());
    EXPECT_EQ(table->Options(), descriptor.Options());
    ASSERT_NE(table->ID(), nullptr);
    // The first field of every created table is the one found by the name ID.
    EXPECT_EQ(table->Fields(0), table->FindField("ID"));
  }
}

// --- the registry's operations on a registry of a test's own ---

class TTableRegistryTest : public ::testing::Test {
 protected:
  // A registry of the fixture's own, so these tests leave the process-wide one untouched; gtest
  // builds a fresh fixture for each test.
  TNuvraTableDescriptors FTables;
  // Variables whose addresses get registered; they start null, as registered variables do in the
  // process-wide registry.
  TNuvraTable* FFirst = nullptr;
  TNuvraTable* FSecond = nullptr;
  // These initializers call into FTables, which works only because FTables is declared, and so
  // constructed, before them.
  TNuvraTableClass& FBase = FTables.DefineClass("TBaseTable");
  TNuvraTableClass& FNew = FTables.DefineClass("TNewTable");
  TNuvraTableClass& FOther = FTables.DefineClass("TOtherTable");
};

// Add appends in call order with no sorting, and returns the stored element.
TEST_F(TTableRegistryTest, AddAppendsInRegistrationOrderAndReturnsTheDescriptor) {
  TNuvraTableDescriptor& first = FTables.Add(&FFirst, FBase, "A1", "First", {ntoArchiving});
  TNuvraTableDescriptor& second = FTables.Add(&FSecond, FOther, "A", "Second");
  ASSERT_EQ(FTables.Count(), 2);
  EXPECT_EQ(&FTables.Items(0), &first);
  EXPECT_EQ(&FTables.Items(1), &second);
  EXPECT_EQ(&first.TableClass(), &FBase);
  EXPECT_EQ(first.CharName(), "A1");
  EXPECT_EQ(first.TableName(), "First");
  EXPECT_EQ(first.Options(), TNuvraTableOptions{ntoArchiving});
  // Omitting the options argument gives an empty option set.
  EXPECT_TRUE(second.Options().IsEmpty());
  // Items past the last index throws rather than returning anything.
  EXPECT_THROW(FTables.Items(2), std::out_of_range);
}

// With no descriptor yet for the variable, Replace returns nullptr and records the class as
// pending. The later Add then uses FNew in place of the FBase it was given.
TEST_F(TTableRegistryTest, ReplaceBeforeAddMakesAddUseTheReplacement) {
  EXPECT_EQ(FTables.Replace(&FFirst, FNew), nullptr);
  EXPECT_EQ(FTables.Count(), 0);
  EXPECT_EQ(FTables.PendingReplacementCount(), 1);
  const TNuvraTableDescriptor& added = FTables.Add(&FFirst, FBase, "A", "First");
  EXPECT_EQ(&added.TableClass(), &FNew);
  // Another table keeps its own class.
  EXPECT_EQ(&FTables.Add(&FSecond, FBase, "B", "Second").TableClass(), &FBase);
}

// While a replacement is pending, a second one for the same variable is ignored, so Add uses FNew
// and not FOther.
TEST_F(TTableRegistryTest, SecondReplaceBeforeAddHasNoEffect) {
  FTables.Replace(&FFirst, FNew);
  FTables.Replace(&FFirst, FOther);
  EXPECT_EQ(&FTables.Add(&FFirst, FBase, "A", "First").TableClass(), &FNew);
}

// Once the variable is registered, Replace changes the class of that descriptor in place and
// returns it. It can do so repeatedly and records nothing pending.
TEST_F(TTableRegistryTest, ReplaceAfterAddChangesTheDescriptorAndReturnsIt) {
  TNuvraTableDescriptor& added = FTables.Add(&FFirst, FBase, "A", "First");
  EXPECT_EQ(FTables.Replace(&FFirst, FNew), &added);
  EXPECT_EQ(&added.TableClass(), &FNew);
  EXPECT_EQ(FTables.Replace(&FFirst, FOther), &added);
  EXPECT_EQ(&added.TableClass(), &FOther);
  EXPECT_EQ(FTables.PendingReplacementCount(), 0);
  // Only the class changes; the name stays as registered.
  EXPECT_EQ(added.TableName(), "First");
}

// Find keys on the variable's address. FindByTableName needs the exact name, with no case folding
// and no prefix match.
TEST_F(TTableRegistryTest, LookupsReportAbsenceWithNothing) {
  const TNuvraTableDescriptor& added = FTables.Add(&FFirst, FBase, "A", "First");
  EXPECT_EQ(FTables.Find(&FFirst), &added);
  EXPECT_EQ(FTables.Find(&FSecond), nullptr);
  EXPECT_EQ(FTables.FindByTableName("First"), &added);
  EXPECT_EQ(FTables.FindByTableName("first"), nullptr);
  EXPECT_EQ(FTables.FindByTableName("FIRST"), nullptr);
  EXPECT_EQ(FTables.FindByTableName("Firs"), nullptr);
}

// DefineClass with an existing name returns the class already defined instead of making a second
// one. FindClass matches the exact name only.
TEST_F(TTableRegistryTest, ClassesAreDefinedOnceByExactName) {
  EXPECT_EQ(&FTables.DefineClass("TBaseTable"), &FBase);
  EXPECT_EQ(FTables.FindClass("TBaseTable"), &FBase);
  EXPECT_EQ(FTables.FindClass("tbasetable"), nullptr);
  EXPECT_EQ(FTables.FindClass("TMissingTable"), nullptr);
  EXPECT_EQ(FBase.ClassName(), "TBaseTable");
}

// A table class with fields of its own, standing for one a later unit implements.
class TNamedTestTable : public TStandardNuvraTable {
 public:
  using TStandardNuvraTable::TStandardNuvraTable;
};

// SetCreateFunc installs a factory that Create calls with the class, the descriptor and a database
// link pointer. Passing nullptr restores standard creation.
TEST_F(TTableRegistryTest, AnInstalledCreationReplacesTheStandardOneUntilItIsRemoved) {
  const TNuvraTableDescriptor& descriptor = FTables.Add(&FFirst, FBase, "A", "First", {ntoSmallDictionary});
  FBase.SetCreateFunc([](const TNuvraTableClass& AClass, const TNuvraTableDescriptor& ADescriptor,
                         TTableDataBaseLink*) {
    // The Own suffix makes the name show which path built the instance: First becomes FirstOwn
    // here, but stays First after the factory is removed.
    return std::make_unique<TNamedTestTable>(AClass, ADescriptor.TableName() + "Own", ADescriptor.Options());
  });
  const std::unique_ptr<TNuvraTable> own = descriptor.TableClass().Create(descriptor);
  EXPECT_NE(dynamic_cast<TNamedTestTable*>(own.get()), nullptr);
  EXPECT_EQ(own->TableName(), "FirstOwn");
  // The options reach the instance only because the factory passes the descriptor's options on.
  EXPECT_EQ(own->Options(), TNuvraTableOptions{ntoSmallDictionary});

  FBase.SetCreateFunc(nullptr);
  const std::unique_ptr<TNuvraTable> standard = descriptor.TableClass().Create(descriptor);
  EXPECT_EQ(dynamic_cast<TNamedTestTable*>(standard.get()), nullptr);
  EXPECT_EQ(standard->TableName(), "First");
}

// Neither registration nor Create fills the variable; the caller stores the instance through the
// address that TableVar gives.
TEST_F(TTableRegistryTest, ARegisteredVariableHoldsTheCreatedInstance) {
  const TNuvraTableDescriptor& descriptor = FTables.Add(&FFirst, FBase, "A", "First");
  const std::unique_ptr<TNuvraTable> table = descriptor.TableClass().Create(descriptor);
  *descriptor.TableVar() = table.get();
  EXPECT_EQ(FFirst, table.get());
  // Find through the variable's address now leads to a descriptor whose name matches the stored
  // instance's.
  EXPECT_EQ(FTables.Find(&FFirst)->TableName(), FFirst->TableName());
}

}  // namespace
}  // namespace nuvra
