// Generating promo codes: the pattern's random digits and letters, a name already taken (ten tries, then a
// longer pattern), the validity a template gives, the discount group it hands on, the number of codes a rule
// generates and event 470 that announces them; the agents' events 716 and 717.
#include "unPromoCodeTemplatesTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PromoCodesAccount.h"
#include "RecordedTriggers.h"
#include "cuDateTime.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unPromoutersTable.h"
#include "unTableTriggers.h"

namespace nuvra {
namespace {

using test::AddRecord;
using test::Money;
using test::TFieldValues;

// Wraps EncodeDate in a TVariant so expected dates compare directly with GetAsVariant and can fill
// date fields.
TVariant Date(int AYear, int AMonth, int ADay) { return TVariant::FromDateTime(EncodeDate(AYear, AMonth, ADay)); }

// Each test gets its own account and its own queued random source.
class TPromoCodeTemplatesTest : public ::testing::Test {
 protected:
  TPromoCodesTable& Codes() { return FAccount.Codes(); }
  TPromoCodeTemplatesTable& Templates() { return FAccount.Templates(); }
  void AddTemplate(const TID& AID, const std::string& APattern, TFieldValues AValues = {}) {
    // The pattern goes in front, so MacroName is set before any field the caller lists.
    AValues.insert(AValues.begin(), {"MacroName", TVariant(APattern)});
    AddRecord(Templates(), AID, AValues);
  }
  // Generates a code from the template and returns its name.
  std::string Generate(const TID& ATemplate) {
    // AddByCurrentTemplate works on the current template, so it is located first; the new code is
    // then located so its Name can be read, and it stays current for a later Delete.
    EXPECT_TRUE(Templates().Locate(ATemplate));
    const TID code = Templates().AddByCurrentTemplate();
    EXPECT_TRUE(Codes().Locate(code));
    return Codes().Name()->Value();
  }
  void AddCode(const TID& AID, const std::string& AName) { AddRecord(Codes(), AID, {{"Name", TVariant(AName)}}); }

  test::TPromoCodesAccount FAccount;
  // Serves the queued draws in order, then 0 once the queue is empty, and counts every draw in
  // Draws.
  test::TQueuedRandom FRandom;
};

// --- names ----------------------------------------------------------------------------------------------------

struct TPatternCase {
  std::string Pattern;
  // Values served one per random macro, in the order they are drawn.
  std::vector<std::uint32_t> Draws;
  std::string Expected;
};

// Every {RND} is drawn left to right before any {RNDEN}: in "{RND}{RNDEN}{RND}" the draws 3 and 5
// fill the two digits and 11 the letter, giving "3J5". A draw of 10 yields the digit 0, text
// without macros draws nothing, and an unclosed "{RND" stays as written.
TEST_F(TPromoCodeTemplatesTest, APatternTakesDigitsFirstThenLettersLeftToRight) {
  const std::vector<TPatternCase> cases = {
      {"{RND}{RNDEN}{RND}", {3, 5, 11}, "3J5"},
      {"{RNDEN}{RNDEN}", {0, 13}, "DF"},
      {"WINTER", {}, "WINTER"},
      {"{RND", {}, "{RND"},
      {"A{RND}{RND}", {10, 9}, "A09"},
  };
  for (const TPatternCase& c : cases) {
    SCOPED_TRACE(c.Pattern);
    FRandom.Queue(c.Draws);
    // Reset for each case, so the count covers this case alone and shows one draw per macro.
    FRandom.Draws = 0;
    EXPECT_EQ(ExpandPromoCodePattern(c.Pattern), c.Expected);
    EXPECT_EQ(FRandom.Draws, static_cast<int>(c.Draws.size()));
  }
}

struct TTakenCase {
  const char* Name;
  std::string Pattern;
  std::vector<std::uint32_t> Draws;  // then 0 for ever
  std::string Expected;
  // Counts also the zeros served after the queue runs out.
  int DrawCount;
};

TEST_F(TPromoCodeTemplatesTest, ATakenNameIsTriedTenTimesThenThePatternGrowsByThreeDigits) {
  AddCode("P1", "A0");
  AddCode("P2", "FIX");
  // "B0" is free at the first draw; "A0" is taken, so the second draw, 7, gives "A7"; "FIX" has no
  // macro to redraw and grows at once by three digits, three zeros making "FIX000"; "A{RND}"
  // drawing only zeros meets "A0" ten times, then the grown pattern draws four digits for "A0000",
  // 14 draws in all.
  const std::vector<TTakenCase> cases = {
      {"a free name at once", "B{RND}", {}, "B0", 1},
      {"the second try is free", "A{RND}", {0, 7}, "A7", 2},
      {"no macros, name taken", "FIX", {}, "FIX000", 3},
      {"ten tries, then the longer pattern is tried again", "A{RND}", {}, "A0000", 10 + 4},
  };
  for (const TTakenCase& c : cases) {
    SCOPED_TRACE(c.Name);
    AddTemplate("T1", c.Pattern);
    FRandom.Queue(c.Draws);
    FRandom.Draws = 0;
    const std::string name = Generate("T1");
    EXPECT_EQ(name, c.Expected);
    EXPECT_EQ(FRandom.Draws, c.DrawCount);
    // Removes the code just generated, which Generate left current, then the template, so the next
    // case reuses the ID T1 and no earlier name stays taken.
    Codes().Delete();
    Templates().Locate("T1");
    Templates().Delete();
  }
}

TEST_F(TPromoCodeTemplatesTest, WhenEveryGrownNameIsTakenThePatternGrowsAgain) {
  AddCode("P1", "A0");
  AddCode("P2", "A0000");
  AddTemplate("T1", "A{RND}");
  FRandom.Draws = 0;
  EXPECT_EQ(Generate("T1"), "A0000000");
  // Ten one-digit tries meet "A0", ten four-digit tries meet "A0000", and the pattern then grows
  // to seven digits: 10 + 40 + 7 draws.
  EXPECT_EQ(FRandom.Draws, 10 * 1 + 10 * 4 + 7);
}

TEST_F(TPromoCodeTemplatesTest, TheNameOfADeletedCodeIsFreeAgain) {
  AddCode("P1", "A0");
  AddTemplate("T1", "A{RND}");
  Codes().Locate("P1");
  Codes().Delete();
  // With P1 gone, the first zero draw gives "A0" without a retry.
  EXPECT_EQ(Generate("T1"), "A0");
}

// --- validity and discount -----------------------------------------------------------------------------------

struct TValidityCase {
  const char* Name;
  TFieldValues Values;
  // Null means the generated code has no end.
  TVariant ActualTo;
};

TEST_F(TPromoCodeTemplatesTest, ACodeIsValidFromTodayToTheTemplatesEarlierLimit) {
  // ActualFrom is always the account's today; ActualTo is the earlier of LimitDate and the last of
  // LimitDays days counted from today, so 1 day ends today and 10 days end nine days later. With
  // neither limit it stays Null.
  const std::vector<TValidityCase> cases = {
      {"no limit", {}, TVariant::Null()},
      {"one day ends today", {{"LimitDays", TVariant(1)}}, Date(2026, 3, 8)},
      {"ten days", {{"LimitDays", TVariant(10)}}, Date(2026, 3, 17)},
      {"a date alone", {{"LimitDate", Date(2026, 3, 31)}}, Date(2026, 3, 31)},
      {"the date comes first", {{"LimitDate", Date(2026, 3, 10)}, {"LimitDays", TVariant(10)}}, Date(2026, 3, 10)},
      {"the days come first", {{"LimitDate", Date(2026, 3, 31)}, {"LimitDays", TVariant(10)}}, Date(2026, 3, 17)},
  };
  for (const TValidityCase& c : cases) {
    SCOPED_TRACE(c.Name);
    AddTemplate("T1", "{RND}{RND}{RND}{RND}{RND}{RND}", c.Values);
    FRandom.Queue({1, 2, 3, 4, 5, 6});
    Generate("T1");
    EXPECT_EQ(Codes().ActualFrom()->GetAsVariant(), Date(2026, 3, 8));
    EXPECT_EQ(Codes().ActualTo()->GetAsVariant(), c.ActualTo);
    Codes().Delete();
    Templates().Locate("T1");
    Templates().Delete();
  }
}

// All eight fields of the discount group pass from the template to the code.
TEST_F(TPromoCodeTemplatesTest, ACodeReceivesTheTemplatesWholeDiscountGroup) {
  AddTemplate("T1", "SUMMER",
              {{"PriceArea", TVariant(1)},
               {"AcceptionFormula", TVariant("1=1")},
               {"DiscountPercent", TVariant(15)},
               {"DiscountFixed", TVariant(Money("100"))},
               {"DiscountFormula", TVariant("{SUMM}*0.01")},
               {"MinOrderPricePercent", TVariant(50)},
               {"MinOrderPrice", TVariant(Money("300"))},
               {"MaxUseCount", TVariant::Null()}});
  Generate("T1");
  const TPromoCodeFields& promo = Codes().Promo();
  EXPECT_EQ(promo.PriceArea->Value(), 1);
  EXPECT_EQ(promo.AcceptionFormula->Value(), "1=1");
  EXPECT_EQ(promo.DiscountPercent->Value(), 15);
  EXPECT_EQ(promo.DiscountFixed->Value(), Money("100"));
  EXPECT_EQ(promo.DiscountFormula->Value(), "{SUMM}*0.01");
  EXPECT_EQ(promo.MinOrderPricePercent->Value(), 50);
  // The stored field MinOrderPrice is reached through the member MinOrderPriceFixed.
  EXPECT_EQ(promo.MinOrderPriceFixed->Value(), Money("300"));
  EXPECT_TRUE(promo.MaxUseCount->GetIsNull()) << "an unlimited template gives an unlimited code, not one use";
}

// --- rules and events ----------------------------------------------------------------------------------------

class TPromoCodeRulesTest : public TPromoCodeTemplatesTest {
 protected:
  TPromoCodeRulesTable& Rules() { return FAccount.Rules(); }
  // Runs before each rules test: template T1 with pattern "GIFT{RND}", services S1 and S2, and
  // orders O1 and O2 without service rows.
  void SetUp() override {
    AddTemplate("T1", "GIFT{RND}");
    AddRecord(*ServicesTable, "S1", {{"Name", TVariant("Завтрак")}});
    AddRecord(*ServicesTable, "S2", {{"Name", TVariant("Ужин")}});
    AddRecord(FAccount.Orders(), "O1");
    AddRecord(FAccount.Orders(), "O2");
  }
  // One service row of an order; Count may be fractional, which the rounding cases need.
  void AddServiceRow(const TID& AID, const TID& AOrder, const TID& AService, double ACount) {
    AddRecord(*OrderServicesTable, AID,
              {{"OrderID", TVariant(AOrder)}, {"ServiceID", TVariant(AService)}, {"Count", TVariant(ACount)}});
  }
  // Event parameters with the given record of OrdersTable as their source.
  TTriggerEventParams OrderEvent(const TID& AOrder) {
    TTriggerEventParams params;
    params.SetSource(OrdersTable, AOrder);
    return params;
  }
};

struct TCountCase {
  const char* Name;
  TFieldValues Rule;
  // Points at the table pointer variable itself, which is read only when the case runs.
  TNuvraTable** Source;
  TID Record;
  int Expected;
};

TEST_F(TPromoCodeRulesTest, ARuleGeneratesOneCodeOrOnePerServiceOfTheOrder) {
  AddServiceRow("L1", "O1", "S1", 2.5);
  AddServiceRow("L2", "O1", "S2", 4);
  AddServiceRow("L3", "O2", "S1", 3.5);
  // Mode 0 gives one code; mode 4 sums Count over the order's rows for HasServiceID and rounds
  // halves to even, so O1's S1 row of 2.5 gives 2 and O2's 3.5 gives 4, while O1's S2 row is
  // ignored. No HasServiceID, a source other than OrdersTable, or a mode such as 2 give 0.
  const std::vector<TCountCase> cases = {
      {"one", {{"CountMode", TVariant(0)}}, &OrdersTable, "O1", 1},
      {"per service, halves to even down",
       {{"CountMode", TVariant(4)}, {"HasServiceID", TVariant("S1")}},
       &OrdersTable,
       "O1",
       2},
      {"per service, halves to even up",
       {{"CountMode", TVariant(4)}, {"HasServiceID", TVariant("S1")}},
       &OrdersTable,
       "O2",
       4},
      {"per service without services", {{"CountMode", TVariant(4)}}, &OrdersTable, "O1", 0},
      {"per service of a record that is no order",
       {{"CountMode", TVariant(4)}, {"HasServiceID", TVariant("S1")}},
       &ClientsTable,
       "O1",
       0},
      {"a mode without meaning", {{"CountMode", TVariant(2)}}, &OrdersTable, "O1", 0},
  };
  for (const TCountCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The rule just added is the current record, which CalcCurrentGeneratingCount reads and Delete
    // then removes.
    AddRecord(Rules(), "RULE", c.Rule);
    TTriggerEventParams params;
    params.SetSource(*c.Source, c.Record);
    EXPECT_EQ(Rules().CalcCurrentGeneratingCount(params), c.Expected);
    Rules().Delete();
  }
}

TEST_F(TPromoCodeRulesTest, GeneratedCodesAreAnnouncedOnceByEvent470WithTheirNames) {
  AddServiceRow("L1", "O1", "S1", 2);
  AddRecord(Rules(), "RULE",
            {{"Templates", TVariant("T1")}, {"CountMode", TVariant(4)}, {"HasServiceID", TVariant("S1")}});
  // O1's S1 row of 2 asks for two codes, and the draws 3 and 8 name them GIFT3 and GIFT8.
  FRandom.Queue({3, 8});
  // Created before generating so the trigger calls made meanwhile are recorded.
  test::TRecordedTriggers triggers;
  TTriggerEventParams params = OrderEvent("O1");
  Rules().Locate("RULE");
  const TIDs codes = Rules().GenerateByCurrentRule(params);
  ASSERT_EQ(codes.size(), 2U);
  // One event for the whole batch, not one per code, with the names joined by ", " in generation
  // order.
  ASSERT_EQ(triggers.Events(), (std::vector<int>{470}));
  EXPECT_EQ(triggers.Calls[0].ProcessKind, tepkAutomatic);
  EXPECT_EQ(triggers.Calls[0].SourceID, "O1");
  EXPECT_EQ(triggers.Calls[0].Values, (std::vector<std::string>{"NEWPROMOCODES=GIFT3, GIFT8"}));
  EXPECT_FALSE(params.Values().contains("NEWPROMOCODES")) << "the macro is for event 470 only";
}

TEST_F(TPromoCodeRulesTest, NoCodeNoEvent) {
  // An unknown template, no template at all, and mode 4 for S2, of which O1 has no row here.
  const std::vector<TFieldValues> rules = {
      {{"Templates", TVariant("T9")}, {"CountMode", TVariant(0)}},
      {{"CountMode", TVariant(0)}},
      {{"Templates", TVariant("T1")}, {"CountMode", TVariant(4)}, {"HasServiceID", TVariant("S2")}},
  };
  for (const TFieldValues& rule : rules) {
    AddRecord(Rules(), "RULE", rule);
    test::TRecordedTriggers triggers;
    TTriggerEventParams params = OrderEvent("O1");
    EXPECT_TRUE(Rules().GenerateByCurrentRule(params).empty());
    EXPECT_TRUE(triggers.Calls.empty());
    // Not even a code record is left without its event.
    EXPECT_EQ(Codes().RecordCount(), 0);
    Rules().Delete();
  }
}

TEST_F(TPromoCodeRulesTest, AClientsAgentRoleRaises716WhenSetAnd717WhenRemoved) {
  AddRecord(*ClientsTable, "C1", {{"Name", TVariant("Иванов")}});
  test::TRecordedTriggers triggers;
  auto& agents = dynamic_cast<TPromoutersTable&>(*PromoutersTable);
  // The field name is taken from the field object rather than typed.
  AddRecord(agents, "A1", {{agents.ClientID()->FieldName(), TVariant("C1")}});
  ASSERT_EQ(triggers.Events(), (std::vector<int>{716}));
  EXPECT_EQ(triggers.Calls[0].SourceID, "A1");
  // Both events carry the agent record as source and its client as the person.
  EXPECT_EQ(triggers.Calls[0].Persons, (TIDs{"C1"}));
  agents.Locate("A1");
  agents.Delete();
  ASSERT_EQ(triggers.Events(), (std::vector<int>{716, 717}));
  EXPECT_EQ(triggers.Calls[1].SourceID, "A1");
  EXPECT_EQ(triggers.Calls[1].Persons, (TIDs{"C1"}));
}

}  // namespace
}  // namespace nuvra
