// Calculated fields: by event (cached per record, reset through dependants), aggregate, lookup, the
// weekday field of dates, and formulas while no formula language is registered.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuLocalization.h"
#include "cuScopeGuard.h"
#include "unFieldCalc.h"
#include "unFormulaInterface.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"

namespace nuvra {
namespace {

// Sum is calculated from A and B, and FCalcCount counts how many times the calculation runs.
class FieldCalc : public test::TNuvraTableFixture {
 protected:
  FieldCalc() {
    FA = AddIntegerField(&FTable, "A", "");
    FB = AddIntegerField(&FTable, "B", "");
    FSum = AddIntegerField(&FTable, "Sum", "");
    // A and B are listed as sources, so a change to either of them drops Sum's cached value.
    FSum->InitCalcByEvent({FA, FB}, [this](TNuvraField& AField) {
      ++FCalcCount;
      static_cast<TNuvraIntegerField&>(AField).SetValue(FA->Value() + FB->Value());
    });
  }
  // Moves to ARecord first, so the values land on that record.
  void SetAt(int ARecord, int AValueA, int AValueB) {
    FTable.SetCurrentRecordIndex(ARecord);
    FA->SetValue(AValueA);
    FB->SetValue(AValueB);
  }

  TNuvraIntegerField* FA;
  TNuvraIntegerField* FB;
  TNuvraIntegerField* FSum;
  int FCalcCount = 0;
};

TEST_F(FieldCalc, ValueIsCalculatedOnAccessAndCached) {
  AddCurrentRecords(2);
  SetAt(0, 1, 2);
  SetAt(1, 10, 20);
  FTable.SetCurrentRecordIndex(0);
  // 1 + 2 = 3 on the first read. The second read uses the cached value, so the count stays at 1.
  EXPECT_EQ(FSum->Value(), 3);
  EXPECT_EQ(FSum->Value(), 3);
  EXPECT_EQ(FCalcCount, 1);
  EXPECT_FALSE(FSum->Modified()) << "a calculated value is not a user change";
  FTable.SetCurrentRecordIndex(1);
  EXPECT_EQ(FSum->Value(), 30);
  EXPECT_EQ(FCalcCount, 2);
  EXPECT_NE(FSum->CalcByEvent(), nullptr);
  EXPECT_EQ(FSum->Aggregate(), nullptr);
}

TEST_F(FieldCalc, ChangingASourceResetsOnlyTheCurrentRecord) {
  AddCurrentRecords(2);
  SetAt(0, 1, 2);
  SetAt(1, 10, 20);
  for (int record : {0, 1}) {
    FTable.SetCurrentRecordIndex(record);
    FSum->Value();
  }
  FTable.SetCurrentRecordIndex(0);
  // Only record 0 is reset: 100 + 2 gives 102 and a third calculation, while record 1's cached 30
  // is reused.
  FA->SetValue(100);
  EXPECT_EQ(FSum->Value(), 102);
  EXPECT_EQ(FCalcCount, 3);
  FTable.SetCurrentRecordIndex(1);
  EXPECT_EQ(FSum->Value(), 30);
  EXPECT_EQ(FCalcCount, 3) << "record 1 stayed calculated";
}

TEST_F(FieldCalc, DependantsOfDependantsAreReset) {
  TNuvraIntegerField* doubled = AddIntegerField(&FTable, "Doubled", "");
  // Doubled depends on Sum, which depends on A and B, so a change to B reaches Doubled through
  // Sum.
  doubled->InitCalcByEvent(
      {FSum}, [this](TNuvraField& AField) { static_cast<TNuvraIntegerField&>(AField).SetValue(FSum->Value() * 2); });
  AddCurrentRecords();
  SetAt(0, 1, 1);
  // (1 + 1) × 2 = 4. After B becomes 5, (1 + 5) × 2 = 12.
  EXPECT_EQ(doubled->Value(), 4);
  FB->SetValue(5);
  EXPECT_EQ(doubled->Value(), 12);
  // The reset forces a recalculation that gives the same 12.
  doubled->ResetCurValueCalculated();
  EXPECT_EQ(doubled->Value(), 12);
}

TEST_F(FieldCalc, WholeColumnAccessCalculatesEveryRecord) {
  AddCurrentRecords(3);
  for (int record = 0; record < 3; ++record) SetAt(record, record, 1);
  FTable.SetCurrentRecordIndex(0);
  // The column search calculates all three sums, 1, 2 and 3, finds 3 at record 2, and leaves
  // record 0 as the current record.
  EXPECT_EQ(FSum->IndexOf(TVariant(3), 0), 2);
  EXPECT_EQ(FCalcCount, 3);
  EXPECT_EQ(FTable.CurrentRecordIndex(), 0);
  // After a reset of every record, the next read calculates again, which is the fourth
  // calculation.
  FSum->ResetAllValuesCalculated();
  FSum->Value();
  EXPECT_EQ(FCalcCount, 4);
}

TEST_F(FieldCalc, WholeColumnEventFillsAtOnce) {
  TNuvraIntegerField* numbers = AddIntegerField(&FTable, "Numbers", "");
  int wholeCalls = 0;
  // No sources, and the per-record callback fails the test. The second callback fills every record
  // at once with record + 100, so 102 is found at record 2 after a single call.
  numbers->InitCalcByEvent(
      {}, [](TNuvraField&) { FAIL() << "the whole column was filled"; },
      [&](TNuvraField& AField) {
        ++wholeCalls;
        for (int record = 0; record < FTable.RecordCount(); ++record) {
          FTable.SetCurrentRecordIndex(record);
          static_cast<TNuvraIntegerField&>(AField).SetValue(record + 100);
        }
      });
  AddCurrentRecords(3);
  EXPECT_EQ(numbers->IndexOf(TVariant(102), 0), 2);
  EXPECT_EQ(wholeCalls, 1);
}

TEST_F(FieldCalc, AggregateTakesTheFirstValueAndPassesWrites) {
  TNuvraStringField* custom = AddStringField(&FTable, "Custom", "");
  TNuvraStringField* standard = AddStringField(&FTable, "Standard", "");
  TNuvraStringField* shown = AddStringField(&FTable, "Shown", "");
  // Shown reads the first non-null value of Custom, then Standard, and writes go to Custom.
  shown->InitAggregate({custom, standard}, custom);
  AddCurrentRecords();
  EXPECT_TRUE(shown->IsNull());
  standard->SetValue("standard");
  EXPECT_EQ(shown->Value(), "standard");
  custom->SetValue("custom");
  EXPECT_EQ(shown->Value(), "custom");
  shown->SetValue("typed");
  EXPECT_EQ(custom->Value(), "typed");
  EXPECT_EQ(shown->Value(), "typed");
}

TEST_F(FieldCalc, LookupReadsTheReferencedTableAndFollowsItsChanges) {
  TNuvraTable rooms("Rooms");
  rooms.AddRef();
  TNuvraStringField* roomName = AddStringField(&rooms, "Name", "");
  for (const char* id : {"r1", "r2"}) {
    rooms.SetCurrentRecordIndex(rooms.AddRecords(1));
    rooms.ID()->SetValue(id);
    roomName->SetValue(std::string("Room ") + id);
  }
  TNuvraRefField* room = AddRefField(&FTable, "Room", "", &rooms);
  TNuvraStringField* lookup = AddStringField(&FTable, "RoomName", "");
  // RoomName takes Name from the Rooms record whose ID equals Room.
  lookup->InitLookup({room}, roomName, {rooms.ID()});
  EXPECT_EQ(FTable.LookupFields(), std::vector<TNuvraField*>{lookup});
  EXPECT_EQ(rooms.ReferencedByLookupFields(), std::vector<TNuvraField*>{lookup});
  AddCurrentRecords();
  EXPECT_TRUE(lookup->IsNull());
  room->SetValue("r2");
  EXPECT_EQ(lookup->Value(), "Room r2");
  // The lookup leaves Rooms positioned on the record it found.
  EXPECT_EQ(rooms.CurrentRecordIndex(), 1);

  rooms.SetCurrentRecordIndex(1);
  roomName->SetValue("Suite");
  EXPECT_EQ(lookup->Value(), "Suite") << "a change of the referenced table drops the cached values";
  // An ID with no Rooms record gives a null lookup.
  room->SetValue("r9");
  EXPECT_TRUE(lookup->IsNull());
}

TEST_F(FieldCalc, DateWithWeekDay) {
  // The last argument adds the paired enum field "ArrivalWD", whose caption starts with this
  // field's caption.
  TNuvraDateField* date = AddDateField(&FTable, "Arrival", "Заезд", true);
  auto* weekDay = dynamic_cast<TNuvraEnumField*>(FTable.FindField("ArrivalWD"));
  ASSERT_NE(weekDay, nullptr);
  EXPECT_EQ(date->PairWeekDayField(), weekDay);
  EXPECT_TRUE(weekDay->Caption().starts_with("Заезд: "));
  EXPECT_EQ(weekDay->Enum().Count(), 7);
  AddCurrentRecords();
  EXPECT_TRUE(weekDay->IsNull());
  date->SetValue(EncodeDate(2024, 3, 5));
  // 5 March 2024 is a Tuesday and 10 March 2024 a Sunday, so Monday is 1 and Sunday is 7.
  EXPECT_EQ(weekDay->Value(), 2);
  date->SetValue(EncodeDate(2024, 3, 10));
  EXPECT_EQ(weekDay->Value(), 7);
  EXPECT_EQ(weekDay->AsDisplayText(), weekDay->Enum().ItemByID(7)->Caption());
}

TEST_F(FieldCalc, FormulasAreNotAvailableWithoutTheFormulaLanguage) {
  TFormulaService* const registered = FormulaService();
  SetFormulaService(nullptr);
  // Puts the registered formula service back when the test ends, even after a failed expectation.
  const TScopeExit restore([registered] { SetFormulaService(registered); });
  TNuvraFloatField* byFormula = AddFloatField(&FTable, "ByFormula", "");
  // The formula text is stored even without a formula service; only evaluating it throws.
  byFormula->InitCalcByFormula("[A] * 2");
  EXPECT_EQ(byFormula->CalcByFormula()->FormulaText(), "[A] * 2");
  TNuvraFormulaField* formula = AddFormulaField(&FTable, "Formula", "");
  AddCurrentRecords();
  try {
    byFormula->Value();
    FAIL() << "a formula was evaluated without the formula language";
  } catch (const EFormulaNotAvailable& E) {
    EXPECT_STREQ(E.what(), "Formulas are not available");
    EXPECT_STREQ(E.ClassName(), "EFormulaNotAvailable");
  }
  // An empty formula field needs no formula service. Once it holds text, the field throws.
  EXPECT_EQ(formula->GetFormulaObject(), nullptr) << "an empty formula needs no formula language";
  formula->SetValue("1 + 1");
  EXPECT_THROW(formula->GetFormulaObject(), EFormulaNotAvailable);
}

}  // namespace
}  // namespace nuvra
