// Promo codes: checking a typed code (each refusal with its text), a code's discount on an order's price step
// by step with its floors, the other orders that use a code, and the acceptance of an order.
#include "unPromoCodesTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../storage/NuvraTableFixture.h"
#include "PromoCodesAccount.h"
#include "cuDateTime.h"
#include "cuException.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {
namespace {

using test::AddRecord;
using test::Money;
using test::TFieldValues;

// Builds a date value for date fields and for comparing with them.
TVariant Date(int AYear, int AMonth, int ADay) { return TVariant::FromDateTime(EncodeDate(AYear, AMonth, ADay)); }

class TPromoCodesTest : public ::testing::Test {
 protected:
  TPromoCodesTable& Codes() { return FAccount.Codes(); }
  // Name comes first, then the caller's fields.
  void AddCode(const TID& AID, const std::string& AName, TFieldValues AValues = {}) {
    AValues.insert(AValues.begin(), {"Name", TVariant(AName)});
    AddRecord(Codes(), AID, AValues);
  }
  // The price is given as decimal text for Money; the state is osBooking unless given.
  void AddOrder(const TID& AID, std::string_view APrice, int AState = osBooking) {
    AddRecord(FAccount.Orders(), AID, {{"Price", TVariant(Money(APrice))}, {"State", TVariant(AState)}});
  }
  // Links an order to a code; the same pair may be linked more than once.
  void AddCodeRow(const TID& AID, const TID& AOrder, const TID& ACode) {
    AddRecord(*OrderPromoCodesTable, AID, {{"OrderID", TVariant(AOrder)}, {"PromoCodeID", TVariant(ACode)}});
  }
  // The message CheckPromoCode raises, or "ok <identifier>".
  std::string Check(std::string_view AName, const TPromoCodesGetUsingProc& AInternal = {},
                    const TPromoCodesGetUsingProc& AExternal = {}) {
    // An empty typed name yields an empty identifier, so the result is "ok " alone.
    try {
      return "ok " + Codes().CheckPromoCode(AName, AInternal, AExternal);
    } catch (const Exception& E) {
      return E.what();
    }
  }
  // ApplyCurrentToPrice works on the current code, so it is located first; it stays current for a
  // following Delete.
  TNullableCurrency Apply(const TID& ACode, const TID& AOrder, const TNullableCurrency& APrice) {
    EXPECT_TRUE(Codes().Locate(ACode));
    return Codes().ApplyCurrentToPrice(AOrder, APrice);
  }

  test::TPromoCodesAccount FAccount;
};

// --- CheckPromoCode ---------------------------------------------------------------------------------------------

TPromoCodesGetUsingProc Using(int ACount) {
  // Reports ACount uses for whatever code ID it is asked about.
  return [ACount](const TID&) { return ACount; };
}

struct TCheckCase {
  const char* Name;
  TFieldValues Values;  // of the code "SPRING"
  std::string Typed;
  TPromoCodesGetUsingProc Internal;
  TPromoCodesGetUsingProc External;
  std::string Expected;
};

TEST_F(TPromoCodesTest, CheckingATypedCodeGivesItsIdentifierOrTheGuestsMessage) {
  // Validity includes today: a code ending today passes, one starting after or ending before today
  // is refused, and an open end shows as nothing. An internal count of 1 passes and 2 is refused;
  // the external count is refused once it reaches MaxUseCount, 3 of 3 but not 2 of 3, and 0
  // refuses even with no callback. A Null MaxUseCount sets no limit.
  const std::vector<TCheckCase> cases = {
      {"empty name", {}, "", {}, {}, "ok "},
      {"actual code", {}, "SPRING", {}, {}, "ok P1"},
      {"unknown code", {}, "AUTUMN", {}, {}, "Промокод не найден. Проверьте правильность ввода промокода"},
      {"starts after today",
       {{"ActualFrom", Date(2026, 3, 10)}},
       "SPRING",
       {},
       {},
       "Невозможно использовать промокод SPRING. Срок действия этого промокода с 10.03.2026 по "},
      {"ended before today",
       {{"ActualFrom", Date(2026, 1, 1)}, {"ActualTo", Date(2026, 3, 7)}},
       "SPRING",
       {},
       {},
       "Невозможно использовать промокод SPRING. Срок действия этого промокода с 01.01.2026 по 07.03.2026"},
      {"ends today", {{"ActualTo", Date(2026, 3, 8)}}, "SPRING", {}, {}, "ok P1"},
      {"once in the order", {}, "SPRING", Using(1), {}, "ok P1"},
      {"twice in the order",
       {},
       "SPRING",
       Using(2),
       {},
       "Невозможно использовать промокод SPRING. Промокод уже используется в этом заказе"},
      {"use count 0 without a callback",
       {{"MaxUseCount", TVariant(0)}},
       "SPRING",
       {},
       {},
       "Невозможно использовать промокод SPRING. Промокод может использоваться только 0 раз(а)"},
      {"used as often as allowed",
       {{"MaxUseCount", TVariant(3)}},
       "SPRING",
       {},
       Using(3),
       "Невозможно использовать промокод SPRING. Промокод может использоваться только 3 раз(а)"},
      {"used less than allowed", {{"MaxUseCount", TVariant(3)}}, "SPRING", {}, Using(2), "ok P1"},
      {"no use count", {{"MaxUseCount", TVariant::Null()}}, "SPRING", {}, Using(1000), "ok P1"},
  };
  for (const TCheckCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // P1 is recreated in every case and deleted after it, so no case sees another's fields.
    AddCode("P1", "SPRING", c.Values);
    EXPECT_EQ(Check(c.Typed, c.Internal, c.External), c.Expected);
    Codes().Locate("P1");
    Codes().Delete();
  }
}

TEST_F(TPromoCodesTest, ANewCodeMayBeUsedOnceFromToday) {
  AddCode("P1", "SPRING");
  Codes().Locate("P1");
  // A code stored without these values may be used once and has PriceArea 0; unlike a template's
  // Null, this default of 1 means one external use already refuses it.
  EXPECT_EQ(Codes().Promo().MaxUseCount->Value(), 1);
  EXPECT_EQ(Codes().Promo().PriceArea->Value(), 0);
  EXPECT_EQ(Check("SPRING", {}, Using(1)),
            "Невозможно использовать промокод SPRING. Промокод может использоваться только 1 раз(а)");
}

TEST_F(TPromoCodesTest, CheckingLogsTheCodeAndItsValidityButNotAnEmptyName) {
  AddCode("P1", "SPRING", {{"ActualFrom", Date(2026, 3, 1)}});
  const test::TLogCapture log;
  Check("");
  // An empty name writes no CheckPromoCode line at all.
  EXPECT_EQ(log.Text().find("CheckPromoCode"), std::string::npos);
  Check("SPRING");
  const std::string text = log.Text();
  const std::size_t begin = text.find("CheckPromoCode.Begin SPRING");
  // The Null ActualTo is logged as the zero date-time value rather than left blank.
  const std::size_t code = text.find("PromoCode P1 01.03.2026 30.12.1899");
  const std::size_t end = text.find("CheckPromoCode.End P1");
  ASSERT_NE(begin, std::string::npos) << text;
  ASSERT_NE(code, std::string::npos) << text;
  ASSERT_NE(end, std::string::npos) << text;
  // Begin, the code line and End must appear in this order.
  EXPECT_LT(begin, code);
  EXPECT_LT(code, end);
}

TEST_F(TPromoCodesTest, ADeletedCodeIsNotFound) {
  AddCode("P1", "SPRING");
  ASSERT_EQ(Check("SPRING"), "ok P1");
  Codes().Locate("P1");
  Codes().Delete();
  // A deleted code gets the same message as a name never stored.
  EXPECT_EQ(Check("SPRING"), "Промокод не найден. Проверьте правильность ввода промокода");
}

// --- ApplyCurrentToPrice ----------------------------------------------------------------------------------------

struct TApplyCase {
  const char* Name;
  TFieldValues Values;  // of the code
  TID Order;
  std::optional<std::string> Price;
  // nullopt means a Null price or a Null result.
  std::optional<std::string> Expected;
};

// The case names give the order: the formula amount comes off first, then the percent of what is
// left, then the fixed amount; the floors come last, the percent floor taken of the undiscounted
// price. So 1000 less 10% is 900, less 50 is 850, raised to 90% of 1000, 900; a formula of 100
// then 10% leaves 810; 500 then 50% leaves 250, raised to 60% of 1000, 600.
TEST_F(TPromoCodesTest, ACodeLowersThePriceStepByStepWithinItsFloors) {
  AddOrder("O1", "1000");
  // Amounts are rounded to cents: 15% of 999.99 leaves 849.99, and 100/3 leaves 66.67. The result
  // stays between 0 and the undiscounted price. A negative, failing, unparsed or Null formula
  // gives no discount; an empty acceptance accepts even with no order, while any other needs an
  // order that is found and a true result.
  const std::vector<TApplyCase> cases = {
      {"no discount at all", {}, "O1", "1000", "1000"},
      {"Null price", {{"DiscountPercent", TVariant(10)}}, "O1", std::nullopt, std::nullopt},
      {"percent, fixed, then the percent floor of the full price",
       {{"DiscountPercent", TVariant(10)},
        {"DiscountFixed", TVariant(Money("50"))},
        {"MinOrderPricePercent", TVariant(90)}},
       "O1",
       "1000",
       "900"},
      {"percent and fixed",
       {{"DiscountPercent", TVariant(10)}, {"DiscountFixed", TVariant(Money("50"))}},
       "O1",
       "1000",
       "850"},
      {"the percent is taken of the price after the formula",
       {{"DiscountFormula", TVariant("{SUMM}*0.1")}, {"DiscountPercent", TVariant(10)}},
       "O1",
       "1000",
       "810"},
      {"the percent floor is taken of the price before any discount",
       {{"DiscountFormula", TVariant("500")},
        {"DiscountPercent", TVariant(50)},
        {"MinOrderPricePercent", TVariant(60)}},
       "O1",
       "1000",
       "600"},
      {"the fixed floor",
       {{"DiscountPercent", TVariant(10)}, {"MinOrderPrice", TVariant(Money("950"))}},
       "O1",
       "1000",
       "950"},
      {"percent rounded to cents halves away from zero", {{"DiscountPercent", TVariant(15)}}, "O1", "999.99", "849.99"},
      {"formula amount rounded to cents", {{"DiscountFormula", TVariant("{SUMM}/3")}}, "O1", "100", "66.67"},
      {"never below nothing", {{"DiscountFixed", TVariant(Money("1500"))}}, "O1", "1000", "0"},
      {"never above the undiscounted price", {{"MinOrderPrice", TVariant(Money("2000"))}}, "O1", "1000", "1000"},
      {"a negative formula discount raises nothing", {{"DiscountFormula", TVariant("-300")}}, "O1", "1000", "1000"},
      {"a formula that does not parse gives no discount",
       {{"DiscountFormula", TVariant("{SUMM")}},
       "O1",
       "1000",
       "1000"},
      {"a formula that fails gives no discount", {{"DiscountFormula", TVariant("1/0")}}, "O1", "1000", "1000"},
      {"a Null formula value gives no discount",
       {{"DiscountFormula", TVariant("{ACTUALORDERS.SUMM}")}},
       "O1",
       "1000",
       "1000"},
      {"an empty acceptance accepts even no order", {{"DiscountPercent", TVariant(10)}}, "", "1000", "900"},
      {"acceptance true",
       {{"AcceptionFormula", TVariant("1=1")}, {"DiscountPercent", TVariant(10)}},
       "O1",
       "1000",
       "900"},
      {"acceptance 0", {{"AcceptionFormula", TVariant("0")}, {"DiscountPercent", TVariant(10)}}, "O1", "1000", "1000"},
      {"acceptance that does not parse",
       {{"AcceptionFormula", TVariant("(1")}, {"DiscountPercent", TVariant(10)}},
       "O1",
       "1000",
       "1000"},
      {"acceptance without an order",
       {{"AcceptionFormula", TVariant("1")}, {"DiscountPercent", TVariant(10)}},
       "",
       "1000",
       "1000"},
      {"acceptance of an order not found",
       {{"AcceptionFormula", TVariant("1")}, {"DiscountPercent", TVariant(10)}},
       "O9",
       "1000",
       "1000"},
  };
  for (const TApplyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    AddCode("P1", "SPRING", c.Values);
    // An unset optional becomes a Null TNullableCurrency, for the price and for the expectation
    // alike.
    const TNullableCurrency price = c.Price ? TNullableCurrency(Money(*c.Price)) : std::nullopt;
    const TNullableCurrency expected = c.Expected ? TNullableCurrency(Money(*c.Expected)) : std::nullopt;
    EXPECT_EQ(Apply("P1", c.Order, price), expected);
    Codes().Locate("P1");
    Codes().Delete();
  }
}

TEST_F(TPromoCodesTest, AFormulaThatFailsIsLoggedWhereItFailed) {
  // Each failure still yields the undiscounted price, and the log names where it arose: an order
  // not found, the acceptance formula, or the discount formula, which also fails when it yields
  // text.
  const struct {
    TFieldValues Values;
    TID Order;
    std::string Logged;
  } cases[] = {
      {{{"AcceptionFormula", TVariant("1")}}, "O9", "PromoCodes.AcceptOrderNotFound O9"},
      {{{"AcceptionFormula", TVariant("1/0")}}, "O1", "PromoCodes.AcceptOrder"},
      {{{"DiscountFormula", TVariant("1/0")}}, "O1", "PromoCodesTable.ApplyCurrentToPrice"},
      {{{"DiscountFormula", TVariant("\"много\"")}}, "O1", "PromoCodesTable.ApplyCurrentToPrice"},
  };
  AddOrder("O1", "1000");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Logged);
    AddCode("P1", "SPRING", c.Values);
    const test::TLogCapture log;
    EXPECT_EQ(Apply("P1", c.Order, Money("1000")), Money("1000"));
    EXPECT_NE(log.Text().find(c.Logged), std::string::npos) << log.Text();
    // No Locate here: P1 is still current from Apply.
    Codes().Delete();
  }
}

TEST_F(TPromoCodesTest, ANullDiscountFormulaCountsAsNoDiscountWithoutAnError) {
  AddOrder("O1", "1000");
  AddCode("P1", "SPRING", {{"DiscountFormula", TVariant("{ACTUALORDERS.SUMM}")}, {"DiscountPercent", TVariant(10)}});
  const test::TLogCapture log;
  // A Null formula result takes nothing off and logs nothing, yet the 10 percent still applies:
  // 1000 becomes 900.
  EXPECT_EQ(Apply("P1", "O1", Money("1000")), Money("900"));
  EXPECT_EQ(log.Text().find("PromoCodesTable.ApplyCurrentToPrice"), std::string::npos) << log.Text();
}

TEST_F(TPromoCodesTest, AnAcceptanceFormulaReadsTheOrderBeingPriced) {
  AddRecord(FAccount.Orders(), "VIP", {{"Notes", TVariant("VIP")}});
  AddRecord(FAccount.Orders(), "PLAIN", {{"Notes", TVariant("гость")}});
  // {NOTES} is read from the order passed to ApplyCurrentToPrice, so only VIP gets the 10 percent.
  AddCode("P1", "SPRING", {{"AcceptionFormula", TVariant("{NOTES}=\"VIP\"")}, {"DiscountPercent", TVariant(10)}});
  EXPECT_EQ(Apply("P1", "VIP", Money("1000")), Money("900"));
  EXPECT_EQ(Apply("P1", "PLAIN", Money("1000")), Money("1000"));
}

// --- the other orders of a code ---------------------------------------------------------------------------------

TEST_F(TPromoCodesTest, TheOtherOrdersOfACodeAreSummedOnceEachWithoutCancelledOnes) {
  AddCode("P1", "SPRING");
  AddCode("P2", "AUTUMN");
  AddOrder("O1", "1000");
  AddOrder("O2", "500", osCancelled);
  AddOrder("O3", "300");
  AddOrder("O4", "700");
  AddCodeRow("R1", "O1", "P1");
  AddCodeRow("R2", "O2", "P1");
  AddCodeRow("R3", "O3", "P1");
  AddCodeRow("R4", "O3", "P1");
  AddCodeRow("R5", "O4", "P2");
  // P1's orders are O1 at 1000, the cancelled O2, which is left out, and O3 at 300, linked twice
  // but summed once: leaving out O1 gives 300, leaving out O3 gives 1000, and an empty ID gives
  // 1300.
  EXPECT_EQ(Codes().CalcOtherActualOrdersSumm("P1", "O1"), Money("300"));
  EXPECT_EQ(Codes().CalcOtherActualOrdersSumm("P1", "O3"), Money("1000"));
  EXPECT_EQ(Codes().CalcOtherActualOrdersSumm("P1", ""), Money("1300"));
  // P2's only order is the one left out, so the result is Null, not zero.
  EXPECT_EQ(Codes().CalcOtherActualOrdersSumm("P2", "O4"), std::nullopt);
}

TEST_F(TPromoCodesTest, TheDiscountFormulaSeesTheOtherOrdersOfTheCode) {
  AddOrder("O1", "1000");
  AddOrder("O3", "300");
  AddCode("P1", "SPRING", {{"DiscountFormula", TVariant("{ACTUALORDERS.SUMM}*0.1")}});
  AddCodeRow("R1", "O1", "P1");
  AddCodeRow("R3", "O3", "P1");
  // {ACTUALORDERS.SUMM} for O1 is the 300 of O3, so the formula takes 30 and 1000 becomes 970.
  EXPECT_EQ(Apply("P1", "O1", Money("1000")), Money("970"));
}

}  // namespace
}  // namespace nuvra
