#pragma once
// A database link that only names the database identifier, the key text of the table files its tables
// write; it opens no transactions and logs nothing. For writers of fixtures, seeds and benchmarks.

#include <string>
#include <string_view>

#include "cuException.h"
#include "unTableDataBaseLink.h"

namespace nuvra::test {

class TKeyOnlyDataBase : public TTableDataBaseLink {
 public:
  explicit TKeyOnlyDataBase(TID AID) : FID(std::move(AID)) {}

  void BeginTransaction(TNuvraTransactionPriority) override {}
  void EndTransaction() override {}
  TNuvraTransaction& CurrentTransaction() override { throw Exception("no transactions"); }
  void LogUserAction(int, const TNuvraTable&, const TID&, std::string_view) override {}
  bool LoggingLocked() const override { return true; }
  void EnsureLoaded(TNuvraTable&) override {}
  void DataChanged(TNuvraTable&) override {}
  std::string DataFolder() const override { return {}; }
  TID DataBaseID() const override { return FID; }
  TModuleCodes EnabledModules() const override { return {}; }
  std::string CaptionOfTable(std::string_view) const override { return {}; }

 private:
  TID FID;
};

}  // namespace nuvra::test
