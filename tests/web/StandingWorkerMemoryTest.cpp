// A standing worker's memory does not grow with the transaction files it applies: files arrive in batches,
// each batch applied at the refresh before one query, and after 5 000 files the worker's resident memory is
// within 2 MB of what it was after the first 100.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "DigestAnswer.h"
#include "ProcessRunner.h"
#include "StandingWorkerBlock.h"
#include "TempFolder.h"
#include "WorkerInstallation.h"
#include "cuDateTime.h"
#include "cuKnot.h"
#include "unNuvraTransaction.h"
#include "unTransactionFileFormat.h"
#include "unTransactionFileName.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;

constexpr int cFirstFiles = 100;
constexpr int cAllFiles = 5000;
constexpr int cFilesPerQuery = 50;
constexpr int cRecords = 10;
constexpr long cAllowedGrowthKB = 2048;

// The resident memory of the process APid in kilobytes, from /proc; -1 when it cannot be read.
long ResidentKB(pid_t APid) {
  std::ifstream status("/proc/" + std::to_string(APid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return -1;
}

// Memory a sanitizer keeps back after it was freed would read as growth: the workers started from here on
// reuse it at once.
void ReuseFreedMemoryInSanitizedWorkers() {
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string kept = options != nullptr ? std::string(options) + ":" : std::string();
  ::setenv("ASAN_OPTIONS", (kept + "quarantine_size_mb=0").c_str(), 1);
}

std::string RecordID(int AIndex) { return "record-" + std::to_string(AIndex); }

// The file AIndex of the run: the first adds the records, every other one adds a difference to the count of
// each of them, as another program of the product would save it.
std::string TransactionFileBytes(int AIndex) {
  const auto transaction = TNuvraTransaction::CreateNew("", "NuvraApartments", "8.35");
  for (int record = 0; record < cRecords; ++record) {
    if (AIndex == 0)
      transaction->WriteActionAdd("Tests", RecordID(record))->WriteStr("Name", RecordID(record));
    else
      transaction->WriteActionEdit("Tests", RecordID(record))->WriteInt("Count.Difference", record + 1);
  }
  return EncodeTransactionFile(transaction->Data());
}

// Saves the files AFrom to ATo - 1 into the account, each written aside and renamed into place, in name order.
void SaveFiles(const test::TWorkerInstallation& AInstallation, int AFrom, int ATo) {
  for (int i = AFrom; i < ATo; ++i) {
    const std::string name = TransactionFileName(NowUTC(), "T", fmt::format("MEM{:05}", i));
    const std::string aside = AInstallation.Temp().WriteFile("aside/" + name, TransactionFileBytes(i));
    fs::rename(aside, AInstallation.Account() + "/" + name);
  }
}

TEST(StandingWorkerMemory, StaysWithinTwoMegabytesFromTheHundredthToTheFiveThousandthAppliedFile) {
  ReuseFreedMemoryInSanitizedWorkers();
  const test::TWorkerInstallation installation("tests/DigestWorker");
  const auto worker = installation.Start();
  ASSERT_EQ(worker->AskStatus({"command=Digest"}), "OK");
  long afterFirstFiles = 0;
  for (int saved = 0; saved < cAllFiles; saved += cFilesPerQuery) {
    SaveFiles(installation, saved, saved + cFilesPerQuery);
    ASSERT_EQ(worker->AskStatus({"command=Digest"}), "OK") << "after " << saved + cFilesPerQuery << " files";
    if (saved + cFilesPerQuery == cFirstFiles) afterFirstFiles = ResidentKB(worker->Process().Pid());
  }
  const long afterAllFiles = ResidentKB(worker->Process().Pid());
  std::cout << "resident memory after " << cFirstFiles << " files: " << afterFirstFiles << " kB, after " << cAllFiles
            << " files: " << afterAllFiles << " kB\n";
  EXPECT_LE(afterAllFiles - afterFirstFiles, cAllowedGrowthKB)
      << "after " << cFirstFiles << " files: " << afterFirstFiles << " kB, after " << cAllFiles
      << " files: " << afterAllFiles << " kB";

  // Every file was applied, each once: the worker holds what a fresh worker loads.
  const test::TDigest standing = test::ParseDigest(worker->Ask({"command=Digest"}));
  const test::TDigest fresh = test::ParseDigest(installation.RunQuery({"command=Digest"}).Stdout);
  EXPECT_EQ(standing.Status, "OK");
  EXPECT_EQ(standing.Tables, fresh.Tables) << test::DigestDifference(standing, fresh);
  EXPECT_EQ(test::RecordsOf(fresh, "Tests"), cRecords);
}

}  // namespace
}  // namespace nuvra
