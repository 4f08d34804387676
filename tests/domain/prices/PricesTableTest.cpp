// The price table: the rule of a record's field chosen by date, the index that follows data changes, the
// price field lookups by identifier, and the week days of the "Days" table as it changes.
#include "unPricesTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyOnlyDataBase.h"
#include "cuScopeGuard.h"
#include "unDaysTable.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTableGuards.h"

namespace nuvra {
namespace {

// Every test date falls in 2024, so Date(1, 1) - 1 is the last day of 2023, one day before the
// first rule of any record.
TDateTime Date(int AMonth, int ADay) { return EncodeDate(2024, AMonth, ADay); }

// A missing price prints as "Null", so expected values can be written as plain text and a failure
// shows both sides readably.
std::string Text(const TNullableCurrency& AValue) { return AValue ? CurrencyToStr(*AValue) : "Null"; }

// One price rule to load: the "Table.Field" it prices, the record it belongs to, the date it
// starts, and the base value written into a Prices document.
struct TPriceRecord {
  std::string TableAndFieldName;
  std::string RefID;
  TDateTime From;
  std::string Base;
};

// A price table of its own database link, filled as its file would fill it.
class PricesTable : public ::testing::Test {
 protected:
  // The table and the rooms table are reference counted; each AddRef here is balanced by a Release
  // in the destructor. The rules are loaded out of date order (June before March), so lookups
  // cannot rely on the order rows were added. R1 has two rules dated 1 March, so ties get tested.
  PricesTable() : FDataBase("PRICES-DATABASE"), FPrices(&FDataBase, "T", "Prices", {}), FRooms("Rooms") {
    FPrices.AddRef();
    FRooms.AddRef();
    // FPrice is the rooms' price field that the lookups in PriceFieldLookupsByIdentifier take.
    FPrice = AddPricesField(&FRooms, "Price", "Цена");
    Load({{"Rooms.Price", "R1", Date(1, 1), "1000"},
          {"Rooms.Price", "R1", Date(6, 1), "1200"},
          {"Rooms.Price", "R2", Date(1, 1), "500"},
          {"Rooms.Price", "R1", Date(3, 1), "1100"},
          {"Rooms.Price", "R1", Date(3, 1), "1150"},
          {"Rooms.Price2", "R1", Date(1, 1), "2000"}});
  }
  ~PricesTable() override {
    FPrices.Release();
    FRooms.Release();
  }

  // All records go in under one loading mark. Each ID is "P" plus the record count after the
  // append, so a later Load goes on with P7, P8 and so on. The base value becomes the Value
  // attribute of a Prices document.
  void Load(const std::vector<TPriceRecord>& ARecords) {
    TNuvraTableLoadingMark loading(FPrices);
    for (const TPriceRecord& record : ARecords) {
      // The index returned by AddRecords is made current, so the setters below write into the new
      // record.
      FPrices.SetCurrentRecordIndex(FPrices.AddRecords(1));
      FPrices.ID()->SetValue("P" + std::to_string(FPrices.RecordCount()));
      FPrices.TableAndFieldName()->SetValue(record.TableAndFieldName);
      FPrices.RefID()->SetValue(record.RefID);
      FPrices.ValueActualFrom()->SetAsVariant(TVariant::FromDateTime(record.From));
      FPrices.PeriodValues()->SetValue("<Prices Value=\"" + record.Base + "\"/>");
    }
  }

  test::TKeyOnlyDataBase FDataBase;
  TPricesTable FPrices;
  TNuvraTable FRooms;
  TNuvraPricesField* FPrice;
};

// For R1 on 31 May, the rules of 1 January (1000) and 1 March (1100, 1150) have begun, and the
// latest of them applies. Of the two rules dated 1 March, the first loaded (1100) wins. The R1
// rule of field "Price2" never answers for "Price", and R3 has no rule at all.
TEST_F(PricesTable, ChoosesTheRuleByDate) {
  struct TCase {
    const char* Name;
    std::string Field;
    std::string ID;
    TDateTime On;
    std::string Expected;
  };
  const TCase cases[] = {
      {"before the first rule", "Price", "R1", Date(1, 1) - 1, "Null"},
      {"on the first rule's date", "Price", "R1", Date(1, 1), "1000"},
      {"the day before a rule of 1 June", "Price", "R1", Date(5, 31), "1100"},
      {"on 1 June", "Price", "R1", Date(6, 1), "1200"},
      {"equal dates: the first in table order", "Price", "R1", Date(3, 1), "1100"},
      {"another record", "Price", "R2", Date(7, 1), "500"},
      {"another field", "Price2", "R1", Date(7, 1), "2000"},
      {"no rule of the record", "Price", "R3", Date(7, 1), "Null"},
  };
  // The case name labels any failing comparison.
  for (const TCase& test : cases)
    EXPECT_EQ(Text(FPrices.ValueOnDate("Rooms", test.Field, test.ID, test.On)), test.Expected) << test.Name;
}

// A rule added after the first lookup is seen by the next lookup, and so is an edit to a loaded
// record's document. Both changes are made under a loading mark.
TEST_F(PricesTable, FollowsDataChanges) {
  EXPECT_EQ(Text(FPrices.ValueOnDate("Rooms", "Price", "R1", Date(9, 1))), "1200");
  Load({{"Rooms.Price", "R1", Date(9, 1), "1300"}});
  EXPECT_EQ(Text(FPrices.ValueOnDate("Rooms", "Price", "R1", Date(9, 1))), "1300");
  {
    TNuvraTableLoadingMark loading(FPrices);  // as an applied transaction changes a record
    // The last record is the 9 September rule that Load appended just above; only its document
    // changes, and no record is added.
    FPrices.SetCurrentRecordIndex(FPrices.RecordCount() - 1);
    FPrices.PeriodValues()->SetValue("<Prices Value=\"1350\"/>");
  }
  EXPECT_EQ(Text(FPrices.ValueOnDate("Rooms", "Price", "R1", Date(9, 1))), "1350");
}

TEST_F(PricesTable, PriceFieldLookupsByIdentifier) {
  // The free lookups read the global nuvra::PricesTable. The test points it at its own table, and
  // the scope guard puts the previous value back even when the test leaves early.
  TNuvraTable* const previous = nuvra::PricesTable;
  nuvra::PricesTable = &FPrices;
  TScopeExit restore([previous] { nuvra::PricesTable = previous; });
  // 2 June is after the 1 June rule of R1, so 1200.
  EXPECT_EQ(Text(ValueOnDate(*FPrice, "R1", Date(6, 2))), "1200");
  // The price on 31 May within 30 May to 2 June comes from the 1 March rule (1100), not from the
  // June one.
  EXPECT_EQ(Text(ValueOnDateInDaysPeriod(*FPrice, "R1", Date(5, 30), Date(6, 2), Date(5, 31))), "1100");
  // Noon on 1 February, in an hours period, still finds R2's only rule, dated 1 January.
  EXPECT_EQ(Text(ValueOnDateInHoursPeriod(*FPrice, "R2", {Date(2, 1), Date(2, 2)}, Date(2, 1) + 0.5)), "500");
  // 1 February in a months period falls before the March rules, so R1's January rule gives 1000.
  EXPECT_EQ(Text(ValueOnDateInMonthsPeriod(*FPrice, "R1", Date(1, 1), Date(3, 1), Date(2, 1))), "1000");
  EXPECT_EQ(Text(ValueOnDateInThings(*FPrice, "R1", 0, 1, Date(6, 1))), "1200");
  EXPECT_EQ(Text(ValueOnDate(*FPrice, "R9", Date(6, 2))), "Null");
  // With no price table set, a lookup gives Null.
  nuvra::PricesTable = nullptr;
  EXPECT_EQ(Text(ValueOnDate(*FPrice, "R1", Date(6, 2))), "Null");
}

// Week days are numbered 1 for Monday to 7 for Sunday: 2 January 2024 gives 2, and 7 January gives
// 7.
TEST(PriceWeekDays, TheDaysTableOverridesADate) {
  test::TKeyOnlyDataBase dataBase("DAYS-DATABASE");
  TDaysTable days(&dataBase, "D", "Days", {});
  days.AddRef();
  {
    TNuvraTableLoadingMark loading(days);
    // The index returned by AddRecords is made current for the first new record; the second is
    // then reached at index 1.
    days.SetCurrentRecordIndex(days.AddRecords(2));
    days.Date()->SetAsVariant(TVariant::FromDateTime(Date(1, 1)));  // a Monday
    days.OverrideWeekDay()->SetAsVariant(TVariant(6));
    days.SetCurrentRecordIndex(1);
    // The second record sets no override, so 2 January keeps its own week day, 2.
    days.Date()->SetAsVariant(TVariant::FromDateTime(Date(1, 2)));
  }
  const TPriceWeekDays weekDays = TPriceWeekDays::FromDaysTable(&days);
  // Converts a date to the day number that WeekDayOf and WeekDaysOf take, by way of its minute
  // number.
  const auto day = [](TDateTime ADate) { return DayNumber(MinuteNumber(ADate)); };
  EXPECT_EQ(weekDays.WeekDayOf(day(Date(1, 1))), 6);
  EXPECT_EQ(weekDays.WeekDayOf(day(Date(1, 2))), 2);
  // 7 January has no record in the table yet, so it keeps its own week day.
  EXPECT_EQ(weekDays.WeekDayOf(day(Date(1, 7))), 7);
  // Monday 1 January counts as a Saturday: 1 ... 5 January hold no Monday.
  TWeekDaySet expected;
  for (int weekDay = 2; weekDay <= 6; ++weekDay) expected.Include(weekDay);
  // The range includes both ends: 5 January, a Friday, adds 5 to the set, and 1 January adds its
  // override, 6.
  EXPECT_EQ(weekDays.WeekDaysOf(day(Date(1, 1)), day(Date(1, 5))), expected);
  {
    TNuvraTableLoadingMark loading(days);
    // A third record overrides 7 January as a Monday; FromDaysTable is called again so that it
    // reads the table as it now stands.
    days.SetCurrentRecordIndex(days.AddRecords(1));
    days.Date()->SetAsVariant(TVariant::FromDateTime(Date(1, 7)));
    days.OverrideWeekDay()->SetAsVariant(TVariant(1));
  }
  EXPECT_EQ(TPriceWeekDays::FromDaysTable(&days).WeekDayOf(day(Date(1, 7))), 1);
  days.Release();
}

}  // namespace
}  // namespace nuvra
