// The module registry: the product's modules as published, their order, and the registry's operations.

#include "unModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace nuvra {
namespace {

using enum TModuleOption;

// One registry entry as the test expects it to be published. Each field is checked against the
// descriptor accessor of the same meaning, and rows are matched to descriptors by Code only.
struct TModuleRow {
  TModuleCode Code;
  std::string Caption;
  std::string Link;
  // Zero in every row that has no owner. Otherwise the code of another module, for example 32 for
  // 33554432.
  TModuleCode Owner;
  TModuleCodes Needs;
  TModuleOptions Options;
  // Sorting key for the registry. Lower weights come first, and rows with equal weight keep the
  // order in which they appear below.
  int SortWeight;
  // Address of a table variable, compared as a pointer and not by content; nullptr where the
  // module has no check table. The table registry test requires every non-null entry here to be a
  // registered table variable.
  PNuvraTable CheckTable;
};

// Every module in registration sequence.
const std::vector<TModuleRow>& ExpectedModules() {
  // Built once on first call and then shared by reference. The rows are in registration sequence,
  // not in the registry's sorted order, so tests that check order must sort a copy themselves.
  static const std::vector<TModuleRow> rows = {
      {32, "Партнеры", "", 0, {}, {}, 750, &PartnersTable},
      {1073741824, "Услуги и товары", "services", 0, {}, {moRecommended}, 280, &ServicesTable},
      {24, "Склад", "depot", 1073741824, {1073741824}, {}, 290, &DepotInstsTable},
      {16777216, "Клиенты", "clients", 0, {}, {moRecommended}, 100, &ClientsTable},
      {8192, "Организации", "companypersons", 0, {}, {}, 104, nullptr},
      {22, "Иностранцы", "foreign", 0, {}, {}, 106, nullptr},
      {29, "Сканер документов, удостоверяющих личность", "passportscanner", 0, {}, {}, 1040, nullptr},
      {512, "БСО", "", 0, {}, {moDeprecatedModule}, 395, &BSOTable},
      {1048576, "Расчет зарплат", "salary", 0, {}, {}, 730, &SalaryTable},
      {33554432, "Расчеты с партнерами", "partnercalcs", 32, {32}, {}, 752, &PartnerCalcsTable},
      {513, "Терминалы эквайринга", "", 0, {}, {}, 390, &CPOSChecksTable},
      {17, "Кассовые аппараты", "cashregister", 0, {}, {}, 380, nullptr},
      {50, "Карты лояльности", "loyaltycards", 0, {16}, {}, 890, &LoyaltyCardsTable},
      {16, "Касса", "cashbox", 0, {}, {moRecommended}, 350, &CashboxTable},
      {18, "Сверка", "cashboxexam", 16, {16}, {}, 355, nullptr},
      {47, "Личные кассы клиентов", "clientbalance", 16777216, {16}, {}, 102, nullptr},
      {16385, "Импорт реестра платежей из банка", "", 16, {16}, {}, 370, nullptr},
      {15, "Бюджет", "budget", 16, {16}, {}, 360, &BudgetTable},
      {560, "Расходы", "", 0, {}, {}, 150, nullptr},
      {590, "Рекламные кампании", "", 0, {}, {}, 755, &AdvertisingCampaignsTable},
      {8388607, "Агенты", "promouters", 0, {}, {}, 760, &PromoutersTable},
      {33, "Промокоды", "promocodes", 0, {}, {}, 880, &PromoCodesTable},
      {1, "Бронирование на сайте", "webbooking", 0, {}, {}, 900, &InternetItemsTable},
      {6, "Прием платежей на сайте", "webbookingpay", 1, {1}, {}, 901, nullptr},
      {8, "Уборка", "", 0, {}, {}, 500, &CleaningTable},
      {40, "Множество собственных организаций", "owncompanies", 0, {}, {}, 470, &OwnCompaniesTable},
      {128, "Зоны", "", 0, {}, {}, 480, &BuildingsTable},
      {131072, "Заказы на услуги и товары", "", 1073741824, {1073741824}, {}, 290, nullptr},
      {32768, "Почасовые заказы", "", 0, {}, {}, 240, nullptr},
      {32770, "Помесячные заказы", "", 0, {}, {}, 242, nullptr},
      {28, "Залоги", "", 0, {}, {}, 250, nullptr},
      {32775, "Автоматическое продление заказов", "ordersprolong", 0, {}, {}, 970, nullptr},
      {16386, "Договоры", "", 0, {}, {}, 458, &AgreementsTable},
      {16384, "Счета", "invoices", 0, {}, {}, 460, &InvoicesTable},
      {630, "Задания", "tasks", 0, {}, {}, 50, &TasksTable},
      {640, "График работы персонала", "", 0, {}, {}, 725, &EmployeeWorkScheduleTable},
      {21, "Контроль сроков действия документов", "documentlimitswatch", 0, {}, {}, 1050, nullptr},
      {26, "Файлы на сервере", "fileserver", 0, {}, {moRecommended}, 1002, &FileServerFilesTable},
      {536870913, "Рассылка сообщений", "sms", 0, {}, {}, 800, &MoiZvonkiSMSTasksTable},
      {4096, "Рассылка E-mail", "email", 0, {}, {}, 850, &EmailSentTable},
      {41, "Сканер QR-кода", "", 0, {}, {}, 542, nullptr},
      {536870912, "Звонки", "phone", 0, {}, {}, 790, &MoiZvonkiCallListTable},
      {32778, "Нотификации WebHook", "webhooks", 0, {}, {}, 890, &WebHooksTable},
      {16387, "Акты", "", 0, {}, {}, 462, &ActsTable},
  };
  return rows;
}

// Looks each row up by code, so row order does not matter here. The count check first makes sure
// the registry holds no module beyond these rows.
TEST(ModuleDescriptorsTest, RegistryHoldsEveryModuleAsPublished) {
  const TModuleDescriptors& modules = ModuleDescriptors();
  // Must equal the number of rows below; a module added to the registry without a row here fails
  // this check.
  ASSERT_EQ(modules.Count(), 44);
  for (const TModuleRow& row : ExpectedModules()) {
    // Tags every failure inside the loop with the row's code, since the expectations themselves do
    // not name the module.
    SCOPED_TRACE(row.Code);
    const TModuleDescriptor* module = modules.ItemByCode(row.Code);
    // ASSERT ends the whole test on the first missing code, which keeps the following lines from
    // dereferencing a null descriptor.
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Caption(), row.Caption);
    EXPECT_EQ(module->Link(), row.Link);
    EXPECT_EQ(module->OwnerCode(), row.Owner);
    EXPECT_EQ(module->NeededModules(), row.Needs);
    EXPECT_EQ(module->Options(), row.Options);
    EXPECT_EQ(module->SortWeight(), row.SortWeight);
    EXPECT_EQ(module->CheckReallyUsedTable(), row.CheckTable);
    // Only non-emptiness is checked for descriptions; the exact text is compared for code 33
    // alone, further below.
    EXPECT_FALSE(module->Description().empty());
  }
}

// Rebuilds the expected order from the published rows. It is a stable sort by weight, so equal
// weights keep registration sequence, and the registry must match it position by position.
TEST(ModuleDescriptorsTest, RegistryIsOrderedByWeightThenRegistration) {
  std::vector<TModuleRow> expected = ExpectedModules();
  // stable_sort and not sort, because sort may swap ties. Code 24 and code 131072 both weigh 290,
  // and 24 must stay first because its row comes first.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const TModuleRow& A, const TModuleRow& B) { return A.SortWeight < B.SortWeight; });
  const TModuleDescriptors& modules = ModuleDescriptors();
  // Count returns int and size returns size_t, hence the cast.
  ASSERT_EQ(modules.Count(), static_cast<int>(expected.size()));
  for (int index = 0; index < modules.Count(); ++index)
    EXPECT_EQ(modules.Items(index).Code(), expected[static_cast<std::size_t>(index)].Code) << "at " << index;
  // The two ties of the registry: stock before service orders (290), loyalty cards before webhooks (890).
  EXPECT_EQ(modules.IndexOfModuleByCode(24) + 1, modules.IndexOfModuleByCode(131072));
  // 50 and 32778 both weigh 890, and 50 is registered earlier.
  EXPECT_EQ(modules.IndexOfModuleByCode(50) + 1, modules.IndexOfModuleByCode(32778));
  // 630 has the smallest weight, 50. Code 21 has the largest, 1050, just above 1040 for code 29.
  EXPECT_EQ(modules.Items(0).Code(), 630);
  EXPECT_EQ(modules.Items(modules.Count() - 1).Code(), 21);
}

TEST(ModuleDescriptorsTest, ProcessWideRegistryIsOneObject) {
  // ModuleDescriptors hands back the same object on every call, so the two addresses match.
  EXPECT_EQ(&ModuleDescriptors(), &ModuleDescriptors());
}

// The index round trip proves that codes are unique. A repeated code would make the lookup return
// the same index for two positions, so one of them would fail.
TEST(ModuleDescriptorsTest, CodesAreUniqueAndUnknownCodesHaveNoDescriptor) {
  const TModuleDescriptors& modules = ModuleDescriptors();
  for (int index = 0; index < modules.Count(); ++index)
    EXPECT_EQ(modules.IndexOfModuleByCode(modules.Items(index).Code()), index);
  // Codes that fields declare without a module of their own, and the neighbour of a single-bit code.
  for (TModuleCode code : {19, 1024, 8388608, 0, -1}) {
    // ItemByCode and IndexOfModuleByCode must agree on absence, giving nullptr and -1
    // respectively.
    EXPECT_EQ(modules.ItemByCode(code), nullptr) << code;
    EXPECT_EQ(modules.IndexOfModuleByCode(code), -1) << code;
  }
}

TEST(ModuleDescriptorsTest, PromoCodesDescriptionReadsAsPublished) {
  EXPECT_EQ(ModuleDescriptors().ItemByCode(33)->Description(),
            "Ведение списка промокодов, которые предоставляют скидки на заказы. Автоматическая генерация "
            "промокодов по заданным правилам.");
}

// Worked order: C and F weigh 100, A, B and D weigh 500, E weighs 900. That gives 3, 6, then 1, 2,
// 4, then 5. F is added last yet ends up second, so the order is maintained as each module is
// added.
TEST(ModuleDescriptorsTest, EqualWeightsKeepRegistrationOrderAndLighterLaterModulesGoFirst) {
  TModuleDescriptors modules;
  // Add's positional arguments are owner code, code, sort weight, image index, caption,
  // description and link.
  modules.Add(0, 1, 500, 0, "A", "", "");
  modules.Add(0, 2, 500, 0, "B", "", "");
  modules.Add(0, 3, 100, 0, "C", "", "");
  modules.Add(0, 4, 500, 0, "D", "", "");
  modules.Add(0, 5, 900, 0, "E", "", "");
  modules.Add(0, 6, 100, 0, "F", "", "");
  std::vector<TModuleCode> order;
  for (int index = 0; index < modules.Count(); ++index) order.push_back(modules.Items(index).Code());
  EXPECT_EQ(order, (std::vector<TModuleCode>{3, 6, 1, 2, 4, 5}));
}

// Add stores every argument and returns a reference to the element now held by the registry.
TEST(ModuleDescriptorsTest, AddKeepsEveryValueAndReturnsTheDescriptor) {
  TModuleDescriptors modules;
  int calls = 0;
  // The options are given here as moCustom then moRecommended and compared below in the other
  // order, so option sets compare without regard to order.
  TModuleDescriptor& added = modules.Add(7, 70, 10, 3, "Модуль", "Описание", "key", {moCustom, moRecommended},
                                         &OrdersTable, [&calls] { ++calls; return true; });
  // The returned reference is the registry's own element at index 0, not a separate object.
  EXPECT_EQ(&added, &modules.Items(0));
  EXPECT_EQ(added.OwnerCode(), 7);
  EXPECT_EQ(added.Code(), 70);
  EXPECT_EQ(added.SortWeight(), 10);
  EXPECT_EQ(added.ImageIndex(), 3);
  EXPECT_EQ(added.Caption(), "Модуль");
  EXPECT_EQ(added.Description(), "Описание");
  EXPECT_EQ(added.Link(), "key");
  EXPECT_EQ(added.Options(), (TModuleOptions{moRecommended, moCustom}));
  EXPECT_EQ(added.CheckReallyUsedTable(), &OrdersTable);
  ASSERT_TRUE(added.CheckReallyUsedProc());
  EXPECT_TRUE(added.CheckReallyUsedProc()());
  // The counter is 1 after the single explicit call, so Add did not invoke the procedure itself.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(added.NeededModules().empty());
  // Without the optional arguments the check procedure stays empty and tests false.
  EXPECT_FALSE(modules.Add(0, 71, 10, 0, "", "", "").CheckReallyUsedProc());
}

// NeedModule and NeedModules return the descriptor itself so calls can chain. Each call appends,
// so the list becomes 16, 32, 1, 16, 8 with the repeated 16 kept.
TEST(ModuleDescriptorsTest, NeededModulesChainInDeclarationOrderWithDuplicatesKept) {
  TModuleDescriptors modules;
  TModuleDescriptor& module = modules.Add(0, 1, 1, 0, "A", "", "");
  EXPECT_EQ(&module.NeedModule(16).NeedModules({32, 1, 16}).NeedModule(8), &module);
  EXPECT_EQ(module.NeededModules(), (TModuleCodes{16, 32, 1, 16, 8}));
  // An empty list appends nothing; it does not clear the earlier entries, hence size 5 afterwards.
  module.NeedModules({});
  EXPECT_EQ(module.NeededModules().size(), 5u);
}

// After sorting, 16777216 (weight 100) sits at 0, 16 at 1 and 17 at 2, because 16 and 17 tie at
// 350 and 16 was added first. The indexes below are positions after sorting.
TEST(ModuleDescriptorsTest, LookupsFindByIdentityCaptionAndCode) {
  TModuleDescriptors modules;
  modules.Add(0, 16, 350, 0, "Касса", "", "cashbox");
  const TModuleDescriptor& clients = modules.Add(0, 16777216, 100, 0, "Клиенты", "", "clients");
  modules.Add(0, 17, 350, 0, "Касса", "", "");
  EXPECT_EQ(modules.IndexOfModule(&clients), 0);
  EXPECT_EQ(modules.IndexOfModule(nullptr), -1);
  // IndexOfModule compares addresses, so a descriptor belonging to another registry is never found
  // here.
  EXPECT_EQ(modules.IndexOfModule(&ModuleDescriptors().Items(0)), -1);
  // The first of equal captions; letter case counts, Cyrillic included.
  EXPECT_EQ(modules.IndexOfModuleByCaption("Касса"), 1);
  // Only an exact match counts: no case folding, and no trimming of the trailing space in the test
  // just below.
  EXPECT_EQ(modules.IndexOfModuleByCaption("касса"), -1);
  EXPECT_EQ(modules.IndexOfModuleByCaption("КАССА"), -1);
  EXPECT_EQ(modules.IndexOfModuleByCaption("Касса "), -1);
  EXPECT_EQ(modules.IndexOfModuleByCaption(""), -1);
  EXPECT_EQ(modules.IndexOfModuleByCode(17), 2);
  EXPECT_EQ(modules.ItemByCode(16777216), &clients);
  EXPECT_EQ(modules.ItemByCode(18), nullptr);
  // In the process-wide registry, the caption and code lookups agree on the client module's
  // position.
  EXPECT_EQ(ModuleDescriptors().IndexOfModuleByCaption("Клиенты"), ModuleDescriptors().IndexOfModuleByCode(16777216));
}

// An empty registry reports absence through -1 and nullptr.
TEST(ModuleDescriptorsTest, EmptyRegistryFindsNothing) {
  const TModuleDescriptors modules;
  EXPECT_EQ(modules.Count(), 0);
  EXPECT_EQ(modules.IndexOfModuleByCaption("Касса"), -1);
  EXPECT_EQ(modules.ItemByCode(16), nullptr);
  // Items checks its index and throws std::out_of_range instead of reading past the end.
  EXPECT_THROW(modules.Items(0), std::out_of_range);
}

}  // namespace
}  // namespace nuvra
