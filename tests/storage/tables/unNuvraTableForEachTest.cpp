// Walks over records (a process may delete or append records), collections by marks, and actuality.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuDatePeriod.h"
#include "unFormulaInterface.h"
#include "unNuvraIDField.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableMarks.h"
#include "unNuvraTablePeriodRecords.h"

namespace nuvra::test {
namespace {

class TableForEach : public ::testing::Test {
 protected:
  TableForEach() {
    FTable.IncRefCount();
    // Six posted records R0 to R5, with FIDs[i] at index i.
    for (int index = 0; index < 6; ++index) FIDs.push_back(FTable.AddPosted("R" + std::to_string(index)));
  }
  // The names visited by a walk whose process also runs AExtra.
  std::vector<std::string> VisitedNames(const std::function<void()>& AExtra) {
    std::vector<std::string> names;
    FTable.ForEach([&](bool&) {
      // The name is taken before AExtra runs, so a record the process deletes is still counted as
      // visited.
      names.push_back(FTable.Name->Value());
      AExtra();
    });
    return names;
  }

  TApplicationSession FSession;
  TRecordingDataBase FDataBase;
  TTestTable FTable{&FDataBase};
  TIDs FIDs;
};

TEST_F(TableForEach, VisitsEveryRecordOnceAndRestoresThePosition) {
  // The walk visits in index order and afterwards restores the record that was current before it
  // by identifier.
  ASSERT_TRUE(FTable.Locate(FIDs[3]));
  EXPECT_EQ(VisitedNames([] {}), (std::vector<std::string>{"R0", "R1", "R2", "R3", "R4", "R5"}));
  EXPECT_EQ(FTable.Cur(), FIDs[3]);
}

TEST_F(TableForEach, ProcessDeletingEverySecondRecordVisitsEachRecordOnce) {
  bool deleteThis = false;
  // The process deletes every second visited record, R1, R3 and R5; the walk still reaches each
  // following record once, leaving R0, R2 and R4.
  const std::vector<std::string> visited = VisitedNames([&] {
    if (deleteThis) FTable.Delete();
    deleteThis = !deleteThis;
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"R0", "R1", "R2", "R3", "R4", "R5"}));
  EXPECT_EQ(FTable.RecordCount(), 3);
  EXPECT_EQ(FTable.CollectAll(), (TIDs{FIDs[0], FIDs[2], FIDs[4]}));
}

TEST_F(TableForEach, ProcessDeletingEveryRecordDeletesAll) {
  // The process deletes the current record on every visit; all six are visited and none remain.
  EXPECT_EQ(VisitedNames([&] { FTable.Delete(); }).size(), 6u);
  EXPECT_EQ(FTable.RecordCount(), 0);
  EXPECT_EQ(FTable.CurrentRecordIndex(), -1);
  // One update: one transaction with the six deletes.
  EXPECT_EQ(FDataBase.SavedData(FDataBase.Saved.size() - 1).KnotCount(), 6u);
}

TEST_F(TableForEach, ProcessDeletingARecordAheadSkipsOnlyThatRecord) {
  const std::vector<std::string> visited = VisitedNames([&] {
    if (FTable.Name->Value() == "R1") {
      // The read guard returns the table to R1 after R3 is deleted, so the walk goes on at R2 and
      // skips only R3.
      TNuvraTableReadGuard keep(FTable);
      FTable.Locate(FIDs[3]);
      FTable.Delete();
    }
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"R0", "R1", "R2", "R4", "R5"}));
}

TEST_F(TableForEach, ProcessAppendingRecordsEnds) {
  // Records appended during the walk are not visited: it covers the six records present at its
  // start, and the count doubles to 12.
  const std::vector<std::string> visited = VisitedNames([&] { FTable.AddPosted("new"); });
  EXPECT_EQ(visited.size(), 6u);
  EXPECT_EQ(FTable.RecordCount(), 12);
}

TEST_F(TableForEach, BreakStopsTheWalk) {
  int visits = 0;
  // Setting ABreak on the second visit stops the walk, and ForEach returns true for a broken walk;
  // ForEachRead returns false because it ran to the end.
  EXPECT_TRUE(FTable.ForEach([&](bool& ABreak) { ABreak = ++visits == 2; }));
  EXPECT_EQ(visits, 2);
  EXPECT_FALSE(FTable.ForEachRead([](bool&) {}));
}

TEST_F(TableForEach, WalkOverIdentifiersReportsTheUnlocatedOnes) {
  TIDs visited;
  TIDs unlocated;
  // Identifiers are visited in the given order; one that cannot be located goes to the third
  // callback instead.
  FTable.ForEach(
      {FIDs[4], "missing", FIDs[1]}, [&](bool&) { visited.push_back(FTable.Cur()); },
      [&](const TID& AID) { unlocated.push_back(AID); });
  EXPECT_EQ(visited, (TIDs{FIDs[4], FIDs[1]}));
  EXPECT_EQ(unlocated, (TIDs{"missing"}));
}

// A table with marks.
class TableMarks : public ::testing::Test {
 protected:
  // The marks Red, Green and Blue are added first; then four records carry {}, {Red}, {Green, Red}
  // and {Blue}, kept in FRecords in that order.
  TableMarks() {
    FTable.IncRefCount();
    TMarksTable& marks = *FTable.MarksTable();
    for (const char* name : {"Red", "Green", "Blue"}) {
      marks.Append();
      marks.Name()->SetValue(name);
      marks.Post();
      FMarks.push_back(marks.Cur());
    }
    // Each record keeps its marks in the order given, so record 2 has Green before Red.
    for (const TIDs& recordMarks : std::vector<TIDs>{{}, {FMarks[0]}, {FMarks[1], FMarks[0]}, {FMarks[2]}}) {
      FTable.Append();
      FTable.Marks()->SetValues(recordMarks);
      FTable.Post();
      FRecords.push_back(FTable.Cur());
    }
  }

  TApplicationSession FSession;
  TRecordingDataBase FDataBase;
  TTestTable FTable{&FDataBase, {TNuvraTableOption::ntoUseMarksTable}};
  TIDs FMarks;
  TIDs FRecords;
};

TEST_F(TableMarks, CollectionsByMarks) {
  struct TCase {
    const char* What;
    TIDs (TNuvraTable::*Collect)(const TIDs&, TDateTime);
    std::vector<int> Marks;
    std::vector<int> Expected;
  };
  // Worked cases: the same set {Red, Green} matches record 2, whose {Green, Red} is in another
  // order; the empty set selects only the unmarked record 0; any of {Red, Blue} gives 1, 2 and 3;
  // without Red gives 0 and 3.
  const std::vector<TCase> cases = {
      {"same set", &TNuvraTable::CollectWithMarks, {0, 1}, {2}},
      {"same set, single", &TNuvraTable::CollectWithMarks, {0}, {1}},
      {"same set, empty selects unmarked", &TNuvraTable::CollectWithMarks, {}, {0}},
      {"any of", &TNuvraTable::CollectWithAnyOfMarks, {0, 2}, {1, 2, 3}},
      {"any of none", &TNuvraTable::CollectWithAnyOfMarks, {}, {}},
      {"without any of", &TNuvraTable::CollectWithoutAnyOfMarks, {0}, {0, 3}},
      {"without any of none", &TNuvraTable::CollectWithoutAnyOfMarks, {}, {0, 1, 2, 3}},
  };
  for (const TCase& c : cases) {
    TIDs marks;
    for (int index : c.Marks) marks.push_back(FMarks[index]);
    TIDs expected;
    for (int index : c.Expected) expected.push_back(FRecords[index]);
    // Each case calls its member through the pointer, with 0 as the date argument.
    EXPECT_EQ((FTable.*c.Collect)(marks, 0), expected) << c.What;
  }
}

TEST_F(TableMarks, MarkNamesFollowTheMarks) {
  ASSERT_TRUE(FTable.Locate(FRecords[2]));
  // The mark-name field lists names in the record's own mark order, and the next check shows it
  // following a renamed mark.
  EXPECT_EQ(FTable.FindField("MRN")->AsDisplayText(), "Green, Red");  // in the order of the record's marks
  TMarksTable& marks = *FTable.MarksTable();
  ASSERT_TRUE(marks.Locate(FMarks[0]));
  marks.Edit();
  marks.Name()->SetValue("Crimson");
  marks.Post();
  EXPECT_EQ(FTable.FindField("MRN")->AsDisplayText(), "Green, Crimson");
}

TEST_F(TableMarks, MarksEnabledForNewRecordsAreSetOnAppend) {
  TMarksTable& marks = *FTable.MarksTable();
  ASSERT_TRUE(marks.Locate(FMarks[1]));
  marks.Edit();
  marks.EnabledForNewRecords()->SetValue(true);
  marks.Post();
  // Green is enabled for new records, so Append sets it; Cancel then discards the appended record.
  FTable.Append();
  EXPECT_EQ(FTable.Marks()->Values(), (TIDs{FMarks[1]}));
  FTable.Cancel();
}

TEST_F(TableMarks, MarksStyleTakesTheHighestPriorityPerPart) {
  TMarksTable& marks = *FTable.MarksTable();
  struct TMark {
    int Index;
    std::int32_t Color;
    bool Bold;
    std::int32_t Priority;
  };
  // Each style part is taken from the highest-priority mark that sets it: Green (5) beats Red (1)
  // for colour, Blue (9) has no colour, so colour comes from Green, while bold comes from marks
  // that set it and italic from none.
  for (const TMark& mark :
       {TMark{0, 0x0000FF, true, 1}, TMark{1, 0x00FF00, false, 5}, TMark{2, cMarkNoColor, true, 9}}) {
    ASSERT_TRUE(marks.Locate(FMarks[mark.Index]));
    marks.Edit();
    marks.Color()->SetValueColor(mark.Color);
    marks.Bold()->SetValue(mark.Bold);
    marks.Priority()->SetValue(mark.Priority);
    marks.Post();
  }
  const TMarksStyle style = marks.GetMarksStyle(FMarks);
  EXPECT_TRUE(style.HasColor);
  EXPECT_EQ(style.Color, 0x00FF00);
  EXPECT_TRUE(style.HasBold);
  EXPECT_FALSE(style.HasItalic);
  // Blue alone sets no colour, so the style has none.
  EXPECT_FALSE(marks.GetMarksStyle({FMarks[2]}).HasColor);
  EXPECT_FALSE(marks.HasAutomaticMarks());
  // Marks not given an automatic kind are manual.
  EXPECT_TRUE(marks.HasManualMarks());
}

// Formulas "flag" (the record's flag), "fail" (evaluation fails); anything else does not compile.
class TFlagFormulaService : public TFormulaService {
 public:
  // The links table must be a TTestTable; the reference dynamic_cast throws std::bad_cast
  // otherwise.
  std::unique_ptr<TFieldFormula> Compile(std::string_view AFormulaText, TNuvraTable& ALinksTable,
                                         const TNuvraField*) override {
    struct TFlagFormula : TFieldFormula {
      TTestTable* Table;
      std::string Text;
      // An empty error means the text compiled.
      std::string GetError() const override { return Text == "flag" || Text == "fail" ? "" : "compile error"; }
      TVariant Evaluate() override {
        if (Text == "fail") throw Exception("evaluation failed");
        return TVariant(Table->Flag->Value());
      }
      // The condition is the record's Flag; "fail" throws from Evaluate.
      bool EvaluateCondition() override { return Evaluate().AsBoolean(); }
    };
    auto formula = std::make_unique<TFlagFormula>();
    formula->Table = &dynamic_cast<TTestTable&>(ALinksTable);
    formula->Text = AFormulaText;
    return formula;
  }
  // Calculated fields are rejected here.
  std::unique_ptr<TFieldFormula> CompileCalculation(std::string_view, TNuvraField&) override {
    throw Exception("no calculated fields here");
  }
};

TEST_F(TableMarks, AutomaticMarksFollowTheirFormulasWhenPosting) {
  TFlagFormulaService service;
  // The service is set for the test and reset to null at its end.
  SetFormulaService(&service);
  TMarksTable& marks = *FTable.MarksTable();
  const std::vector<std::pair<int, const char*>> automatic = {{0, "flag"}, {1, "fail"}, {2, "no such"}};
  for (const auto& [index, formula] : automatic) {
    ASSERT_TRUE(marks.Locate(FMarks[index]));
    marks.Edit();
    marks.Kind()->SetValue(TMarksTable::cKindAutomatic);
    marks.Formula()->SetValue(formula);
    marks.Post();
  }
  EXPECT_TRUE(marks.HasAutomaticMarks());
  // Record 2 carries Green and Red; its flag is false, so the automatic marks go.
  ASSERT_TRUE(FTable.Locate(FRecords[2]));
  FTable.Edit();
  FTable.Flag->SetValue(true);
  FTable.Post();
  // After the post only Red remains: its formula reads the now true Flag, while Green, whose
  // evaluation throws, is dropped without the post failing.
  EXPECT_EQ(FTable.Marks()->Values(), (TIDs{FMarks[0]}));

  ASSERT_TRUE(FTable.Locate(FRecords[3]));
  const std::size_t logged = FDataBase.Logged.size();
  // Record 3, holding Blue, ends with no marks; the update logs no user actions and restores the
  // current record.
  FTable.UpdateAutomaticMarksForAllRecords();
  EXPECT_TRUE(FTable.Marks()->Values().empty());
  EXPECT_EQ(FDataBase.Logged.size(), logged);
  EXPECT_EQ(FTable.Cur(), FRecords[3]);
  SetFormulaService(nullptr);
}

TEST(TableActuality, RulesOfActualRecords) {
  TApplicationSession session;
  TRecordingDataBase dataBase;
  TNuvraTableWithPeriodRecords table(&dataBase, "P", "Periods", {});
  table.IncRefCount();
  // day is a date serial; ActualFrom and ActualTo are set only for non-zero case values, so 0
  // leaves a bound unset.
  const TDateTime day = 46000;
  struct TCase {
    TDateTime From;
    TDateTime To;
    TDateTime Date;
    bool Actual;
    bool FutureAsActual;
    bool OnPeriod;  // actual on the period Date - 1 ... Date + 1
  };
  // For example, From day + 1 is not actual on day, but is actual when future records count and on
  // the period day - 1 to day + 1; To day - 1 ends before day but still touches that period.
  const std::vector<TCase> cases = {
      {0, 0, day, true, true, true},
      {day, 0, day, true, true, true},
      {day + 1, 0, day, false, true, true},
      {day + 2, 0, day, false, true, false},
      {0, day - 1, day, false, false, true},
      {0, day - 2, day, false, false, false},
      {day - 5, day + 5, day, true, true, true},
  };
  for (const TCase& c : cases) {
    table.Append();
    if (c.From != 0) table.ActualFrom()->SetValue(c.From);
    if (c.To != 0) table.ActualTo()->SetValue(c.To);
    table.Post();
    EXPECT_EQ(table.CurrentIsActualOnDate(c.Date), c.Actual) << c.From << " " << c.To;
    EXPECT_EQ(table.CurrentIsActualOnDate(c.Date, true), c.FutureAsActual) << c.From << " " << c.To;
    EXPECT_EQ(table.CurrentIsActualOnPeriod(TDatePeriod{c.Date - 1, c.Date + 1}), c.OnPeriod) << c.From << " " << c.To;
  }
  // Only the records with no bounds, with From day, and with day - 5 to day + 5 are actual on day.
  EXPECT_EQ(table.ActualRecordCount(day), 3);
  EXPECT_EQ(table.CollectAll(day).size(), 3u);
  // Without a date, CollectAll returns all seven records.
  EXPECT_EQ(table.CollectAll().size(), cases.size());
}

}  // namespace
}  // namespace nuvra::test
