// What a table tells its attached record observers: a post with the record's index, a removal with the index
// the record had, and a reset for every change of records not told one by one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "unNuvraTableGuards.h"

namespace nuvra::test {
namespace {

// Writes down what the table told it, with the name of the posted record as the post saw it.
class TRecordingObserver : public TNuvraTableRecordObserver {
 public:
  explicit TRecordingObserver(TTestTable& ATable, std::vector<std::string>& AEvents)
      : FTable(ATable), FEvents(AEvents) {}
  void RecordPosted(int ARecord) override {
    FEvents.push_back("posted " + std::to_string(ARecord) + " " + FTable.Name->VariantAtRecord(ARecord).AsString());
  }
  void RecordRemoved(int ARecord) override { FEvents.push_back("removed " + std::to_string(ARecord)); }
  void RecordsReset() override { FEvents.push_back("reset"); }

 private:
  TTestTable& FTable;
  std::vector<std::string>& FEvents;
};

class TableRecordObserver : public ::testing::Test {
 protected:
  TableRecordObserver() {
    FTable.IncRefCount();
    FTable.AttachRecordObserver(std::make_unique<TRecordingObserver>(FTable, FEvents));
  }

  TApplicationSession FSession;
  TRecordingDataBase FDataBase;
  TTestTable FTable{&FDataBase};
  std::vector<std::string> FEvents;
};

TEST_F(TableRecordObserver, IsFoundByClassAndToldOfPostsAndRemovals) {
  EXPECT_NE(FTable.FindRecordObserver<TRecordingObserver>(), nullptr);
  FTable.AddPosted("A");
  FTable.AddPosted("B");
  FTable.AddPosted("C");
  FTable.First();
  FTable.Edit();
  FTable.Name->SetValue("A2");
  FTable.Post();
  FTable.Next();
  FTable.Delete();
  EXPECT_EQ(FEvents, (std::vector<std::string>{"posted 0 A", "posted 1 B", "posted 2 C", "posted 0 A2", "removed 1"}));
}

TEST_F(TableRecordObserver, CancelledAppendIsRemovedWithoutPost) {
  FTable.AddPosted("A");
  FTable.Append();
  FTable.Cancel();
  EXPECT_EQ(FEvents, (std::vector<std::string>{"posted 0 A", "removed 1"}));
}

TEST_F(TableRecordObserver, BulkChangesAreResets) {
  FTable.AddPosted("B");
  FTable.AddPosted("A");
  FEvents.clear();
  FTable.ExchangeRecords(0, 1);
  FTable.MoveRecord(0, 1);
  FTable.InsertRecords(0);
  FTable.AddRecords(2);
  FTable.Clear();
  EXPECT_EQ(FEvents, (std::vector<std::string>{"reset", "reset", "reset", "reset", "reset"}));
}

}  // namespace
}  // namespace nuvra::test
