/*
 * Fills every table of a new account folder with records derived only from the record count and
 * seed, one table at a time. GenerateAccount writes the settings files, installs the wide class,
 * asks PlanRecordCounts how many records each table gets, then for each table WriteTable fills it
 * in memory, saves its data files and empties it again. Wide tables get create dates spread evenly
 * over the span and, through DatedFileStarts, one file per span of days. GeneratedRecordID is
 * shared by the fill and by SaveNameEditTransaction, so a later edit names a record the generator
 * wrote.
 */
#include "AccountGenerator.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include "AccountSettingsFiles.h"
#include "WideTable.h"
#include "cuDateTime.h"
#include "cuException.h"
#include "cuVariant.h"
#include "unApplicationSession.h"
#include "unDomainSchema.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableClass.h"
#include "unNuvraTransaction.h"
#include "unTableFileWriting.h"
#include "unTableRegistry.h"
#include "unTableSchema.h"

namespace nuvra::bench {

namespace {

// Registry name of the class InstallWideTableClass defines and gives to the large tables.
constexpr std::string_view cWideClassName = "TBenchWideTable";
// The settings tables hold the same in every generated account, whatever its size.
constexpr std::array<std::string_view, 3> cSettingsTables = {"Gen", "GeneralValues", "WebBooking"};
// Share of all records that the large tables hold together.
constexpr double cLargeTablesShare = 0.9;
// The create dates of the large tables run over six years.
constexpr int cCreateDays = 6 * 365;
const TDateTime cFirstCreateDate = EncodeDate(2020, 1, 1);

bool IsSettingsTable(std::string_view ATableName) {
  return std::find(cSettingsTables.begin(), cSettingsTables.end(), ATableName) != cSettingsTables.end();
}

bool IsLargeTable(std::string_view ATableName) {
  const std::vector<std::string>& names = LargeTableNames();
  return std::find(names.begin(), names.end(), ATableName) != names.end();
}

// How many records each table of ADataBase gets (settings tables none: they are written apart), ARecordCount
// in all: the large tables share their part evenly, the others the rest, the first ones of each group one
// record more while a remainder is left.
std::vector<std::int64_t> PlanRecordCounts(const TNuvraDataBase& ADataBase, std::int64_t ARecordCount) {
  std::int64_t largeTables = 0;
  std::int64_t otherTables = 0;
  for (int i = 0; i < ADataBase.TableCount(); ++i) {
    const std::string& name = ADataBase.Tables(i)->TableName();
    if (!IsSettingsTable(name)) (IsLargeTable(name) ? largeTables : otherTables) += 1;
  }
  // Example: 1000 records, 10 large and 30 other tables give otherRecords = max(30, 1000 - 900) =
  // 100 and largeRecords = 900. The max keeps every table at one record at least, so a tiny
  // ARecordCount can be exceeded in total.
  const std::int64_t otherRecords = std::max(
      otherTables, ARecordCount - static_cast<std::int64_t>(static_cast<double>(ARecordCount) * cLargeTablesShare));
  const std::int64_t largeRecords = std::max<std::int64_t>(largeTables, ARecordCount - otherRecords);
  std::int64_t largeIndex = 0;
  std::int64_t otherIndex = 0;
  // Even split with the remainder spread over the first tables: 100 records over 30 tables give 4
  // to the first 10 and 3 to the other 20. It is only called for a group that has tables, so
  // ATables is never zero.
  const auto share = [](std::int64_t ARecords, std::int64_t ATables, std::int64_t& AIndex) {
    return ARecords / ATables + (AIndex++ < ARecords % ATables ? 1 : 0);
  };
  std::vector<std::int64_t> counts;
  for (int i = 0; i < ADataBase.TableCount(); ++i) {
    const std::string& name = ADataBase.Tables(i)->TableName();
    // Settings tables get 0 here; every other table gets at least one record, so a zero count
    // marks exactly the settings tables.
    if (IsSettingsTable(name))
      counts.push_back(0);
    else if (IsLargeTable(name))
      counts.push_back(share(largeRecords, largeTables, largeIndex));
    else
      counts.push_back(share(otherRecords, otherTables, otherIndex));
  }
  return counts;
}

// Create date of record ARecordIndex of ARecordCount: records are in creation order over the six years.
TDateTime CreateDateOf(std::int64_t ARecordIndex, std::int64_t ARecordCount) {
  // The integer division comes before the conversion, so dates fall on whole days: record 500 of
  // 1000 lands 500 * 2190 / 1000 = 1095 days after the first date.
  return cFirstCreateDate + static_cast<double>(ARecordIndex * cCreateDays / ARecordCount);
}

// The first days of the dated files: as many files as ATable's file size asks for, over even spans of days.
std::vector<TDateTime> DatedFileStarts(const TNuvraTable& ATable, std::int64_t ARecordCount) {
  // A ceiling division; only the starts after the first file are returned, so one file needs no
  // start at all. For example, 25000 records at 10000 per file give 3 files, starting at days 730
  // and 1460 besides the first.
  const std::int64_t fileCount = (ARecordCount + ATable.MaxRecordsPerFile() - 1) / ATable.MaxRecordsPerFile();
  std::vector<TDateTime> starts;
  for (std::int64_t k = 1; k < fileCount; ++k)
    starts.push_back(cFirstCreateDate + static_cast<double>(k * cCreateDays / fileCount));
  return starts;
}

void FillTable(TNuvraTable& ATable, std::int64_t ARecordCount, std::uint32_t ASeed) {
  TRecordRandom random(ASeed);
  auto* wide = dynamic_cast<TWideTable*>(&ATable);
  ATable.BeginLoading();
  // All records are added first and then filled by index, so every record exists before the fill
  // loop sets its fields.
  ATable.AddRecords(static_cast<int>(ARecordCount));
  for (std::int64_t r = 0; r < ARecordCount; ++r) {
    ATable.SetCurrentRecordIndex(static_cast<int>(r));
    ATable.ID()->SetValue(GeneratedRecordID(ATable.CharName(), r));
    // Only when Pick(3) gives 0 does a record get a mark, chosen by Pick(12); the same seed gives
    // the same marks.
    if (ATable.Marks() != nullptr && random.Pick(3) == 0)
      ATable.Marks()->SetAsVariant(TVariant("MARK" + std::to_string(random.Pick(12))));
    if (wide != nullptr) wide->FillCurrent(random, CreateDateOf(r, ARecordCount));
  }
  ATable.EndLoading();
}

// Fills the table, writes its data files and empties it again, so that one table at a time is in memory.
void WriteTable(TNuvraTable& ATable, std::int64_t ARecordCount, std::uint32_t ASeed) {
  // AddRef and Release bracket the fill, write and clear so that the table is held for the whole
  // sequence.
  ATable.AddRef();
  FillTable(ATable, ARecordCount, ASeed);
  SaveTableDataFiles(
      ATable, dynamic_cast<TWideTable*>(&ATable) ? DatedFileStarts(ATable, ARecordCount) : std::vector<TDateTime>{});
  // Clearing inside BeginLoading/EndLoading releases the records before the next table is filled.
  ATable.BeginLoading();
  ATable.ClearRecords();
  ATable.EndLoading();
  ATable.Release();
}

void CountFiles(const std::string& AFolder, TGeneratedAccount& AAccount) {
  // Counts every regular file directly in AFolder, whichever writer made it; sub-folders are not
  // entered.
  for (const auto& entry : std::filesystem::directory_iterator(AFolder)) {
    if (!entry.is_regular_file()) continue;
    ++AAccount.FileCount;
    AAccount.ByteCount += static_cast<std::int64_t>(entry.file_size());
  }
}

}  // namespace

const std::vector<std::string>& LargeTableNames() {
  static const std::vector<std::string> names = {
      "Orders", "OrderLiving", "OrderServices",   "Clients",      "Cashbox",
      "Tasks",  "EmailSent",   "EmailRecipients", "InvoiceItems", "MoiZvonkiCallList"};
  return names;
}

void InstallWideTableClass() {
  RegisterDomainSchema();
  TNuvraTableDescriptors& registry = TableDescriptors();
  // Returning when the class is already defined is what makes a second call change nothing.
  if (registry.FindClass(cWideClassName) != nullptr) return;
  TNuvraTableClass& wide = registry.DefineClass(cWideClassName);
  wide.SetCreateFunc([](const TNuvraTableClass& AClass, const TNuvraTableDescriptor& ADescriptor,
                        TTableDataBaseLink* ADataBase) -> std::unique_ptr<TNuvraTable> {
    return std::make_unique<TWideTable>(AClass, ADataBase, ADescriptor.CharName(), ADescriptor.TableName(),
                                        ADescriptor.Options());
  });
  for (const std::string& name : LargeTableNames()) {
    TNuvraTableDescriptor* descriptor = registry.FindByTableName(name);
    // A large table name with no registered descriptor stops the install rather than leaving the
    // table with its usual class.
    if (descriptor == nullptr) throw Exception("Not a registered table: " + name);
    registry.Replace(descriptor->TableVar(), wide);
  }
}

std::string GeneratedRecordID(std::string_view ACharName, std::int64_t ARecordIndex) {
  // A multiplicative scramble modulo a prime above 2^32: distinct for every index below it.
  constexpr std::uint64_t cPrime = 4294967311ULL;
  const std::uint64_t scrambled = static_cast<std::uint64_t>(ARecordIndex) * 2654435761ULL % cPrime;
  return std::string(ACharName) + "-" + std::to_string(scrambled);
}

TGeneratedAccount GenerateAccount(const std::string& AFolder, std::int64_t ARecordCount, std::uint32_t ASeed) {
  if (ARecordCount <= 0) throw Exception("The record count must be positive");
  // The folder is created first so that an absent folder passes the emptiness check.
  std::filesystem::create_directories(AFolder);
  if (!std::filesystem::is_empty(AFolder)) throw Exception("The account folder is not empty: " + AFolder);
  InstallWideTableClass();
  test::TAccountSettings settings;
  settings.WebApiKey = cBenchApiKey;
  test::WriteAccountSettingsFiles(AFolder, settings);

  TGeneratedAccount account;
  {
    // The session and database live only in this block, so they are gone before the files are
    // counted.
    TApplicationSession session;
    TNuvraDataBase dataBase(AFolder);
    dataBase.AdoptDataBaseID("BENCH-" + std::to_string(ASeed));
    const std::vector<std::int64_t> counts = PlanRecordCounts(dataBase, ARecordCount);
    for (int i = 0; i < dataBase.TableCount(); ++i) {
      if (counts[static_cast<std::size_t>(i)] == 0) continue;
      WriteTable(*dataBase.Tables(i), counts[static_cast<std::size_t>(i)],
                 ASeed * 1000003U + static_cast<std::uint32_t>(i));
      account.RecordCount += counts[static_cast<std::size_t>(i)];
      ++account.TableCount;
    }
  }
  // The three settings tables are added to the count, though they are skipped in the loop above.
  account.TableCount += static_cast<int>(cSettingsTables.size());
  CountFiles(AFolder, account);
  return account;
}

std::string SaveNameEditTransaction(const std::string& ADataFolder, std::string_view ADataBaseID,
                                    std::string_view ATableName, std::int64_t ARecordIndex, int AVersion) {
  const TNuvraTableDescriptor* descriptor = TableDescriptors().FindByTableName(ATableName);
  if (descriptor == nullptr) throw Exception("Not a registered table: " + std::string(ATableName));
  const auto transaction = TNuvraTransaction::CreateNew(ADataBaseID, "NuvraBench", "1.0");
  // The char name from the registry rebuilds the same ID that GeneratedRecordID gave the record
  // when it was generated.
  TKnot* action = transaction->WriteActionEdit(ATableName, GeneratedRecordID(descriptor->CharName(), ARecordIndex));
  action->WriteStr("Name", "Edited guest " + std::to_string(AVersion));
  transaction->AddTableCharNameUsed(descriptor->CharName());
  return transaction->SaveToFolder(ADataFolder, "BENCH");
}

}  // namespace nuvra::bench
