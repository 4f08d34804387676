#pragma once
// Support for the table-file tests: a database whose tables load from a temporary data folder, and a table
// with one field of every stored kind whose records are filled from a seeded generator.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "cuDateTime.h"
#include "cuException.h"
#include "unApplicationSession.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableLoading.h"
#include "unNuvraTransaction.h"
#include "unTableLoadingDataBase.h"

namespace nuvra::test {

// A database over a data folder: its tables load on first reference, it adopts a file's identifier when it
// has none, and it counts what loading reports.
class TFolderDataBase : public TTableDataBaseLink, public TTableLoadingDataBase {
 public:
  TFolderDataBase(std::string AFolder, TID AID) : FFolder(std::move(AFolder)), FID(std::move(AID)) {}

  void BeginTransaction(TNuvraTransactionPriority) override {
    if (FDepth++ == 0) FCurrent = std::make_unique<TNuvraTransaction>();
  }
  void EndTransaction() override {
    if (FDepth > 0 && --FDepth == 0) FCurrent.reset();
  }
  TNuvraTransaction& CurrentTransaction() override {
    if (!FCurrent) throw Exception("No open transaction");
    return *FCurrent;
  }
  void LogUserAction(int, const TNuvraTable&, const TID&, std::string_view) override {}
  bool LoggingLocked() const override { return true; }
  void EnsureLoaded(TNuvraTable& ATable) override { ATable.Loader().EnsureLoaded(); }
  void DataChanged(TNuvraTable&) override {}
  std::string DataFolder() const override { return FFolder; }
  TID DataBaseID() const override { return FID; }
  TModuleCodes EnabledModules() const override { return {}; }
  std::string CaptionOfTable(std::string_view) const override { return {}; }

  void ApplyTransactionFiles(TNuvraTable&) override { ++TransactionApplications; }
  void AdoptDataBaseID(const TID& AID) override { FID = AID; }
  void FilesLoaded(TNuvraTable&, TAppVersion ANewest, bool ADeprecated) override {
    NewestAppVersion = ANewest;
    Deprecated = ADeprecated;
  }

  void SetID(TID AID) { FID = std::move(AID); }

  int TransactionApplications = 0;
  TAppVersion NewestAppVersion;
  bool Deprecated = false;

 private:
  std::string FFolder;
  TID FID;
  int FDepth = 0;
  std::unique_ptr<TNuvraTransaction> FCurrent;
};

// A table "Things" with one field of every stored kind; "Created" (macro CREATEDATE) decides its data file.
class TAllKindsTable : public TNuvraTable {
 public:
  explicit TAllKindsTable(TTableDataBaseLink* ADataBase, TNuvraTableOptions AOptions = {})
      : TNuvraTable(ADataBase, "TH", "Things", AOptions) {
    using enum TNuvraFieldOption;
    AddBooleanField(this, "Bool", "");
    AddIntegerField(this, "Int", "");
    AddEnumField(this, "Enum", "");
    AddColorField(this, "Color", "");
    AddPercentField(this, "Percent", "");
    AddFloatField(this, "Float", "");
    AddCurrencyField(this, "Money", "");
    AddDateField(this, "Created", "")->SetMacro("CREATEDATE");
    AddTimeField(this, "Time", "", {foTimeFieldUseSeconds});
    AddTimeField(this, "Minutes", "");
    AddStringField(this, "Text", "", {foDuplicatedValues});
    AddMemoField(this, "Memo", "");
    AddPhoneField(this, "Phone", "");
    AddCommaSeparatedStringField(this, "Tags", "");
    AddTableNameField(this, "TableName", "");
    AddRefField(this, "Ref", "");
    AddRefsField(this, "Refs", "");
    AddPricesField(this, "Prices", "");
    AddImageField(this, "Image", "");
    AddStringField(this, "Calculated", "", {foNoStore});
  }
};

// A random value for AField, Null about one time in five.
inline TVariant RandomValue(const TNuvraField& AField, std::mt19937& ARandom) {
  const std::string& name = AField.FieldName();
  if (ARandom() % 5 == 0 && name != "Created") return TVariant();
  const auto pick = [&](int ACount) { return static_cast<int>(ARandom() % static_cast<unsigned>(ACount)); };
  if (name == "Bool") return TVariant(pick(2) == 1);
  if (name == "Int" || name == "Color") return TVariant(pick(2000000) - 1000000);
  if (name == "Enum") return TVariant(pick(7));
  if (name == "Percent") return TVariant(pick(101));
  if (name == "Float") return TVariant(pick(3) == 0 ? pick(1000) * 0.25 : pick(100000) / 7.0);
  if (name == "Money") return TVariant(TCurrency::FromDouble(pick(10000000) / 100.0));
  if (name == "Created") return TVariant::FromDateTime(EncodeDate(2024, 1, 1) + pick(120));
  if (name == "Time") return TVariant::FromDateTime(EncodeTime(pick(24), pick(60), pick(60), 0));
  if (name == "Minutes") return TVariant::FromDateTime(EncodeTime(pick(24), pick(60), 0, 0));
  if (name == "Image") return TVariant(std::string("\x00\x01\xFE", 3) + std::to_string(pick(50)));
  if (name == "Refs") return TVariant("r" + std::to_string(pick(9)) + ",r" + std::to_string(pick(9)));
  if (name == "Memo") return TVariant("Строка " + std::to_string(pick(40)) + "\r\nвторая");
  return TVariant(name + "-" + std::to_string(pick(30)));
}

// Appends ACount records with identifiers "R0", "R1", ... and random values (seed ASeed), as a file read
// does: inside BeginLoading, so that nothing is written as a transaction.
inline void FillRandomRecords(TNuvraTable& ATable, int ACount, unsigned ASeed) {
  std::mt19937 random(ASeed);
  ATable.BeginLoading();
  for (int i = 0; i < ACount; ++i) {
    ATable.SetCurrentRecordIndex(ATable.AddRecords(1));
    ATable.ID()->SetValue("R" + std::to_string(i));
    for (int f = 0; f < ATable.DataFieldCount(); ++f) {
      TNuvraField* field = ATable.DataFields(f);
      if (field == ATable.ID() || field == static_cast<TNuvraField*>(ATable.InArchive()) ||
          field->Options().Contains(TNuvraFieldOption::foNoStore))
        continue;
      field->SetAsVariant(RandomValue(*field, random));
    }
  }
  ATable.EndLoading();
}

// The values of the stored fields of the current record, by field name.
inline std::vector<std::pair<std::string, TVariant>> CurrentValues(TNuvraTable& ATable) {
  std::vector<std::pair<std::string, TVariant>> values;
  for (int f = 0; f < ATable.DataFieldCount(); ++f) {
    TNuvraField* field = ATable.DataFields(f);
    if (field->Options().Contains(TNuvraFieldOption::foNoStore)) continue;
    values.emplace_back(field->FieldName(), field->GetAsVariant());
  }
  return values;
}

// Expects every record of AExpected to be in AActual (found by identifier) with equal stored values.
inline void ExpectSameRecords(TNuvraTable& AExpected, TNuvraTable& AActual) {
  ASSERT_EQ(AActual.RecordCount(), AExpected.RecordCount());
  for (int r = 0; r < AExpected.RecordCount(); ++r) {
    AExpected.SetCurrentRecordIndex(r);
    ASSERT_TRUE(AActual.Locate(AExpected.Cur())) << AExpected.Cur();
    EXPECT_EQ(CurrentValues(AActual), CurrentValues(AExpected)) << AExpected.Cur();
  }
}

}  // namespace nuvra::test
