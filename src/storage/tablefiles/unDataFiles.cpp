/*
 * Finds and names a table's data files: a base file and dated files whose stem ends in an
 * eight-digit yyyymmdd date before the .dax extension. TNuvraDataFiles lists its folder lazily on
 * the first Count, Files or FindByServerFileName call. It keeps one owned TNuvraDataFile per file,
 * sorted by From. Each file builds its name back through the list's GenerateFileName and takes its
 * period from the next file in the sorted list. The free functions parse the same name pattern
 * from a bare file name.
 */
#include "unDataFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cuPaths.h"

namespace nuvra {

namespace {

constexpr std::string_view cDataFileExtension = ".dax";
constexpr std::size_t cFileNameDateLength = 8;

// Empty text counts as all digits, so callers check the length first.
bool IsAsciiDigits(std::string_view AText) {
  return std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int DigitsValue(std::string_view AText) {
  int value = 0;
  // No sign or overflow handling: callers pass at most four digits, e.g. "2024" gives 2024.
  for (char c : AText) value = value * 10 + (c - '0');
  return value;
}

std::string_view WithoutExtension(std::string_view AFileName) {
  // The last dot decides, so "a.b.dax" gives "a.b", and a name without a dot is returned whole.
  const std::size_t dot = AFileName.rfind('.');
  return dot == std::string_view::npos ? AFileName : AFileName.substr(0, dot);
}

}  // namespace

bool TryParseFileNameDate(std::string_view AText, TDateTime& ADate) {
  if (AText.size() != cFileNameDateLength || !IsAsciiDigits(AText)) return false;
  // e.g. "20240229" encodes 29 Feb 2024, while "20230229" fails in TryEncodeDate.
  return TryEncodeDate(DigitsValue(AText.substr(0, 4)), DigitsValue(AText.substr(4, 2)),
                       DigitsValue(AText.substr(6, 2)), ADate);
}

bool GetInfoByServerFileName(std::string_view AServerFileName, std::string& ATableName, TDateTime& AFrom) {
  const std::string_view stem = WithoutExtension(AServerFileName);
  AFrom = 0;
  // A stem of eight characters or fewer, even all digits like "20240101", is taken whole as a
  // table name with From 0.
  const std::string_view dateText =
      stem.size() > cFileNameDateLength ? stem.substr(stem.size() - cFileNameDateLength) : std::string_view{};
  if (dateText.empty() || !IsAsciiDigits(dateText)) {
    ATableName = stem;
    return true;
  }
  // e.g. "Orders20240115.dax" gives "Orders" and 15 Jan 2024, while "Orders20241399.dax" ends in
  // eight digits that form no date and gives false.
  if (!TryParseFileNameDate(dateText, AFrom)) return false;
  ATableName = stem.substr(0, stem.size() - cFileNameDateLength);
  return true;
}

// --- TNuvraDataFile ---------------------------------------------------------------------------------------

std::string TNuvraDataFile::LocalFileName() const { return FOwner.GenerateFileName(FFrom); }

std::string TNuvraDataFile::ServerFileName() const {
  return std::filesystem::path(LocalFileName()).filename().string();
}

TDatePeriod TNuvraDataFile::Period() const { return FOwner.PeriodOf(*this); }

// --- TNuvraDataFiles --------------------------------------------------------------------------------------

TNuvraDataFile& TNuvraDataFiles::Add(TDateTime AFrom) {
  // The vector holds pointers, so the returned reference stays valid when later sorting moves the
  // entries.
  FFiles.push_back(std::make_unique<TNuvraDataFile>(*this, AFrom));
  TNuvraDataFile& file = *FFiles.back();
  if (FUpdateCount > 0)
    FFilesListChanged = true;
  else
    Sort();
  return file;
}

void TNuvraDataFiles::EndUpdate() {
  // A call without a matching BeginUpdate does nothing. Only the outermost EndUpdate sorts, and
  // only when an Add happened inside.
  if (FUpdateCount == 0 || --FUpdateCount > 0 || !FFilesListChanged) return;
  FFilesListChanged = false;
  Sort();
}

void TNuvraDataFiles::Sort() {
  // Stable, so files with equal From keep their listing order.
  std::stable_sort(FFiles.begin(), FFiles.end(), [](const auto& A, const auto& B) { return A->From() < B->From(); });
}

int TNuvraDataFiles::Count() {
  if (!FListed) ListFolder();
  return static_cast<int>(FFiles.size());
}

TNuvraDataFile& TNuvraDataFiles::Files(int AIndex) {
  // Called only so that the folder is listed first; at throws std::out_of_range for a bad index.
  Count();
  return *FFiles.at(static_cast<std::size_t>(AIndex));
}

bool TNuvraDataFiles::IsAnyLoaded() const {
  return std::any_of(FFiles.begin(), FFiles.end(), [](const auto& AFile) { return AFile->Loaded(); });
}

std::string TNuvraDataFiles::GenerateFileName(TDateTime AFrom) const {
  // FPath already ends with its separator, so the pieces are joined directly.
  std::string name = FPath + FName;
  if (AFrom != 0) name += FormatDateTime("yyyymmdd", AFrom);
  return name + std::string(cDataFileExtension);
}

TNuvraDataFile* TNuvraDataFiles::FindByServerFileName(std::string_view AServerFileName) {
  Count();
  for (const auto& file : FFiles)
    if (file->ServerFileName() == AServerFileName) return file.get();
  return nullptr;
}

TDatePeriod TNuvraDataFiles::PeriodOf(const TNuvraDataFile& AFile) const {
  TDatePeriod period{AFile.From(), 0};
  const auto it = std::find_if(FFiles.begin(), FFiles.end(), [&](const auto& F) { return F.get() == &AFile; });
  // e.g. with files From 0, 1 Jan 2024 and 1 Mar 2024, the base file ends 31 Dec 2023, the January
  // file ends 29 Feb 2024 and the last stays open with Finish 0. A file not found in the list also
  // keeps Finish 0.
  if (it != FFiles.end() && std::next(it) != FFiles.end() && (*std::next(it))->From() != 0)
    period.Finish = IncDay((*std::next(it))->From(), -1);
  return period;
}

void TNuvraDataFiles::ListFolder() {
  if (FPath.empty()) {
    FListed = true;
    return;
  }
  std::error_code unreadable;  // a folder that cannot be read holds no files of the table
  // FListed is set inside ListFrom, so the folder is listed only once even when the listing yields
  // nothing.
  ListFrom(FolderFileNames(FPath, unreadable));
}

void TNuvraDataFiles::Relist(const std::vector<std::string>& AFileNames) {
  // Destroys the previous TNuvraDataFile objects, so references obtained from Files or Add must
  // not be kept across a Relist.
  FFiles.clear();
  FListed = false;
  ListFrom(AFileNames);
}

// Every "<Name>*.dax" whose middle part is empty (the base file) or a "yyyymmdd" date.
void TNuvraDataFiles::ListFrom(const std::vector<std::string>& AFileNames) {
  // Listing happens once per list: later calls, including ListFolder after a ListFrom, return
  // here.
  if (FListed) return;
  FListed = true;
  if (FPath.empty()) return;
  // Batching the Adds means the list is sorted once at EndUpdate instead of after each file.
  BeginUpdate();
  for (const std::string& fileName : AFileNames) {
    // e.g. for Name "Orders", "Orders.dax" has an empty middle and "Orders20240115.dax" has a
    // date, while "OrdersOld.dax" and "Orders2024.dax" are skipped below.
    if (fileName.size() < FName.size() + cDataFileExtension.size() || !fileName.starts_with(FName) ||
        !fileName.ends_with(cDataFileExtension))
      continue;
    const std::string_view rest =
        std::string_view(fileName).substr(FName.size(), fileName.size() - FName.size() - cDataFileExtension.size());
    TDateTime from = 0;
    if (rest.empty() || TryParseFileNameDate(rest, from)) Add(from);
  }
  EndUpdate();
}

}  // namespace nuvra
