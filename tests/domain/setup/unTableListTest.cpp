// The schema's tables as published (the data file TableRegistry.tsv): their sequence, the booking
// replacements, and instances created from the registered classes.
#include "unTableList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "GoldenData.h"
#include "unDomainTableVars.h"
#include "unModules.h"
#include "unNuvraField.h"
#include "unTableSchema.h"

namespace nuvra {
namespace {

using enum TNuvraTableOption;

// One row of TableRegistry.tsv: the table's name, its char name, the class it is registered with,
// and its options.
struct TTableRow {
  std::string TableName;
  std::string CharName;
  std::string ClassName;
  TNuvraTableOptions Options;
};

// at throws for an option name the map lacks, so an unknown name in the file fails the test.
TNuvraTableOption TableOptionByName(const std::string& AName) {
  static const std::map<std::string, TNuvraTableOption> options = {
      {"ntoAllowTune", ntoAllowTune},
      {"ntoUseMarksTable", ntoUseMarksTable},
      {"ntoUsePrevMarks", ntoUsePrevMarks},
      {"ntoArchiving", ntoArchiving},
      {"ntoRecordsOwning", ntoRecordsOwning},
      {"ntoAllowImport", ntoAllowImport},
      {"ntoAttachedFiles", ntoAttachedFiles},
      {"ntoNoDataBaseDependent", ntoNoDataBaseDependent},
      {"ntoNoCancel", ntoNoCancel},
      {"ntoAutoAppendByEditingTransactions", ntoAutoAppendByEditingTransactions},
      {"ntoUseInFacadeSearch", ntoUseInFacadeSearch},
      {"ntoShowFacadeSearchFilterButton", ntoShowFacadeSearchFilterButton},
      {"ntoSingleRecordTable", ntoSingleRecordTable},
      {"ntoSmallDictionary", ntoSmallDictionary},
      {"ntoForceTreeDotLines", ntoForceTreeDotLines},
      {"ntoForceAllowUniteSelectedRecords", ntoForceAllowUniteSelectedRecords},
      {"ntoEditByUniForm", ntoEditByUniForm},
      {"ntoDoNotEncrypt", ntoDoNotEncrypt},
      {"ntoLoadFirst", ntoLoadFirst},
  };
  return options.at(AName);
}

// Every table in registration sequence, with the class it is registered with, as the data file
// TableRegistry.tsv lists them.
const std::vector<TTableRow>& ExpectedTables() {
  // The file is read once, on the first call, and the same rows are returned after that.
  static const std::vector<TTableRow> rows = [] {
    std::vector<TTableRow> result;
    for (const test::TGoldenRow& row : test::ReadGoldenRows("TableRegistry.tsv")) {
      TNuvraTableOptions options;
      for (const std::string& name : test::SplitWords(row.at("Options"))) options.Include(TableOptionByName(name));
      // The class is taken as the file lists it; the booking replacements are applied only when
      // comparing, in ExpectedClassName.
      result.push_back({row.at("TableName"), row.at("CharName"), row.at("Class"), options});
    }
    return result;
  }();
  return rows;
}

// The table variables in registration sequence.
const std::vector<PNuvraTable>& ExpectedTableVars() {
  // The addresses of the global table variables, index for index with the file's rows; the first
  // test asserts all 81 of them.
  static const std::vector<PNuvraTable> vars = {
      &PartnersTable,
      &ServicesTable,
      &ServiceRulesTable,
      &DepotInstsTable,
      &ClientsTable,
      &BSOTable,
      &SalaryTable,
      &PartnerCalcsTable,
      &CPOSDevicesTable,
      &CPOSChecksTable,
      &CashRegisterDevicesTable,
      &CashRegisterReceiptsTable,
      &LoyaltyCardTypesTable,
      &LoyaltyCardChargersTable,
      &LoyaltyCardsTable,
      &MultiCurrencyTypesTable,
      &MultiCurrencyRatesTable,
      &CashboxDeletionTypesTable,
      &CashboxSubtypesTable,
      &CashboxTable,
      &BudgetTable,
      &ItemExpensesTable,
      &ExpenseTypesTable,
      &ExpenseRulesTable,
      &ExpensesTable,
      &AdvertisingCampaignsTable,
      &AdvCampExpensesTable,
      &PromoutersTable,
      &PromoCodeTemplatesTable,
      &PromoCodeRulesTable,
      &PromoCodesTable,
      &OnlineClientsTable,
      &ConfirmCodesTable,
      &WebBookingTable,
      &InternetItemsTable,
      &InternetServicesTable,
      &CleanersTable,
      &CleaningTypesTable,
      &CleaningZonesTable,
      &CleaningAutomationTable,
      &CleaningTable,
      &OwnCompaniesTable,
      &BuildingsTable,
      &RoomTypesTable,
      &RoomsTable,
      &PricesTable,
      &OrdersTable,
      &OrderLivingTable,
      &OrderServicesTable,
      &OrderPromoCodesTable,
      &AgreementsTable,
      &InvoicesTable,
      &InvoiceItemsTable,
      &TaskTemplatesTable,
      &TaskRulesTable,
      &TasksTable,
      &PersonsTable,
      &EmployeeWorkScheduleTable,
      &SalaryTaxTable,
      &SalaryShiftTaxTable,
      &UsersTable,
      &LogTable,
      &GeneralValuesTable,
      &GenTable,
      &DaysTable,
      &FileServerFilesTable,
      &MoiZvonkiSMSTemplatesTable,
      &MoiZvonkiSMSRulesTable,
      &MoiZvonkiSMSTasksTable,
      &MoiZvonkiSMSRecipientsTable,
      &EmailTemplatesTable,
      &EmailRulesTable,
      &EmailAccountsTable,
      &EmailSentTable,
      &EmailRecipientsTable,
      &MoiZvonkiCallListTable,
      &WebHookRulesTable,
      &WebHooksTable,
      &ActsTable,
      &SalaryDetailsTable,
      &PartnerCalcsDetailsTable,
  };
  return vars;
}

// The classes the booking unit puts in place of registered ones, by table name.
const std::map<std::string, std::string>& BookingReplacements() {
  // Seven replacements in all, matching the seven classes named with "TBooking" that the
  // replacement test counts.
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

// The booking class if the table is listed among the replacements, otherwise the class from the
// file.
std::string ExpectedClassName(const TTableRow& ARow) {
  const auto replacement = BookingReplacements().find(ARow.TableName);
  return replacement == BookingReplacements().end() ? ARow.ClassName : replacement->second;
}

TEST(TableDescriptorsTest, RegistryHoldsEveryTableInRegistrationSequence) {
  const TNuvraTableDescriptors& tables = TableDescriptors();
  const std::vector<TTableRow>& expected = ExpectedTables();
  // The registry, the file and the variable list must all hold 81 tables before they are compared
  // index by index.
  ASSERT_EQ(tables.Count(), 81);
  ASSERT_EQ(expected.size(), 81u);
  ASSERT_EQ(ExpectedTableVars().size(), 81u);
  for (int index = 0; index < tables.Count(); ++index) {
    const TTableRow& row = expected[static_cast<std::size_t>(index)];
    const TNuvraTableDescriptor& table = tables.Items(index);
    SCOPED_TRACE(row.TableName);
    EXPECT_EQ(table.TableName(), row.TableName);
    EXPECT_EQ(table.CharName(), row.CharName);
    EXPECT_EQ(table.TableClass().ClassName(), ExpectedClassName(row));
    EXPECT_EQ(table.Options(), row.Options);
    // The descriptor keeps the address of the global variable, not the table it points to.
    EXPECT_EQ(table.TableVar(), ExpectedTableVars()[static_cast<std::size_t>(index)]);
  }
}

TEST(TableDescriptorsTest, EveryTableIsFoundByItsVariableAndItsName) {
  const TNuvraTableDescriptors& tables = TableDescriptors();
  for (int index = 0; index < tables.Count(); ++index) {
    const TNuvraTableDescriptor& table = tables.Items(index);
    EXPECT_EQ(tables.Find(table.TableVar()), &table) << table.TableName();
    EXPECT_EQ(tables.FindByTableName(table.TableName()), &table) << table.TableName();
  }
  // Lookups by name match only registered names exactly. ClientGroups is a marks table outside the
  // sequence, so FindByTableName does not find it. An empty name and a null variable both give
  // null.
  EXPECT_EQ(tables.FindByTableName("orders"), nullptr);
  EXPECT_EQ(tables.FindByTableName("ClientGroups"), nullptr);
  EXPECT_EQ(tables.FindByTableName(""), nullptr);
  EXPECT_EQ(tables.Find(nullptr), nullptr);
}

// Marks tables are found through the table they mark, with FindMarksOf. They are not among the 81
// in the sequence, and all three share one class and one set of options.
TEST(TableDescriptorsTest, MarksOfClientsPartnersAndMailAccountsAreTablesApartFromTheSequence) {
  const TNuvraTableDescriptors& tables = TableDescriptors();
  struct TCase {
    std::string Marked, TableName, CharName;
    PNuvraTable Var;
  };
  for (const TCase& c : {TCase{"Clients", "ClientGroups", "C1", &ClientGroupsTable},
                         TCase{"Partners", "PartnerGroups", "N1", &PartnerGroupsTable},
                         TCase{"EmailAccounts", "EmailAccountGroups", "E0", &EmailAccountGroupsTable}}) {
    SCOPED_TRACE(c.Marked);
    const TNuvraTableDescriptor* marks = tables.FindMarksOf(c.Marked);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->TableName(), c.TableName);
    EXPECT_EQ(marks->CharName(), c.CharName);
    EXPECT_EQ(marks->TableVar(), c.Var);
    EXPECT_EQ(marks->TableClass().ClassName(), "TMarksTable");
    EXPECT_EQ(marks->Options(), (TNuvraTableOptions{ntoAllowImport, ntoSmallDictionary}));
  }
  // Exactly three marks tables exist; Orders has none.
  EXPECT_EQ(tables.MarksTableCount(), 3);
  EXPECT_EQ(tables.FindMarksOf("Orders"), nullptr);
}

// All 81 names and all 81 variables differ, while "M8", "E" and "G" each name more than one table.
TEST(TableDescriptorsTest, NamesAndVariablesAreUniqueWhileCharNamesMayRepeat) {
  const TNuvraTableDescriptors& tables = TableDescriptors();
  std::set<std::string> names;
  std::set<PNuvraTable> vars;
  std::map<std::string, int> charNames;
  for (int index = 0; index < tables.Count(); ++index) {
    names.insert(tables.Items(index).TableName());
    vars.insert(tables.Items(index).TableVar());
    ++charNames[tables.Items(index).CharName()];
  }
  EXPECT_EQ(names.size(), 81u);
  EXPECT_EQ(vars.size(), 81u);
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
  // The registry reports two replacements as still pending.
  EXPECT_EQ(tables.PendingReplacementCount(), 2);
}

TEST(TableDescriptorsTest, ProcessWideRegistryIsOneObjectAndCreatesNoTable) {
  EXPECT_EQ(&TableDescriptors(), &TableDescriptors());
  const TNuvraTableDescriptors& tables = TableDescriptors();
  // Every table variable is still null, so building the registry creates no table.
  for (int index = 0; index < tables.Count(); ++index)
    EXPECT_EQ(*tables.Items(index).TableVar(), nullptr) << tables.Items(index).TableName();
}

TEST(TableDescriptorsTest, EveryModuleCheckTableIsRegistered) {
  const TModuleDescriptors& modules = ModuleDescriptors();
  for (int index = 0; index < modules.Count(); ++index) {
    // A null variable means the module has no check table, so it is skipped.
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
    // Create returns an owning pointer, and each table is freed at the end of its iteration.
    const std::unique_ptr<TNuvraTable> table = descriptor.TableClass().Create(descriptor);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ClassName(), descriptor.TableClass().ClassName());
    // Classes whose own tables are not implemented yet create standard tables.
    if (const auto* standard = dynamic_cast<const TStandardNuvraTable*>(table.get())) {
      EXPECT_EQ(&standard->TableClass(), &descriptor.TableClass());
    }
    EXPECT_EQ(table->TableName(), descriptor.TableName());
    EXPECT_EQ(table->Options(), descriptor.Options());
    ASSERT_NE(table->ID(), nullptr);
    // The first field is the one found by the name "ID".
    EXPECT_EQ(table->Fields(0), table->FindField("ID"));
  }
}

}  // namespace
}  // namespace nuvra
