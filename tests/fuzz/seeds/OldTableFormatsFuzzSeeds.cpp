// Writes the seed corpus of OldTableFormatsFuzz into the folder named by the first argument: files of the
// three older formats (without their version number) written by the test-only writers from a table with a
// field of every kind, plain and encrypted, and a "By rows" file using every value code, each behind the
// byte that picks its format (By rows 0, By columns 1, By columns v2 2).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../../storage/OldFormatWriters.h"
#include "../OldTableFormatsFuzzTable.h"
#include "SeedCorpus.h"
#include "unApplicationSession.h"

namespace {

using namespace nuvra;
using namespace nuvra::test;

void FillRecords(TNuvraTable& ATable) {
  for (int record = 0; record < 3; ++record) {
    ATable.SetCurrentRecordIndex(ATable.AddRecords(1));
    ATable.ID()->SetValue("R" + std::to_string(record));
    if (record == 2) continue;  // a record of nulls
    ATable.FindField("Bool")->SetAsVariant(TVariant(true));
    ATable.FindField("Int")->SetAsVariant(TVariant(record == 0 ? 300 : -5));
    ATable.FindField("Enum")->SetAsVariant(TVariant(2));
    ATable.FindField("Percent")->SetAsVariant(TVariant(15));
    ATable.FindField("Float")->SetAsVariant(TVariant(record == 0 ? 2.5 : 70000.0));
    ATable.FindField("Money")->SetAsVariant(TVariant(TCurrency::FromRaw(record == 0 ? 1234500 : 70000)));
    ATable.FindField("Date")->SetAsVariant(TVariant::FromDateTime(EncodeDate(record == 0 ? 2024 : 2001, 3, 5)));
    ATable.FindField("Time")->SetAsVariant(TVariant::FromDateTime(EncodeTime(7, 8, record == 0 ? 9 : 0, 0)));
    ATable.FindField("Text")->SetAsVariant(TVariant("Анна"));
    ATable.FindField("Short")->SetAsVariant(TVariant("abc"));
    ATable.FindField("Memo")->SetAsVariant(TVariant("x\r\ny"));
    ATable.FindField("Refs")->SetAsVariant(TVariant("a,b"));
    ATable.FindField("Image")->SetAsVariant(TVariant(std::string("\x00\xFF", 2)));
  }
}

// One record with a value in every code, for known and unknown fields.
std::string ByRowsOfEveryCode() {
  TByRowsFile file({"ID", "Int", "Float", "Money", "Bool", "Date", "Time", "Text", "Image", "Gone"});
  const std::int32_t id = file.AddText("R0");
  const std::int32_t hex = file.AddText("00FF");
  file.AddRecord({{0, cRowCode32, I32(id)},
                  {1, cRowCode16, U16(300)},
                  {2, cRowCode64, F64(-2.5)},
                  {3, cRowCode8, U8(7)},
                  {4, cRowCodeZero, ""},
                  {5, cRowCode16, U16(10)},
                  {6, cRowCode32, I32(60000)},
                  {7, cRowCode16, U16(static_cast<std::uint16_t>(hex))},
                  {8, cRowCode32, I32(hex)},
                  {9, cRowCodeBytes8, U8(2) + "ab"},
                  {9, cRowCodeBytes16, U16(1) + "c"},
                  {9, cRowCodeBytes32, I32(1) + "d"}});
  file.AddRecord({{1, cRowCodeSameAsPrevious, ""}, {9, cRowCode64, I64(1)}});
  return file.File();
}

// A file's seed: the target's format selector in place of the file's format version.
void SaveSeed(const std::filesystem::path& AFolder, const char* AName, std::uint8_t AFormat, const std::string& AFile) {
  fuzz::WriteSeed(AFolder, AName, AFormat, std::string_view(AFile).substr(cFormatVersionSize));
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = fuzz::CorpusFolder(argc, argv);
  TApplicationSession session;
  fuzz::TOldFormatsFuzzTable table;
  FillRecords(table);
  const TOldFileOptions encrypted{.KeyText = "DB-Ключ", .DataBaseID = "DB", .AppVersion = "8.35"};
  SaveSeed(folder, "by-rows", 0, WriteByRowsFile(table));
  SaveSeed(folder, "by-rows-encrypted", 0, WriteByRowsFile(table, encrypted));
  SaveSeed(folder, "by-rows-every-code", 0, ByRowsOfEveryCode());
  SaveSeed(folder, "by-columns", 1, WriteByColumnsFile(table));
  SaveSeed(folder, "by-columns-encrypted", 1, WriteByColumnsFile(table, encrypted));
  SaveSeed(folder, "by-columns-v2", 2, WriteByColumnsV2File(table));
  SaveSeed(folder, "by-columns-v2-encrypted", 2, WriteByColumnsV2File(table, encrypted));
  return 0;
}
