#include "unTableFileWriting.h"

#include <algorithm>

#include "cuException.h"
#include "cuSafeFileSave.h"
#include "unDataFiles.h"
#include "unNuvraTable.h"
#include "unNuvraTableLoading.h"
#include "unTableSaveFormat.h"

namespace nuvra {

std::string SaveTableFileBytes(TNuvraTable& ATable, const TDatePeriod& APeriod) {
  TCodecWriter stream;
  WriteFormatVersion(stream, cByColumnsV3FormatVersion);
  CreateByColumnsV3TableSaveFormat(ATable)->SaveToStream(stream, APeriod);
  return stream.TakeBytes();
}

void SaveTableDataFiles(TNuvraTable& ATable, std::vector<TDateTime> AFileStarts) {
  const TNuvraDataFiles& folder = ATable.Loader().DataFiles();
  // The files to write, listed without a folder so that nothing is read from disk; each gets the period it
  // will have when the table lists its folder.
  TNuvraDataFiles files(std::string(), folder.Name());
  files.BeginUpdate();
  files.Add(0);
  std::sort(AFileStarts.begin(), AFileStarts.end());
  AFileStarts.erase(std::unique(AFileStarts.begin(), AFileStarts.end()), AFileStarts.end());
  for (TDateTime start : AFileStarts)
    if (start != 0) files.Add(DateOf(start));
  files.EndUpdate();
  constexpr mode_t cDataFileMode = 0664;
  for (int i = 0; i < files.Count(); ++i) {
    const TNuvraDataFile& file = files.Files(i);
    const std::string fileName = folder.Path() + file.ServerFileName();
    if (!SaveFileIfAbsent(fileName, SaveTableFileBytes(ATable, file.Period()), cDataFileMode))
      throw Exception("Data file exists: " + file.ServerFileName());
  }
}

}  // namespace nuvra
