// The promo-code tables as the front end sees them: every stored field with its kind, caption and macro, the
// choices of the enumerations, what needs which module, and the captions and access items of the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoCodesAccount.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unOrdersTable.h"
#include "unPromoutersTable.h"

namespace nuvra {
namespace {

// One expected stored field: the name FindField looks up, the kind FieldType must return, the
// caption, and the macro, where an empty Macro expects a field without one.
struct TFieldCase {
  std::string Field;
  std::string Kind;
  std::string Caption;
  std::string Macro;
};

// The discount group, in the order both tables carry it.
const std::vector<TFieldCase> cPromoGroup = {
    {"PriceArea", "Enum", "Область действия", "PRICEAREA"},
    {"AcceptionFormula", "Formula", "Проверка применимости", "ACCEPTIONFORMULA"},
    {"DiscountPercent", "Percent", "Предоставляемая скидка в процентах", "DISCOUNTPERCENT"},
    {"DiscountFixed", "Currency", "Фиксированная предоставляемая скидка", "DISCOUNTFIXED"},
    {"DiscountFormula", "Formula", "Формула скидки", "DISCOUNTFORMULA"},
    {"MinOrderPricePercent", "Percent", "Минимальная стоимость в процентах после предоставления скидки", ""},
    {"MinOrderPrice", "Currency", "Минимальная фиксированная стоимость после предоставления скидки", ""},
    {"MaxUseCount", "Integer", "Максимальное число использований", "MAXUSECOUNT"},
};

// Checks the listed fields in turn and needs them in the table's own order, since IndexOfField
// must rise strictly from one case to the next, starting above -1; unlisted fields may sit in
// between. A field FindField can't find ends the whole call through ASSERT_NE, so the cases after
// it go unchecked.
void ExpectFields(TNuvraTable& ATable, const std::vector<TFieldCase>& AFields) {
  int previous = -1;
  for (const TFieldCase& c : AFields) {
    // Tags every failure with the table name and the field name joined by a dot.
    SCOPED_TRACE(ATable.TableName() + "." + c.Field);
    TNuvraField* field = ATable.FindField(c.Field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->FieldType(), c.Kind);
    EXPECT_EQ(field->Caption(), c.Caption);
    EXPECT_EQ(field->Macro(), c.Macro);
    // Strictly greater also rejects a field listed twice.
    EXPECT_GT(ATable.IndexOfField(field), previous) << "fields in creation order";
    previous = ATable.IndexOfField(field);
  }
}

// Builds the expected list as ABefore, then the eight fields of cPromoGroup, then AAfter; for the
// codes table that is 3 + 8 + 2 = 13 fields. ABefore is taken by value, so the caller's list stays
// as it was.
std::vector<TFieldCase> WithPromoGroup(std::vector<TFieldCase> ABefore, const std::vector<TFieldCase>& AAfter) {
  ABefore.insert(ABefore.end(), cPromoGroup.begin(), cPromoGroup.end());
  ABefore.insert(ABefore.end(), AAfter.begin(), AAfter.end());
  return ABefore;
}

// gtest builds a fresh fixture, and with it a fresh FAccount, for each test below.
class TPromoCodeTablesTest : public ::testing::Test {
 protected:
  test::TPromoCodesAccount FAccount;
};

// Codes put the validity dates and the name before the discount group and both owners after it;
// templates put the name pattern before it and the two limits after it.
TEST_F(TPromoCodeTablesTest, TheCodesAndTemplatesCarryTheDiscountGroup) {
  ExpectFields(FAccount.Codes(), WithPromoGroup({{"ActualFrom", "Date", "Срок действия с", "ACTUALFROM"},
                                                 {"ActualTo", "Date", "Срок действия по", "ACTUALTO"},
                                                 {"Name", "String", "Наименование", "NAME"}},
                                                {{"OwnerClientID", "Ref", "Владелец клиент", ""},
                                                 {"OwnerPartnerID", "Ref", "Владелец партнер", ""}}));
  ExpectFields(FAccount.Templates(), WithPromoGroup({{"MacroName", "String", "Генерируемое наименование", ""}},
                                                    {{"LimitDate", "Date", "Срок действия до", ""},
                                                     {"LimitDays", "Integer", "Действие с момента создания", ""}}));
  // Rules carry no discount group, and Templates and TemplateNames share one caption.
  ExpectFields(FAccount.Rules(), {{"Templates", "Refs", "Шаблон", ""},
                                  {"TemplateNames", "String", "Шаблон", ""},
                                  {"CountMode", "Enum", "Генерируемое количество промокодов", ""}});
}

// Each case lists an enumeration's items by position, each with its ID and caption.
TEST_F(TPromoCodeTablesTest, EnumerationsOfferTheirChoices) {
  const struct {
    TNuvraTable* Table;
    std::string Field;
    std::vector<std::pair<int, std::string>> Items;
  } cases[] = {
      {PromoCodesTable, "PriceArea", {{0, "Вся стоимость заказа"}, {1, "Основная стоимость заказа"}}},
      {PromoCodeRulesTable, "CountMode", {{0, "Один"}, {4, "По числу указанных услуг или товаров"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Field);
    // dynamic_cast gives null both for a missing field and for one that is no enum field, so the
    // assert covers both.
    auto* field = dynamic_cast<TNuvraEnumField*>(c.Table->FindField(c.Field));
    ASSERT_NE(field, nullptr);
    // The count is asserted first so the loop never reads past c.Items; IDs need not be
    // consecutive, as CountMode holds only 0 and 4.
    ASSERT_EQ(field->Enum().Count(), static_cast<int>(c.Items.size()));
    for (int i = 0; i < field->Enum().Count(); ++i) {
      EXPECT_EQ(field->Enum().Items(i).ID(), c.Items[i].first);
      EXPECT_EQ(field->Enum().Items(i).Caption(), c.Items[i].second);
    }
  }
  auto* countMode = dynamic_cast<TNuvraEnumField*>(PromoCodeRulesTable->FindField("CountMode"));
  // Item 4 of CountMode is inactive with module 33 alone and active once module 1073741824 is
  // enabled as well.
  EXPECT_FALSE(countMode->Enum().ItemByID(4)->ActiveForEnabledModules({33}));
  EXPECT_TRUE(countMode->Enum().ItemByID(4)->ActiveForEnabledModules({33, 1073741824}));
}

TEST_F(TPromoCodeTablesTest, TheTablesNeedModule33AndTheOwnersTheirOwn) {
  for (TNuvraTable* table : {PromoCodesTable, PromoCodeTemplatesTable, PromoCodeRulesTable, OrderPromoCodesTable}) {
    SCOPED_TRACE(table->TableName());
    // Each table is first switched off with an empty module set, so Active after {33} shows the
    // effect of this very call; the access item is not checked for OrderPromoCodesTable.
    table->UpdateActiveByModules({});
    EXPECT_FALSE(table->Active());
    table->UpdateActiveByModules({33});
    EXPECT_TRUE(table->Active());
    if (table != OrderPromoCodesTable) EXPECT_EQ(table->TableUserAccessItemName(), "PromoCodes");
  }
  const struct {
    std::string Field;
    int Module;
  } owners[] = {{"OwnerClientID", 16777216}, {"OwnerPartnerID", 32}};
  for (const auto& c : owners) {
    SCOPED_TRACE(c.Field);
    // Reset to {33} alone in every round so the previous owner's module no longer counts.
    PromoCodesTable->UpdateActiveByModules({33});
    EXPECT_FALSE(PromoCodesTable->FindField(c.Field)->Active());
    PromoCodesTable->UpdateActiveByModules({33, c.Module});
    EXPECT_TRUE(PromoCodesTable->FindField(c.Field)->Active());
  }
}

TEST_F(TPromoCodeTablesTest, TheBookingUnitsClassesStandInForTheTables) {
  // The global table pointers hold objects of the booking classes, told apart by their ClassName
  // strings.
  EXPECT_EQ(PromoCodesTable->ClassName(), "TBookingPromoCodesTable");
  EXPECT_EQ(PromoCodeTemplatesTable->ClassName(), "TBookingPromoCodeTemplatesTable");
  EXPECT_EQ(PromoCodeRulesTable->ClassName(), "TBookingPromoCodeRulesTable");
  EXPECT_EQ(PromoutersTable->ClassName(), "TBookingPromoutersTable");
  EXPECT_EQ(PromoCodesTable->TableCaption(), "Промокоды");
  EXPECT_EQ(PromoCodeTemplatesTable->TableCaption(), "Шаблоны промокодов");
  EXPECT_EQ(PromoCodeRulesTable->TableCaption(), "Правила генерации промокодов");
  // The agents table goes through the same helper, so its six fields must also come in this order.
  ExpectFields(*PromoutersTable,
               {{"AdvertisingCampaignID", "Ref", "Рекламная кампания", "ADVERTISIGNCAMPAIGN"},
                {"OrdersPriceNumber", "Enum", "Прайс", ""},
                {"OrdersDiscount", "Prices", "Скидка клиентам от основной стоимости заказов", ""},
                {"SalaryOnSale", "Boolean", "Получение агентского вознаграждения в момент оформления заказа", ""},
                {"SalaryPercent", "Prices", "Процент от основной стоимости заказа", ""},
                {"SalaryFixed", "Prices", "Фиксированная оплата", ""}});
}

TEST_F(TPromoCodeTablesTest, AnAgentsPriceListsAreThoseOfTheOrders) {
  auto& agents = dynamic_cast<TPromoutersTable&>(*PromoutersTable);
  // The equality below is expected only once UpdateByGeneralValues has run on the agents table.
  agents.UpdateByGeneralValues();
  const TEnum& ordersLists = FAccount.Orders().PriceNumber()->Enum();
  const TEnum& agentLists = agents.OrdersPriceNumber()->Enum();
  // Keeps the loop from passing with nothing compared when both lists are empty.
  ASSERT_GT(ordersLists.Count(), 0);
  ASSERT_EQ(agentLists.Count(), ordersLists.Count());
  for (int i = 0; i < agentLists.Count(); ++i) {
    EXPECT_EQ(agentLists.Items(i).ID(), ordersLists.Items(i).ID());
    EXPECT_EQ(agentLists.Items(i).Caption(), ordersLists.Items(i).Caption());
  }
}

}  // namespace
}  // namespace nuvra
