// The booking settings table "WebBooking" of an account: its one record carries the fixed identifier the other
// programs of the product name it by, so their transactions find it.

#include "unWebBookingTable.h"

#include <gtest/gtest.h>

#include <string>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "unNuvraDataBase.h"
#include "unNuvraIDField.h"
#include "unNuvraTableLoading.h"
#include "unNuvraTransaction.h"
#include "unTableVars.h"

namespace nuvra::test {
namespace {

class TWebBookingTableTest : public ::testing::Test {
 protected:
  std::string Folder() const { return FFolder.Path().string() + "/"; }
  // Saves a transaction of the product's desktop program that edits the "WebBooking" record AID.
  void SaveEditOf(const TID& AID) const {
    const auto transaction = TNuvraTransaction::CreateNew({}, "Desktop", "8.35");
    transaction->WriteActionEdit("WebBooking", AID)->WriteStr("MaxBookingDays", "30");
    transaction->AddTableCharNameUsed("I7");
    transaction->SaveToFolder(Folder(), "DESKTOP");
  }

  TApplicationSession FSession;
  TLogCapture FLog;
  TTempFolder FFolder;
};

TEST_F(TWebBookingTableTest, TheRecordHasItsFixedIdentifierWithoutADataFile) {
  for (int opening = 0; opening < 2; ++opening) {
    const TNuvraDataBase dataBase(Folder());
    auto& webBooking = dynamic_cast<TWebBookingTable&>(*WebBookingTable);
    ASSERT_EQ(webBooking.RecordCount(), 1);
    webBooking.SetCurrentRecordIndex(0);
    EXPECT_EQ(webBooking.ID()->Value(), cWebBookingRecordID) << "opening " << opening;
  }
}

struct TEditCase {
  const char* Name;
  const char* ID;
  bool Found;
  friend void PrintTo(const TEditCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class TWebBookingEditTest : public TWebBookingTableTest, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(TWebBookingEditTest, AnEditFindsTheRecordByItsFixedIdentifier) {
  SaveEditOf(GetParam().ID);
  const TNuvraDataBase dataBase(Folder());
  EXPECT_EQ(WebBookingTable->Loader().LoadState().HasTransactionsOverNonloadedRecords, !GetParam().Found);
}

const TEditCase cEditCases[] = {
    {"FixedIdentifier", "ACACAC12ACACAC34ACACAC56ACACAC78", true},
    {"OtherIdentifier", "ACACAC12ACACAC34ACACAC56ACACAC79", false},
};

INSTANTIATE_TEST_SUITE_P(Identifiers, TWebBookingEditTest, ::testing::ValuesIn(cEditCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
}  // namespace nuvra::test
