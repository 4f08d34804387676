// The cleaning schedule: finishing cleanings (only those not done yet, with the cleaner, after the write
// check of every listed record), the events of a new and of a finished cleaning, the display names of
// cleanings and rules, and the cleaning tables' module and access item.
#include "unCleaning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordedTriggers.h"
#include "RoomsAccount.h"
#include "cuDateTime.h"
#include "cuException.h"
#include "unCleaningTables.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unTableVarLookupField.h"
#include "unUserSession.h"

namespace nuvra {
namespace {

using test::AddRecord;

class TCleaningTest : public ::testing::Test {
 protected:
  // Reaches the cleaning table through the shared table pointer; dynamic_cast to a reference
  // throws std::bad_cast if that table is of another type.
  TCleaningTable& Cleaning() { return dynamic_cast<TCleaningTable&>(*CleaningTable); }
  // Whether the cleaning is done, and by whom.
  std::pair<bool, std::string> State(const TID& ACleaning) {
    Cleaning().Locate(ACleaning);
    // Reads the record just located, so Locate must come first.
    return {Cleaning().Ready()->Value(), Cleaning().Cleaner()->ID()->Value()};
  }
  void AddCleaning(const TID& AID, bool AReady, const TID& ACleaner = {}) {
    // An empty cleaner ID is stored as Null rather than as an empty text.
    AddRecord(Cleaning(), AID,
              {{"Date", TVariant::FromDateTime(EncodeDate(2026, 3, 1))},
               {"Ready", TVariant(AReady)},
               {"CleanerPersonID", ACleaner.empty() ? TVariant::Null() : TVariant(ACleaner)}});
  }

  test::TRoomsAccount FAccount;
};

TEST_F(TCleaningTest, FinishingChangesOnlyCleaningsNotDoneYet) {
  AddCleaning("C1", false);
  AddCleaning("C2", true, "W1");
  AddCleaning("C3", false);
  // The recorder starts after the cleanings are added, so it records only the events of
  // FinishCleaning.
  test::TRecordedTriggers triggers;
  // C2 is already done by W1, and C9 is not in the table; only C1 is expected to take W2, and the
  // unknown ID does not stop the call.
  Cleaning().FinishCleaning({"C1", "C2", "C9"}, "W2");
  EXPECT_EQ(State("C1"), std::pair(true, std::string("W2")));
  EXPECT_EQ(State("C2"), std::pair(true, std::string("W1")));
  EXPECT_EQ(State("C3"), std::pair(false, std::string()));
  // Exactly one finish event is expected, and it comes from C1.
  ASSERT_EQ(triggers.Events(), (std::vector<int>{592}));
  EXPECT_EQ(triggers.Calls[0].SourceID, "C1");
}

TEST_F(TCleaningTest, NewCleaningsRaise590AndFinishedOnes592) {
  // This recorder starts before the records are added: each new cleaning raises 590, and C2, added
  // already done, also raises 592.
  test::TRecordedTriggers triggers;
  AddCleaning("C1", false);
  AddCleaning("C2", true);
  EXPECT_EQ(triggers.Events(), (std::vector<int>{590, 590, 592}));
  triggers.Calls.clear();
  // Keeps the three edits below inside one update of the cleaning table.
  const TNuvraTableUpdateGuard update(Cleaning(), false);
  // Editing a finished cleaning again raises nothing; undoing and redoing it raises 592 once more.
  for (bool ready : {true, false, true}) {
    Cleaning().Locate("C2");
    Cleaning().Edit();
    Cleaning().Ready()->SetValue(ready);
    Cleaning().Post();
  }
  // Of the three posts, only the switch from not done back to done raises 592; setting done on a
  // cleaning already done raises nothing.
  EXPECT_EQ(triggers.Events(), (std::vector<int>{592}));
}

TEST_F(TCleaningTest, FinishingIsRefusedToAUserWhoMayOnlyRead) {
  AddCleaning("C1", false);
  AddCleaning("C2", false);
  TUserSession session;
  TUserRecord user{"U1", "E1", "", false, "Cleaning", "", "", TIDs{}};
  // The session's user has the "Cleaning" access item, and the test expects that user to be
  // refused writing.
  session.InitByUserRecord(&user, 1, false, false);
  Cleaning().UserDefined();
  EXPECT_THROW(Cleaning().FinishCleaning({"C1", "C2"}, "W1"), Exception);
  // Neither record changes, so the refusal comes before C1 is finished, not after it.
  EXPECT_FALSE(State("C1").first);
  EXPECT_FALSE(State("C2").first);
}

TEST_F(TCleaningTest, DisplayNamesOfCleaningsAndRules) {
  AddRecord(*CleaningTypesTable, "K1", {{"Name", TVariant("Генеральная")}});
  AddRecord(*CleaningZonesTable, "Z1", {{"Name", TVariant("Холл")}});
  AddRecord(*RoomsTable, "R1", {{"Name", TVariant("Номер 12")}});
  AddRecord(Cleaning(), "C1",
            {{"Date", TVariant::FromDateTime(EncodeDate(2026, 3, 1))},
             {"CleaningTypeID", TVariant("K1")},
             {"LocationID", TVariant("R1")},
             {"CleaningZoneID", TVariant("Z1")}});
  AddRecord(Cleaning(), "C2",
            {{"Date", TVariant::FromDateTime(EncodeDate(2026, 3, 2))},
             {"CleaningTypeID", TVariant("K1")},
             {"CleaningZoneID", TVariant("Z1")}});
  // The name is made of the type, the date as dd.mm.yyyy, "в" and the location; C2 has no location
  // and shows its zone instead.
  EXPECT_EQ(Cleaning().DisplayNameByID("C1"), "Генеральная 01.03.2026 в Номер 12");
  EXPECT_EQ(Cleaning().DisplayNameByID("C2"), "Генеральная 02.03.2026 в Холл");
  AddRecord(*CleaningAutomationTable, "A1", {{"CleaningZoneID", TVariant("Z1")}, {"CleaningTypeID", TVariant("K1")}});
  // An automation rule is named by its zone followed by its cleaning type.
  EXPECT_EQ(CleaningAutomationTable->DisplayNameByID("A1"), "Холл Генеральная");
}

TEST_F(TCleaningTest, EveryCleaningTableNeedsModule8UnderOneAccessItem) {
  for (TNuvraTable* table :
       {CleanersTable, CleaningTypesTable, CleaningZonesTable, CleaningAutomationTable, CleaningTable}) {
    SCOPED_TRACE(table->TableName());
    EXPECT_EQ(table->TableUserAccessItemName(), "Cleaning");
    // With no modules the table is inactive; module 8 alone makes it active.
    table->UpdateActiveByModules({});
    EXPECT_FALSE(table->Active());
    table->UpdateActiveByModules({8});
    EXPECT_TRUE(table->Active());
  }
  EXPECT_EQ(Cleaning().TransactionsPriority(), TNuvraTransactionPriority::ntpLow);
}

}  // namespace
}  // namespace nuvra
