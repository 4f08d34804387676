// The booking settings record's fields and the confirmation group: stored names, modules and enumerations,
// the prepayment rule, what the widget page is told to show, the payment-service settings it gets (the
// RoboKassa signatures instead of the password, the other secrets only for a trusted query).

#include "unWebConfirmationFields.h"

#include <gtest/gtest.h>
#include <openssl/md5.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "cuKnot.h"
#include "unEnum.h"
#include "unModuleCodes.h"
#include "unNuvraDataBase.h"
#include "unNuvraTableGuards.h"
#include "unTableVars.h"
#include "unWebBookingTable.h"

namespace nuvra::test {
namespace {

using TValues = std::vector<std::pair<std::string, TVariant>>;

// Opens a database in a temporary folder with the online payments module enabled, and sets the
// currency suffix that the money texts below end with.
class TWebConfirmationFieldsTest : public ::testing::Test {
 protected:
  TWebConfirmationFieldsTest() : FDataBase(FFolder.Path().string() + "/") {
    FSession.SetCurrencyString("руб.");
    FDataBase.SetEnabledModules({1, cWebPaymentsModule});
    // The settings table holds one record. Making it current lets the field reads and Edit below
    // act on it.
    Settings().SetCurrentRecordIndex(0);
  }

  TWebBookingTable& Settings() { return dynamic_cast<TWebBookingTable&>(*WebBookingTable); }
  TWebConfirmationFields& Confirmation() { return *Settings().Confirmation(); }

  // Stores AValues in the settings record; the other fields stay empty.
  void Set(const TValues& AValues) {
    // Only the named fields are changed. Each name must be a field of the settings table, since
    // FindField's result is used directly.
    const TNuvraTableUpdateGuard update(Settings(), false);
    Settings().Edit();
    for (const auto& [name, value] : AValues) Settings().FindField(name)->SetAsVariant(value);
    Settings().Post();
  }

  // Names come back in the order they were written to the knot. The tests compare them as ordered
  // vectors, so the writing order is part of what is checked.
  std::vector<std::string> ParamNames(const TKnot& AKnot) {
    std::vector<std::string> names;
    AKnot.GetParamNames(names);
    return names;
  }

  TApplicationSession FSession;
  TLogCapture FLog;
  TTempFolder FFolder;
  TNuvraDataBase FDataBase;
};

// The digest computed here on the exact text, apart from the code under test.
std::string Md5Of(const std::string& AText) {
  // MD5 gives a 16-byte digest, which becomes 32 uppercase hex characters. Each byte goes through
  // a 3-char buffer: two digits plus the terminator.
  std::array<unsigned char, MD5_DIGEST_LENGTH> digest{};
  MD5(reinterpret_cast<const unsigned char*>(AText.data()), AText.size(), digest.data());
  std::string hex;
  for (unsigned char byte : digest) {
    std::array<char, 3> two{};
    std::snprintf(two.data(), two.size(), "%02X", byte);
    hex += two.data();
  }
  return hex;
}

// Money texts use a point as the decimal separator, as in "10.10" and "0.0495".
TCurrency Money(const char* AText) { return StrToCurrency(AText); }

TEST_F(TWebConfirmationFieldsTest, TheSettingsRecordStoresEveryFieldInOrder) {
  std::vector<std::string> stored;
  for (int i = 0; i < Settings().DataFieldCount(); ++i)
    if (!Settings().DataFields(i)->HasOption(TNuvraFieldOption::foNoStore))
      stored.push_back(Settings().DataFields(i)->FieldName());
  const std::vector<std::string> expected = {"ID",
                                             "MaxBookingDays",
                                             "DenyBefore",
                                             "DenyAfter",
                                             "InitialQuery",
                                             "TextAboveItems",
                                             "TextBelowItems",
                                             "ServicesText",
                                             "NotesText",
                                             "ViewOrderText",
                                             "ViewServicesText",
                                             "ViewNotesText",
                                             "ViewPriceText",
                                             "ViewShowLivingPrice",
                                             "CurrSuffix",
                                             "AuthMode",
                                             "CustomerName",
                                             "CustomerPhone",
                                             "CustomerEmail",
                                             "ConfirmMode",
                                             "NeedPayDays",
                                             "PaymentService",
                                             "YandexKassaShopId",
                                             "YandexKassaScid",
                                             "YandexKassaAPIShopId",
                                             "YandexKassaAPIKey",
                                             "RoboKassaLogin",
                                             "RoboKassaPassword",
                                             "LifePayKey",
                                             "Best2PayKey",
                                             "SberbankApiUri",
                                             "SberbankUserName",
                                             "SberbankPassword",
                                             "CustomPage",
                                             "BackToShopLink",
                                             "SuccessPayLink",
                                             "FailPayLink",
                                             "CurrMul",
                                             "PrepayPercent",
                                             "PrepayMin",
                                             "PrepayMax",
                                             "PaymentTestMode",
                                             "ConfirmationPaymentText",
                                             "ConfirmationConfirmText",
                                             "ReadyText",
                                             "Styles",
                                             "Script"};
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(Settings().RecordCount(), 1);
}

TEST_F(TWebConfirmationFieldsTest, PaymentFieldsNeedTheOnlinePaymentsModuleExceptTheCurrencyFactor) {
  const std::vector<std::string> paymentFields = {"ConfirmMode",       "NeedPayDays",       "PaymentService",
                                                  "YandexKassaAPIKey", "RoboKassaPassword", "SberbankPassword",
                                                  "FailPayLink",       "PrepayPercent",     "PrepayMin",
                                                  "PrepayMax",         "PaymentTestMode",   "ConfirmationPaymentText"};
  const std::vector<std::string> bookingFields = {"CurrMul", "MaxBookingDays", "ConfirmationConfirmText", "Script"};
  for (const auto& [modules, paymentsActive] :
       {std::pair{TModuleCodes{1}, false}, std::pair{TModuleCodes{1, cWebPaymentsModule}, true}}) {
    // Changing the enabled modules on the open database flips Active at once. CurrMul stays active
    // without the payments module, like the other booking fields.
    FDataBase.SetEnabledModules(modules);
    for (const std::string& name : paymentFields)
      EXPECT_EQ(Settings().FindField(name)->Active(), paymentsActive) << name;
    for (const std::string& name : bookingFields) EXPECT_TRUE(Settings().FindField(name)->Active()) << name;
  }
}

std::vector<std::pair<int, std::string>> EnumItems(TNuvraField* AField) {
  // Throws std::bad_cast for a field that is not an enumeration field. The items come back as (ID,
  // caption) pairs in the enumeration's own order.
  const TEnum& items = dynamic_cast<TNuvraEnumField&>(*AField).Enum();
  std::vector<std::pair<int, std::string>> result;
  for (int i = 0; i < items.Count(); ++i) result.emplace_back(items.Items(i).ID(), items.Items(i).Caption());
  return result;
}

TEST_F(TWebConfirmationFieldsTest, EnumerationsKeepTheirOrder) {
  using TItems = std::vector<std::pair<int, std::string>>;
  // The order runs against the IDs, 2, 1, 0, so the test also pins that the items are not sorted
  // by ID.
  const TItems customerInput = {
      {2, "Не показывать"}, {1, "Показывать, не обязательное"}, {0, "Показывать, обязательное"}};
  for (const char* name : {"CustomerName", "CustomerPhone", "CustomerEmail"})
    EXPECT_EQ(EnumItems(Settings().FindField(name)), customerInput) << name;
  EXPECT_EQ(EnumItems(Settings().FindField("ConfirmMode")),
            (TItems{{0, "Оплата"},
                    {1, "На выбор посетителя: оплата или подтверждение без оплаты"},
                    {2, "Подтверждение без оплаты"}}));
  EXPECT_EQ(EnumItems(Settings().FindField("AuthMode")),
            (TItems{{0, "Требуется регистрация"}, {1, "Заказ без регистрации"}}));
}

struct TPrePriceCase {
  const char* Name;
  std::optional<int> Percent;
  // Min and Max go through Money when set. A missing Percent leaves PrepayPercent unstored.
  const char* Min;  // nullptr: not set
  const char* Max;
  const char* Price;
  const char* Expected;
  friend void PrintTo(const TPrePriceCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class TCalcPrePriceTest : public TWebConfirmationFieldsTest, public ::testing::WithParamInterface<TPrePriceCase> {};

TEST_P(TCalcPrePriceTest, BoundsThePercentOfThePrice) {
  const TPrePriceCase& c = GetParam();
  TValues values;
  if (c.Percent) values.emplace_back("PrepayPercent", TVariant(*c.Percent));
  if (c.Min != nullptr) values.emplace_back("PrepayMin", TVariant(Money(c.Min)));
  if (c.Max != nullptr) values.emplace_back("PrepayMax", TVariant(Money(c.Max)));
  // Only the given settings are written, and each test starts from a fresh database, so the
  // unlisted ones are empty.
  Set(values);
  EXPECT_EQ(Confirmation().CalcPrePrice(Money(c.Price)), Money(c.Expected));
}

// Traced examples: 30% of 10000 gives 3000, which a maximum of 2000 caps at 2000. 10% gives 1000,
// which a minimum of 1500 raises. With both bounds set, 30% gives 3000, the minimum lifts it to
// 5000 and the maximum brings it back to 4000. 15% of 10.10 is 1.515, which rounds to 1.52. 10% of
// 0.0495 is 0.00495, and a single rounding to cents gives 0, where rounding first to 0.005 would
// give 0.01. A minimum with no percent yields the whole price.
const TPrePriceCase cPrePriceCases[] = {
    {"NothingSet", std::nullopt, nullptr, nullptr, "10000", "0"},
    {"Percent", 30, nullptr, nullptr, "10000", "3000"},
    {"PercentAndMaximum", 30, nullptr, "2000", "10000", "2000"},
    {"MinimumOnlyRaisesTheWholePrice", std::nullopt, "500", nullptr, "10000", "10000"},
    {"MinimumAbovePercent", 10, "1500", nullptr, "10000", "1500"},
    {"MaximumWinsOverMinimum", 30, "5000", "4000", "10000", "4000"},
    {"PercentRoundsHalfAwayFromZero", 15, nullptr, nullptr, "10.10", "1.52"},
    {"PercentRoundsOnceFromTheExactValue", 10, nullptr, nullptr, "0.0495", "0"},
    {"MaximumOnly", std::nullopt, nullptr, "2000", "10000", "2000"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TCalcPrePriceTest, ::testing::ValuesIn(cPrePriceCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TWebConfirmationFieldsTest, CalcPrePriceLogsItsInputsAndResult) {
  Set({{"PrepayPercent", TVariant(30)}});
  Confirmation().CalcPrePrice(Money("10000"));
  // The log amounts use non-breaking spaces as thousands separators plus the currency suffix.
  // After "30%" come two spaces, and the text is matched exactly.
  EXPECT_NE(FLog.Text().find("CalcPrePrice.Begin 10\u00A0000\u00A0руб. 30%  "), std::string::npos) << FLog.Text();
  EXPECT_NE(FLog.Text().find("CalcPrePrice.End 3\u00A0000\u00A0руб."), std::string::npos) << FLog.Text();
}

// The expected flags and amounts for one combination of settings, enabled modules, confirm mode
// and the three money amounts.
struct TShowCase {
  const char* Name;
  TValues Settings;
  TModuleCodes Modules;
  int ConfirmMode;
  const char* PrePrice;
  const char* Price;
  const char* Received;
  bool ShowPrePay;
  bool ShowPay;
  bool ShowConfirm;
  const char* MoneyToPrePay;
  const char* MoneyToPay;
  friend void PrintTo(const TShowCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class TSaveValuesTest : public TWebConfirmationFieldsTest, public ::testing::WithParamInterface<TShowCase> {};

TEST_P(TSaveValuesTest, TellsThePageWhatToShow) {
  const TShowCase& c = GetParam();
  Set(c.Settings);
  FDataBase.SetEnabledModules(c.Modules);
  TKnot knot;
  // Secrets are left out here, since only the flags and amounts are checked.
  Confirmation().SaveValuesToKnot(knot, c.ConfirmMode, Money(c.PrePrice), Money(c.Price), Money(c.Received),
                                  TPaymentSecrets::psLeaveOut);
  // The default passed to ReadBool is the opposite of the expected value, so a flag missing from
  // the knot fails instead of matching by default.
  EXPECT_EQ(knot.ReadBool("ShowPrePay", !c.ShowPrePay), c.ShowPrePay);
  EXPECT_EQ(knot.ReadBool("ShowPay", !c.ShowPay), c.ShowPay);
  EXPECT_EQ(knot.ReadBool("ShowConfirm", !c.ShowConfirm), c.ShowConfirm);
  EXPECT_EQ(knot.ReadStr("MoneyToPrePay"), c.MoneyToPrePay);
  EXPECT_EQ(knot.ReadStr("MoneyToPay"), c.MoneyToPay);
  // The plain and "Value" keys carry the same text.
  EXPECT_EQ(knot.ReadStr("MoneyToPrePayValue"), c.MoneyToPrePay);
  EXPECT_EQ(knot.ReadStr("MoneyToPayValue"), c.MoneyToPay);
}

const TModuleCodes cWithPayments = {1, cWebPaymentsModule};
// Traced cases: receiving 4000 leaves 10000 - 4000 = 6000 to pay and a prepayment of 0, with
// ShowPrePay off. A test mode asks for 1 for both amounts and hides the prepayment. Confirm mode 2
// shows only the confirmation, and mode 1 shows all three. Nothing to pay shows the confirmation
// even in mode 0. Without the payments module nothing is shown, but the amounts are still written.
// A factor of 0.5 turns 3000 and 10001 into 1500 and 5000.5.
const TShowCase cShowCases[] = {
    {"PayOrPrePay", {}, cWithPayments, 0, "3000", "10000", "0", true, true, false, "3000", "10000"},
    {"TestModePaysOneUnit",
     {{"PaymentTestMode", TVariant(true)}},
     cWithPayments,
     0,
     "3000",
     "10000",
     "0",
     false,
     true,
     false,
     "1",
     "1"},
    {"ConfirmWithoutPayment", {}, cWithPayments, 2, "3000", "10000", "0", false, false, true, "3000", "10000"},
    {"VisitorsChoice", {}, cWithPayments, 1, "3000", "10000", "0", true, true, true, "3000", "10000"},
    {"NothingToPayIsConfirmed", {}, cWithPayments, 0, "0", "0", "0", false, false, true, "0", "0"},
    {"ReceivedIsTakenOff", {}, cWithPayments, 0, "3000", "10000", "4000", false, true, false, "0", "6000"},
    {"WithoutThePaymentsModule", {}, {1}, 0, "3000", "10000", "0", false, false, false, "3000", "10000"},
    {"CurrencyFactor",
     {{"CurrMul", TVariant(0.5)}},
     cWithPayments,
     0,
     "3000",
     "10001",
     "0",
     true,
     true,
     false,
     "1500",
     "5000.5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TSaveValuesTest, ::testing::ValuesIn(cShowCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TWebConfirmationFieldsTest, AmountsAreAlsoWrittenAsCurrencyTexts) {
  TKnot knot;
  Confirmation().SaveValuesToKnot(knot, 0, Money("1500.5"), Money("12345"), Money("0"), TPaymentSecrets::psLeaveOut);
  // The text form uses a comma decimal separator with two decimals, non-breaking thousands
  // separators and the currency suffix. A whole amount such as 12345 has no decimals.
  EXPECT_EQ(knot.ReadStr("MoneyToPrePayStr"), "1\u00A0500,50\u00A0руб.");
  EXPECT_EQ(knot.ReadStr("MoneyToPayStr"), "12\u00A0345\u00A0руб.");
}

TEST_F(TWebConfirmationFieldsTest, RoboKassaSignsTheAmountsWithoutGivingThePassword) {
  Set({{"PaymentService", TVariant("RoboKassa")},
       {"RoboKassaLogin", TVariant("demo-shop")},
       {"RoboKassaPassword", TVariant("Пароль1")}});
  TKnot knot;
  Confirmation().SavePaymentServiceToKnot(knot, Money("1500.5"), Money("1500"), TPaymentSecrets::psInclude);
  EXPECT_EQ(knot.ReadStr("RoboKassaLogin"), "demo-shop");
  // Each signature is the MD5 of "login:amount:password", with the amount written with a decimal
  // point and no trailing zeros (1500.5, 1500). Md5Of hashes the UTF-8 bytes of the Cyrillic
  // password.
  EXPECT_EQ(knot.ReadStr("RoboKassaPrePaySignature"), Md5Of("demo-shop:1500.5:Пароль1"));
  EXPECT_EQ(knot.ReadStr("RoboKassaSignature"), Md5Of("demo-shop:1500:Пароль1"));
  // The exact list of names shows the password itself is never written, even with psInclude.
  EXPECT_EQ(ParamNames(knot), (std::vector<std::string>{"PaymentService", "RoboKassaLogin", "RoboKassaPrePaySignature",
                                                        "RoboKassaSignature"}));
}

struct TServiceCase {
  const char* Name;
  const char* Service;
  TPaymentSecrets Secrets;
  // The settings the chosen service writes, in order, between PaymentService and SuccessPayLink.
  std::vector<std::string> Written;
  friend void PrintTo(const TServiceCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class TPaymentServiceTest : public TWebConfirmationFieldsTest, public ::testing::WithParamInterface<TServiceCase> {};

// Every setting is filled; only what the service needs, and the secrets only for a trusted query, go out.
TEST_P(TPaymentServiceTest, WritesTheServicesSettingsAndTheLinks) {
  const TServiceCase& c = GetParam();
  // Of the link fields only SuccessPayLink is filled. It is the only link expected in the output,
  // and it comes last.
  TValues values = {{"PaymentService", TVariant(c.Service)}, {"SuccessPayLink", TVariant("https://s")}};
  for (const char* name :
       {"YandexKassaShopId", "YandexKassaScid", "YandexKassaAPIShopId", "YandexKassaAPIKey", "LifePayKey",
        "Best2PayKey", "SberbankApiUri", "SberbankUserName", "SberbankPassword", "CustomPage"})
    values.emplace_back(name, TVariant(std::string(name) + "-value"));
  Set(values);
  TKnot knot;
  Confirmation().SavePaymentServiceToKnot(knot, Money("1"), Money("2"), c.Secrets);
  std::vector<std::string> expected = {"PaymentService"};
  expected.insert(expected.end(), c.Written.begin(), c.Written.end());
  expected.emplace_back("SuccessPayLink");
  EXPECT_EQ(ParamNames(knot), expected);
  // Each written setting carries its own stored text, "<name>-value".
  for (const std::string& name : c.Written) EXPECT_EQ(knot.ReadStr(name), name + "-value");
}

using enum TPaymentSecrets;
// YandexKassaAPIKey and SberbankPassword are dropped with psLeaveOut, while LifePayKey and
// Best2PayKey are written under psLeaveOut too. An unknown service writes none of its settings,
// and "sberbank" does not match "Sberbank", so the service name comparison is case-sensitive.
const TServiceCase cServiceCases[] = {
    {"YandexKassa", "YandexKassa", psInclude, {"YandexKassaShopId", "YandexKassaScid"}},
    {"YandexKassaAPITrusted", "YandexKassaAPI", psInclude, {"YandexKassaAPIShopId", "YandexKassaAPIKey"}},
    {"YandexKassaAPIUntrusted", "YandexKassaAPI", psLeaveOut, {"YandexKassaAPIShopId"}},
    {"SberbankTrusted", "Sberbank", psInclude, {"SberbankApiUri", "SberbankUserName", "SberbankPassword"}},
    {"SberbankUntrusted", "Sberbank", psLeaveOut, {"SberbankApiUri", "SberbankUserName"}},
    {"LifePay", "LifePay", psLeaveOut, {"LifePayKey"}},
    {"Best2Pay", "Best2Pay", psLeaveOut, {"Best2PayKey"}},
    {"Custom", "Custom", psLeaveOut, {"CustomPage"}},
    {"Unknown", "Other", psInclude, {}},
    {"CaseMatters", "sberbank", psInclude, {}},
};

// The name callback makes each case's Name part of the test name that gtest reports.
INSTANTIATE_TEST_SUITE_P(Cases, TPaymentServiceTest, ::testing::ValuesIn(cServiceCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
}  // namespace nuvra::test
