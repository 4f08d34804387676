// Writes the seed corpus of TableLoadFuzz into the folder named by the first argument: "By columns v3"
// files of the fuzz table, plain and encrypted, empty, with few and with several records, some archived.

#include <cstdio>
#include <filesystem>
#include <string>

#include "../TableLoadFuzzTable.h"
#include "KeyOnlyDataBase.h"
#include "SeedCorpus.h"
#include "cuDateTime.h"
#include "unApplicationSession.h"
#include "unNuvraIDField.h"
#include "unTableDataBaseLink.h"
#include "unTableFileWriting.h"
#include "unTableSaveFormat.h"

namespace {

using namespace nuvra;

// Fills ACount records with values that vary by record; every third record is archived.
void Fill(TNuvraTable& ATable, int ACount) {
  ATable.BeginLoading();
  for (int r = 0; r < ACount; ++r) {
    ATable.SetCurrentRecordIndex(ATable.AddRecords(1));
    ATable.ID()->SetValue("R" + std::to_string(r));
    ATable.InArchive()->SetAsVariant(TVariant(r % 3 == 2 ? r : 0));
    ATable.FindField("Bool")->SetAsVariant(TVariant(r % 2 == 0));
    ATable.FindField("Int")->SetAsVariant(r == 1 ? TVariant() : TVariant(r * 1000 - 7));
    ATable.FindField("Enum")->SetAsVariant(TVariant(r % 4));
    ATable.FindField("Float")->SetAsVariant(TVariant(r / 3.0));
    ATable.FindField("Money")->SetAsVariant(TVariant(TCurrency::FromDouble(r * 12.34)));
    ATable.FindField("Date")->SetAsVariant(TVariant::FromDateTime(EncodeDate(2024, 1, 1 + r % 28)));
    ATable.FindField("Time")->SetAsVariant(TVariant::FromDateTime(EncodeTime(r % 24, 30, r % 60, 0)));
    ATable.FindField("Text")->SetAsVariant(TVariant("text " + std::to_string(r % 3)));
    ATable.FindField("Memo")->SetAsVariant(TVariant("строка\r\n" + std::to_string(r)));
    ATable.FindField("Refs")->SetAsVariant(TVariant("a,b" + std::to_string(r)));
    ATable.FindField("Image")->SetAsVariant(TVariant(std::string("\x00\xFF", 2)));
  }
  ATable.EndLoading();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = fuzz::CorpusFolder(argc, argv);
  TApplicationSession session;
  test::TKeyOnlyDataBase dataBase("FUZZ-DB");
  for (int count : {0, 1, 3, 12}) {
    fuzz::TFuzzTable plain;
    plain.AddRef();
    Fill(plain, count);
    fuzz::WriteSeed(folder, "plain-" + std::to_string(count), SaveTableFileBytes(plain, {}));
    fuzz::TFuzzTable encrypted(&dataBase);
    encrypted.AddRef();
    Fill(encrypted, count);
    fuzz::WriteSeed(folder, "encrypted-" + std::to_string(count), SaveTableFileBytes(encrypted, {}));
  }
  return 0;
}
