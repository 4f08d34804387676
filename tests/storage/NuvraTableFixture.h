#pragma once
// A data table for field tests: referenced, with an application session whose currency text is "руб.".
// TTestTable (TestTable.h) is the table of a database the storage tests use.
// TRecordingDataBase: a database link that records the transactions and user actions of its tables.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TestTable.h"
#include "cuException.h"
#include "cuLog.h"
#include "unApplicationSession.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"
#include "unNuvraTransaction.h"

namespace nuvra::test {

// Keeps every transaction that held actions when its outermost bracket ended, and every logged user action.
class TRecordingDataBase : public TTableDataBaseLink {
 public:
  struct TLoggedAction {
    int Action;
    std::string TableName;
    TID Record;
    std::string Details;
  };

  void BeginTransaction(TNuvraTransactionPriority APriority) override {
    if (FDepth++ == 0) {
      FCurrent = std::make_unique<TNuvraTransaction>();
      Priorities.push_back(APriority);
    }
  }
  void EndTransaction() override {
    if (FDepth == 0) throw Exception("EndTransaction without BeginTransaction");
    if (--FDepth > 0) return;
    if (FCurrent->HasActions()) Saved.push_back(std::move(FCurrent));
    FCurrent.reset();
  }
  TNuvraTransaction& CurrentTransaction() override {
    if (!FCurrent) throw Exception("No open transaction");
    return *FCurrent;
  }
  void LogUserAction(int AAction, const TNuvraTable& ATable, const TID& AChangedRecord,
                     std::string_view ADetails) override {
    Logged.push_back({AAction, ATable.TableName(), AChangedRecord, std::string(ADetails)});
  }
  bool LoggingLocked() const override { return LoggingLockedFlag; }
  void EnsureLoaded(TNuvraTable&) override {
    ++LoadCount;
    if (FailLoading) throw Exception("Loading failed");
  }
  void DataChanged(TNuvraTable&) override { ++Version; }
  std::string DataFolder() const override { return "/tmp/"; }
  TID DataBaseID() const override { return "DB"; }
  TModuleCodes EnabledModules() const override { return {}; }
  std::string CaptionOfTable(std::string_view) const override { return {}; }

  int Depth() const { return FDepth; }
  // The actions of saved transaction AIndex.
  const TKnot& SavedData(std::size_t AIndex) const { return Saved.at(AIndex)->Data(); }

  std::vector<std::unique_ptr<TNuvraTransaction>> Saved;
  std::vector<TNuvraTransactionPriority> Priorities;
  std::vector<TLoggedAction> Logged;
  bool LoggingLockedFlag = false;
  bool FailLoading = false;
  int LoadCount = 0;
  int Version = 0;

 private:
  int FDepth = 0;
  std::unique_ptr<TNuvraTransaction> FCurrent;
};

// The process's log written into a temporary folder for the test's duration.
class TLogCapture {
 public:
  TLogCapture() { TLog::CreateMajor(FFolder / "test.log", 0, 0); }
  ~TLogCapture() { TLog::FreeMajor(); }
  // Everything logged so far.
  std::string Text() const {
    std::ifstream in(TLog::MajorLog()->FileName(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  TTempFolder FFolder;
};

class TNuvraTableFixture : public ::testing::Test {
 protected:
  TNuvraTableFixture() {
    FSession.SetCurrencyString("руб.");
    FTable.AddRef();
  }
  // Adds ACount records and makes the first of them current.
  int AddCurrentRecords(int ACount = 1) {
    const int first = FTable.AddRecords(ACount);
    FTable.SetCurrentRecordIndex(first);
    return first;
  }

  TApplicationSession FSession;
  TNuvraTable FTable{"Tests"};
};

}  // namespace nuvra::test
