// Feeds arbitrary bytes to the reading and applying of transaction files: the bytes become one transaction
// file in the folder of a database whose table "Things" holds a few records, and the table applies it as
// it applies the files of other programs (either signature and the compressed text, or the text alone;
// "Add", "Edit" with ".Difference", "Delete", temporary transactions). Every value is displayed afterwards.
// A damaged file may fail with its error text, never otherwise.

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "TransactionFuzzTable.h"
#include "cuException.h"
#include "unApplicationSession.h"
#include "unNuvraDataBase.h"
#include "unNuvraIDField.h"
#include "unTransactionApply.h"

namespace {

using namespace nuvra;

constexpr const char* cFileName = "20240101_000000000{TH}FUZ.ts";

// The folder of this process for the database: empty at start, removed at the end.
class TDataBaseFolder {
 public:
  TDataBaseFolder()
      : FPath(std::filesystem::temp_directory_path() / ("TransactionFileFuzz-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~TDataBaseFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  std::string Path() const { return FPath.string() + "/"; }

 private:
  std::filesystem::path FPath;
};

// The records the transaction finds: "R0" to "R2", with values in the number fields so that differences
// add to something.
void AddRecords(TNuvraTable& ATable) {
  ATable.BeginLoading();
  for (int r = 0; r < 3; ++r) {
    ATable.SetCurrentRecordIndex(ATable.AddRecords(1));
    ATable.ID()->SetValue("R" + std::to_string(r));
    ATable.FindField("Int")->SetAsVariant(TVariant(r * 10));
    ATable.FindField("Float")->SetAsVariant(TVariant(r / 4.0));
    ATable.FindField("Text")->SetAsVariant(TVariant("text " + std::to_string(r)));
  }
  ATable.EndLoading();
}

void DisplayEveryValue(TNuvraTable& ATable) {
  for (int r = 0; r < ATable.RecordCount(); ++r) {
    ATable.SetCurrentRecordIndex(r);
    for (int f = 0; f < ATable.DataFieldCount(); ++f) ATable.DataFields(f)->AsDisplayText();
  }
}

void WriteFile(const std::string& AFileName, const std::uint8_t* AData, std::size_t ASize) {
  std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(AData), static_cast<std::streamsize>(ASize));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  static TApplicationSession session;
  static const auto registry = fuzz::TransactionFuzzRegistry();
  static const TDataBaseFolder dataBaseFolder;
  const std::string folder = dataBaseFolder.Path();
  TNuvraDataBase dataBase(folder, "", registry.get());
  dataBase.AdoptDataBaseID(std::string(fuzz::cTransactionFuzzDataBaseID));
  TNuvraTable& things = *fuzz::GTransactionFuzzTableVar;
  things.AddRef();
  AddRecords(things);
  WriteFile(folder + cFileName, AData, ASize);
  try {
    ApplyTransactionFilesToTable(dataBase, things, {cFileName});
  } catch (const Exception&) {
    // a damaged file or a value a field refuses reports its error; that is the expected outcome
  }
  DisplayEveryValue(things);
  things.Release();
  std::filesystem::remove(folder + cFileName);
  return 0;
}
