// Writes the seed corpus of TransactionFileFuzz into the folder named by the first argument: the files a
// database saves when its table "Things" gets records added, edited (numbers as differences) and deleted,
// one bracket holding several actions, a temporary transaction, and the other forms readers accept (the
// second signature, the text alone without compression).

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../TransactionFuzzTable.h"
#include "SeedCorpus.h"
#include "cuDateTime.h"
#include "cuText.h"
#include "unApplicationSession.h"
#include "unNuvraDataBase.h"
#include "unNuvraIDField.h"
#include "unNuvraTransaction.h"
#include "unTransactionFileFormat.h"
#include "unTransactionFileName.h"

namespace {

using namespace nuvra;
namespace fs = std::filesystem;

void SetValues(TNuvraTable& ATable, int ASeed) {
  ATable.FindField("Bool")->SetAsVariant(TVariant(ASeed % 2 == 0));
  ATable.FindField("Int")->SetAsVariant(TVariant(ASeed * 1000 - 7));
  ATable.FindField("Enum")->SetAsVariant(TVariant(ASeed % 4));
  ATable.FindField("Float")->SetAsVariant(TVariant(ASeed / 3.0));
  ATable.FindField("Money")->SetAsVariant(TVariant(TCurrency::FromDouble(ASeed * 12.34)));
  ATable.FindField("Date")->SetAsVariant(TVariant::FromDateTime(EncodeDate(2024, 1, 1 + ASeed % 28)));
  ATable.FindField("Time")->SetAsVariant(TVariant::FromDateTime(EncodeTime(ASeed % 24, 30, ASeed % 60, 0)));
  ATable.FindField("Text")->SetAsVariant(TVariant("text \"" + std::to_string(ASeed) + "\" & <more>"));
  ATable.FindField("Memo")->SetAsVariant(TVariant("строка\r\n" + std::to_string(ASeed)));
  ATable.FindField("Refs")->SetAsVariant(TVariant("R0,R" + std::to_string(ASeed)));
  ATable.FindField("Image")->SetAsVariant(TVariant(std::string("\x00\xFF\x01", 3)));
}

// Saves one transaction file per step through the table model, as the worker's commands do.
void WriteTableChanges(TNuvraTable& AThings) {
  AThings.Append();
  AThings.ID()->SetValue("R1");
  SetValues(AThings, 1);
  AThings.Post();
  AThings.Edit();
  SetValues(AThings, 5);  // every number as a difference
  AThings.Post();
  AThings.BeginUpdate();  // several actions in one file
  AThings.Append();
  AThings.ID()->SetValue("R2");
  AThings.FindField("Text")->SetAsVariant(TVariant("short"));
  AThings.Post();
  AThings.Locate("R1");
  AThings.Edit();
  AThings.FindField("Int")->SetAsVariant(TVariant());  // emptied: written as a value, not a difference
  AThings.Post();
  AThings.Locate("R2");
  AThings.Delete();
  AThings.EndUpdate(false);
}

std::string ReadFile(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A transaction of another program valid until ALDT: an edit inside "Temporary" and one at the root.
std::string TemporaryTransaction(TDateTime ALDT) {
  const auto transaction = TNuvraTransaction::CreateNew(fuzz::cTransactionFuzzDataBaseID, "NuvraApartments", "8.35");
  transaction->Data().WriteDateTime("LDT", ALDT);
  transaction->Data().AddKnot("Temporary")->AddKnot("Things.Edit")->WriteStr("ID", "R0");
  transaction->Data().FindKnot("Temporary")->FindKnot("Things.Edit")->WriteStr("Text", "held");
  transaction->WriteActionEdit("Things", "R1")->WriteInt("Int.Difference", 3);
  return EncodeTransactionFile(transaction->Data());
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path corpus = fuzz::CorpusFolder(argc, argv);
  const fs::path folder = fs::temp_directory_path() / ("TransactionFileFuzzSeeds-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    TApplicationSession session;
    const auto registry = fuzz::TransactionFuzzRegistry();
    TNuvraDataBase dataBase(folder.string(), "", registry.get());
    dataBase.SetBackupTransactions(false);
    dataBase.AdoptDataBaseID(std::string(fuzz::cTransactionFuzzDataBaseID));
    TNuvraTable& things = *fuzz::GTransactionFuzzTableVar;
    things.AddRef();
    WriteTableChanges(things);
    things.Release();
  }
  int count = 0;
  std::string saved;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!IsTransactionFileName(entry.path().string())) continue;
    saved = ReadFile(entry.path());
    fuzz::WriteSeed(corpus, "saved-" + std::to_string(++count), saved);
  }
  fs::remove_all(folder);
  if (saved.size() < 4) {
    std::fprintf(stderr, "the database saved no transaction file\n");
    return 1;
  }
  TKnot document;
  DecodeTransactionFile(saved, document);
  fuzz::WriteSeed(corpus, "text-form", ByteOrderMark(TTextEncoding::teUtf8) + document.AsText());
  fuzz::WriteSeed(corpus, "second-signature", "\x01\xCA\x9A\x3B" + saved.substr(4));
  fuzz::WriteSeed(corpus, "temporary-valid", TemporaryTransaction(NowUTC() + 365));
  fuzz::WriteSeed(corpus, "temporary-expired", TemporaryTransaction(NowUTC() - 1));
  return 0;
}
