// Read and update brackets, references and loading on first use, navigation and locating.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuLocalization.h"
#include "unNuvraIDField.h"
#include "unNuvraTableGuards.h"

namespace nuvra::test {
namespace {

class TableBrackets : public ::testing::Test {
 protected:
  TableBrackets() {
    // 1033 is the value the editing tests name cEnglish; the error messages compared below are
    // English texts.
    Localization().SetActiveLanguage(1033);
    // The fixture holds one reference for the whole test, so the tests expect RefCount to be 1
    // again once their brackets are balanced.
    FTable.IncRefCount();
    // Each AddPosted returns the identifier of a new posted record, so FIDs[i] is the record at
    // index i: A is 0, B is 1 and C is 2.
    for (const char* name : {"A", "B", "C"}) FIDs.push_back(FTable.AddPosted(name));
  }

  TApplicationSession FSession;
  TRecordingDataBase FDataBase;
  // Members are built in declaration order, so FDataBase must be declared before FTable, which
  // takes its address.
  TTestTable FTable{&FDataBase};
  TIDs FIDs;
};

TEST_F(TableBrackets, The513thNestedReadFailsWithTheCycleError) {
  TLogCapture log;
  // Fill the read stack exactly to its limit; each of these calls succeeds.
  for (int depth = 0; depth < TNuvraTable::cMaxStackDepth; ++depth) FTable.BeginRead();
  try {
    // One call past the limit must throw, and it must not push a level: the check below finds the
    // count still equal to the limit.
    FTable.BeginRead();
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Table read cycle error");
  }
  EXPECT_EQ(FTable.ReadLockCount(), TNuvraTable::cMaxStackDepth);
  // Unwinding the full stack brings the count to zero, and the failed call left no reference or
  // notify lock behind.
  for (int depth = 0; depth < TNuvraTable::cMaxStackDepth; ++depth) FTable.EndRead();
  EXPECT_EQ(FTable.ReadLockCount(), 0);
  EXPECT_EQ(FTable.RefCount(), 1);
  EXPECT_EQ(FTable.NotifyLockCount(), 0);
  // The failure is also written to the log under this key.
  EXPECT_NE(log.Text().find("Tests.TableReadCycleError"), std::string::npos);
}

TEST_F(TableBrackets, The513thNestedUpdateFailsWithTheCycleErrorAndOpensNoTransaction) {
  // Each update bracket opens one nested transaction in the recording database, so the depth
  // follows the bracket count.
  for (int depth = 0; depth < TNuvraTable::cMaxStackDepth; ++depth) FTable.BeginUpdate();
  EXPECT_EQ(FDataBase.Depth(), TNuvraTable::cMaxStackDepth);
  try {
    FTable.BeginUpdate();
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Table update cycle error");
  }
  // The rejected bracket opened no transaction.
  EXPECT_EQ(FDataBase.Depth(), TNuvraTable::cMaxStackDepth);
  // Closing every bracket commits the nested transactions down to depth 0.
  for (int depth = 0; depth < TNuvraTable::cMaxStackDepth; ++depth) FTable.EndUpdate(true);
  EXPECT_EQ(FDataBase.Depth(), 0);
  EXPECT_EQ(FTable.RefCount(), 1);
}

// Each read bracket saves the current index and its EndRead restores it, innermost first: Locate
// puts the table at 1, the outer read saves 1, First moves to 0, the inner read saves 0, Last
// moves to 2, the inner EndRead returns to 0 and the outer one to 1.
TEST_F(TableBrackets, EndReadRestoresTheCurrentRecord) {
  ASSERT_TRUE(FTable.Locate(FIDs[1]));
  FTable.BeginRead();
  FTable.First();
  FTable.BeginRead();
  FTable.Last();
  FTable.EndRead();
  EXPECT_EQ(FTable.CurrentRecordIndex(), 0);
  FTable.EndRead();
  EXPECT_EQ(FTable.CurrentRecordIndex(), 1);
}

// The update restores the record by identifier, not by index: FIDs[2] starts at index 2, deleting
// record 0 shifts it to index 1, and it is found there when the update ends.
TEST_F(TableBrackets, EndUpdateRestoresByIdentifierEvenAfterRecordsMoved) {
  ASSERT_TRUE(FTable.Locate(FIDs[2]));
  {
    TNuvraTableUpdateGuard update(FTable, true);
    FTable.First();
    FTable.Delete();  // the record that was current moves from index 2 to 1
  }
  EXPECT_EQ(FTable.Cur(), FIDs[2]);
  EXPECT_EQ(FTable.CurrentRecordIndex(), 1);
}

// The saved identifier no longer exists, so after the update there is no current record: the index
// is -1 and Eof holds.
TEST_F(TableBrackets, EndUpdateAfterTheCurrentRecordWasDeletedLeavesNoCurrentRecord) {
  ASSERT_TRUE(FTable.Locate(FIDs[1]));
  {
    TNuvraTableUpdateGuard update(FTable, true);
    FTable.Delete();
  }
  EXPECT_EQ(FTable.CurrentRecordIndex(), -1);
  EXPECT_TRUE(FTable.Eof());
}

// With false the guard does not restore, so the position that Last left stays.
TEST_F(TableBrackets, EndUpdateWithoutRestoringKeepsTheMovedPosition) {
  ASSERT_TRUE(FTable.Locate(FIDs[0]));
  {
    TNuvraTableUpdateGuard update(FTable, false);
    FTable.Last();
  }
  EXPECT_EQ(FTable.Cur(), FIDs[2]);
}

// The exception unwinds the read guard and then the update guard, and every counter, the
// transaction depth and the current record return to their state before the block.
TEST_F(TableBrackets, GuardsCloseBracketsAndTransactionsWhenAnExceptionPasses) {
  ASSERT_TRUE(FTable.Locate(FIDs[0]));
  EXPECT_THROW(
      {
        TNuvraTableUpdateGuard update(FTable, true);
        TNuvraTableReadGuard read(FTable);
        FTable.Last();
        throw Exception("inside");
      },
      Exception);
  EXPECT_EQ(FTable.ReadLockCount(), 0);
  EXPECT_EQ(FTable.UpdateLockCount(), 0);
  EXPECT_EQ(FTable.NotifyLockCount(), 0);
  EXPECT_EQ(FTable.RefCount(), 1);
  EXPECT_EQ(FDataBase.Depth(), 0);
  EXPECT_EQ(FTable.Cur(), FIDs[0]);
}

TEST_F(TableBrackets, AWalkWhoseProcessFailsClosesItsUpdate) {
  // The walk runs inside an update, and that update is closed even though the process throws.
  EXPECT_THROW(FTable.ForEach([](bool&) { throw Exception("process failed"); }), Exception);
  EXPECT_EQ(FTable.UpdateLockCount(), 0);
  EXPECT_EQ(FDataBase.Depth(), 0);
}

TEST_F(TableBrackets, UnbalancedEndsAreLoggedAndIgnored) {
  TLogCapture log;
  // Ends without matching begins are logged, and the counters stay at zero instead of going
  // negative.
  FTable.EndRead();
  FTable.EndUpdate(true);
  TTestTable other(&FDataBase);
  // other never took a reference, so this call only logs.
  other.DecRefCount();
  EXPECT_EQ(other.RefCount(), 0);
  const std::string text = log.Text();
  EXPECT_NE(text.find("TTestTable.EndRead ReadLockCount"), std::string::npos);
  EXPECT_NE(text.find("TTestTable.DecRefCount RefCount"), std::string::npos);
  // The unbalanced EndUpdate does not touch the transaction depth.
  EXPECT_EQ(FDataBase.Depth(), 0);
}

TEST_F(TableBrackets, TheFirstReferenceLoadsAndAFailedLoadLeavesTheCountUnchanged) {
  TTestTable table(&FDataBase);
  const int loads = FDataBase.LoadCount;
  FDataBase.FailLoading = true;
  // A failed first load leaves the reference count at 0.
  EXPECT_THROW(table.IncRefCount(), Exception);
  EXPECT_EQ(table.RefCount(), 0);
  // BeginRead on an unreferenced table also tries to load; it fails again and leaves the read and
  // notify counts at zero.
  EXPECT_THROW(table.BeginRead(), Exception);
  EXPECT_EQ(table.ReadLockCount(), 0);
  EXPECT_EQ(table.NotifyLockCount(), 0);
  FDataBase.FailLoading = false;
  table.IncRefCount();
  table.IncRefCount();
  // Worked count: two failed attempts plus one successful load give loads + 3; the second
  // IncRefCount finds the count at 1 and does not load.
  EXPECT_EQ(FDataBase.LoadCount, loads + 3);  // two failed attempts, one load, none for the second reference
  EXPECT_EQ(table.RefCount(), 2);
}

TEST_F(TableBrackets, UseWithoutAReferenceTakesOneAndLogsIt) {
  TLogCapture log;
  TTestTable table(&FDataBase);
  // Using an unreferenced table takes a reference on its own and logs it under CheckReferenced.
  table.First();
  EXPECT_EQ(table.RefCount(), 1);
  EXPECT_NE(log.Text().find("TTestTable.CheckReferenced RefCount"), std::string::npos);
}

TEST_F(TableBrackets, NavigationSetsBofAndEof) {
  FTable.First();
  EXPECT_TRUE(FTable.Bof());
  EXPECT_FALSE(FTable.Eof());
  FTable.Next();
  EXPECT_FALSE(FTable.Bof());
  // Last sets Eof without moving past the last record.
  FTable.Last();
  EXPECT_TRUE(FTable.Eof());
  // Next past the last record keeps index 2 with Eof set; Prior before the first one below keeps
  // index 0 with Bof set.
  FTable.Next();
  EXPECT_EQ(FTable.CurrentRecordIndex(), 2);
  EXPECT_TRUE(FTable.Eof());
  FTable.First();
  FTable.Prior();
  EXPECT_EQ(FTable.CurrentRecordIndex(), 0);
  EXPECT_TRUE(FTable.Bof());
}

TEST_F(TableBrackets, LocateExAndLookups) {
  // Locate1 matches a single field value and moves the current record to the match.
  EXPECT_TRUE(FTable.Locate1(FTable.Name, TVariant("B")));
  EXPECT_EQ(FTable.Cur(), FIDs[1]);
  FTable.First();
  // The record C with Flag false matches, but this option leaves the current index at 0, where
  // First put it.
  EXPECT_TRUE(FTable.LocateEx({FTable.Name, FTable.Flag}, {TVariant("C"), TVariant(false)},
                              {TNuvraTableLocateOption::ntloNoChangeCurrentRecordIndex}));
  EXPECT_EQ(FTable.CurrentRecordIndex(), 0);
  // Records added with only a name have Flag false, so no record matches true.
  EXPECT_FALSE(FTable.LocateEx({FTable.Name, FTable.Flag}, {TVariant("C"), TVariant(true)}));
  EXPECT_EQ(FTable.Lookup(FIDs[2], FTable.Name).AsString(), "C");
  // An unknown identifier gives a Null variant, not an exception.
  EXPECT_TRUE(FTable.Lookup("missing", FTable.Name).IsNull());
  // LookupEx finds a record by Name and returns the value of the field passed last, here the
  // identifier.
  EXPECT_EQ(FTable.LookupEx({FTable.Name}, {TVariant("A")}, FTable.ID()).AsString(), FIDs[0]);
  // All three records have Flag false, so the count is 3.
  EXPECT_EQ(FTable.CountOfEx({FTable.Flag}, {TVariant(false)}), 3);
  EXPECT_EQ(FTable.CountOfEx({FTable.Name}, {TVariant("B")}), 1);
  // Lookups and counts do not move the current record.
  EXPECT_EQ(FTable.CurrentRecordIndex(), 0);
  // LocateFirst tries the identifiers in order and stops at the first one it finds: "missing"
  // fails, FIDs[2] is found.
  EXPECT_TRUE(FTable.LocateFirst({"missing", FIDs[2], FIDs[0]}));
  EXPECT_EQ(FTable.Cur(), FIDs[2]);
  EXPECT_EQ(FTable.DisplayNameByID(FIDs[1]), "B");
  EXPECT_EQ(FTable.DisplayNameByID("missing"), "");
}

TEST_F(TableBrackets, SortAndNameIdentifiers) {
  const TID d = FTable.AddPosted("b", 1);  // sorts with "B" when case is ignored
  FTable.First();
  const TIDs mixed = {FIDs[2], "missing", d, FIDs[0], FIDs[1]};
  // Records added with a name only have a null Count. Sorting by Name alone puts "b" next to "B";
  // identifiers that are not found go to the end.
  EXPECT_EQ(FTable.SortIDs(mixed, {FTable.Name}), (TIDs{FIDs[0], d, FIDs[1], FIDs[2], "missing"}));
  // Sorting by Count first puts A, B and C, whose Count is null, ahead of d, whose Count is 1.
  EXPECT_EQ(FTable.SortIDs(mixed, {FTable.Count, FTable.Name}), (TIDs{FIDs[0], FIDs[1], FIDs[2], d, "missing"}));
  // No default sort: found records keep their order, the missing one goes last.
  EXPECT_EQ(FTable.SortIDs(mixed), (TIDs{FIDs[2], d, FIDs[0], FIDs[1], "missing"}));
  // SortIDs leaves the current record where First put it.
  EXPECT_EQ(FTable.CurrentRecordIndex(), 0);
  // Unknown identifiers are skipped, and the names are joined with ", " unless another separator
  // is passed.
  EXPECT_EQ(FTable.DisplayNameByIDs({FIDs[2], "missing", FIDs[0]}), "C, A");
  EXPECT_EQ(FTable.DisplayNameByIDs({FIDs[2], FIDs[0]}, "; "), "C; A");
}

TEST_F(TableBrackets, LocateByAReferenceField) {
  TNuvraTable holder("Holder");
  holder.IncRefCount();
  // holder is a table without a database link; its Ref field points at FTable, so the field's
  // value is an identifier in FTable.
  TNuvraRefField* ref = AddRefField(&holder, "Ref", "Ref", &FTable);
  holder.Append();
  ref->SetValue(FIDs[1]);
  // Locate with a reference field moves to the record whose identifier is the field's value.
  EXPECT_TRUE(FTable.Locate(ref));
  EXPECT_EQ(FTable.Cur(), FIDs[1]);
}

TEST_F(TableBrackets, LocateExRaisesTheNotFoundError) {
  try {
    // With ntloRaiseException a failed search throws this message instead of returning false.
    FTable.LocateEx({FTable.Name}, {TVariant("Z")}, {TNuvraTableLocateOption::ntloRaiseException});
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Record not found in the data base.\r\n\r\nPossibly it was deleted or archived.");
  }
}

// Records the table notifications it hears.
struct TNotifyRecorder {
  void Heard(TItfObject*, std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t AParam2) {
    // Only table-changed notifications are kept; their first parameter is the set of change bits.
    if (ANotify == TNuvraTable::cTableChangedNotify) Changes.push_back(AParam1);
    // Every notification heard here must carry 0 as its second parameter.
    EXPECT_EQ(AParam2, 0);
  }
  std::vector<std::intptr_t> Changes;
};

TEST_F(TableBrackets, ListenersHearOneNotificationPerOuterOperation) {
  TNotifyRecorder recorder;
  FTable.RegisterListener(MakeNotifyEvent<&TNotifyRecorder::Heard>(&recorder));
  using enum TNuvraTableChange;
  FTable.Append();
  FTable.Name->SetValue("D");
  FTable.Post();
  ASSERT_EQ(recorder.Changes.size(), 3u);  // append, the value, post
  // Append reports the record count, the current index, the record data and the state together in
  // a single notification.
  EXPECT_EQ(recorder.Changes[0],
            static_cast<std::intptr_t>(
                TNuvraTableChanges{ntcRecordCount, ntcCurrentIndex, ntcCurrentRecordData, ntcState}.Bits()));
  // Setting a field value changes only the record data.
  EXPECT_EQ(recorder.Changes[1], static_cast<std::intptr_t>(TNuvraTableChanges{ntcCurrentRecordData}.Bits()));
  // Post changes only the state.
  EXPECT_EQ(recorder.Changes[2], static_cast<std::intptr_t>(TNuvraTableChanges{ntcState}.Bits()));
  recorder.Changes.clear();
  {
    TNuvraTableReadGuard read(FTable);
    FTable.First();
    FTable.Last();
  }
  // A read bracket silences the moves inside it and restores the position, so listeners hear
  // nothing at all.
  EXPECT_TRUE(recorder.Changes.empty());  // a read moves nothing that listeners could see
  // The event is built the same way as the one registered, so it matches that registration.
  FTable.UnregisterListener(MakeNotifyEvent<&TNotifyRecorder::Heard>(&recorder));
}

// Reading a value at another record (calculations, lookups) moves the table for a moment; whether the look
// ends or fails, listeners hear nothing and the record the caller was on is current again.
TEST_F(TableBrackets, AQuietVisitLeavesNoTraceWhetherItEndsOrFails) {
  TNotifyRecorder recorder;
  FTable.RegisterListener(MakeNotifyEvent<&TNotifyRecorder::Heard>(&recorder));
  ASSERT_TRUE(FTable.Locate(FIDs[1]));
  // Drop the notification that Locate sent before the visits start.
  recorder.Changes.clear();
  // The same visit runs twice: first ending normally, then leaving by an exception.
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing" : "ending");
    try {
      // The visit saves the position and silences notifications; its destructor restores both on
      // either path.
      const TNuvraTableQuietVisit visit(FTable);
      FTable.SetCurrentRecordIndex(2);
      EXPECT_EQ(FTable.Cur(), FIDs[2]);
      if (fails) throw Exception("inside");
    } catch (const Exception&) {
    }
    EXPECT_EQ(FTable.Cur(), FIDs[1]);
    EXPECT_EQ(FTable.NotifyLockCount(), 0);
    EXPECT_TRUE(recorder.Changes.empty());
  }
  // VariantAtRecord reads another record's value without moving the current record or notifying
  // listeners.
  EXPECT_EQ(FTable.Name->VariantAtRecord(2), TVariant("C"));
  EXPECT_EQ(FTable.Cur(), FIDs[1]);
  EXPECT_TRUE(recorder.Changes.empty());
  FTable.UnregisterListener(MakeNotifyEvent<&TNotifyRecorder::Heard>(&recorder));
}

// Two records are posted inside one update, yet the version rises only once, by 1, when the
// outermost bracket ends.
TEST_F(TableBrackets, DataChangesInsideAnUpdateAdvanceTheVersionOnceAtItsEnd) {
  const int version = FTable.TableVersion();
  {
    TNuvraTableUpdateGuard update(FTable, true);
    FTable.AddPosted("D");
    FTable.AddPosted("E");
    // A read inside the update keeps the pending changes.
    EXPECT_EQ(FTable.Lookup(FIDs[0], FTable.Name).AsString(), "A");
    // While the update is still open, the version has not moved.
    EXPECT_EQ(FTable.TableVersion(), version);
  }
  EXPECT_EQ(FTable.TableVersion(), version + 1);
}

}  // namespace
}  // namespace nuvra::test
