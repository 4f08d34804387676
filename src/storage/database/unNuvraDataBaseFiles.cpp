// TNuvraDataBase: the folders of the files attached to records. A file attached to record R of table T is
// kept as Path + T + "Files/" + R + "-" + the file's own name.

#include <algorithm>
#include <filesystem>

#include "cuException.h"
#include "unNuvraDataBase.h"
#include "unNuvraTable.h"

namespace nuvra {

namespace {

// Whether APart can stand in a file name inside the folder: not empty, no folder separator, no control
// character.
bool IsPlainFileNamePart(std::string_view APart) {
  if (APart.empty()) return false;
  return std::none_of(APart.begin(), APart.end(),
                      [](char ACh) { return ACh == '/' || ACh == '\\' || static_cast<unsigned char>(ACh) < 32; });
}

std::string RecordFilePrefix(const TID& ARecord) { return ARecord + "-"; }

}  // namespace

std::string TNuvraDataBase::AttachedFilesPath(const TNuvraTable& ATable) const {
  return FPath + ATable.TableName() + "Files/";
}

std::string TNuvraDataBase::AttachFileForRecordFileName(std::string_view AFileName, const TNuvraTable& ATable,
                                                        const TID& ARecord) const {
  if (!IsPlainFileNamePart(AFileName))
    throw EInvalidOperation("Invalid attached file name \"" + std::string(AFileName) + "\"");
  if (!IsPlainFileNamePart(ARecord))
    throw EInvalidOperation("Invalid record identifier for an attached file \"" + ARecord + "\"");
  const std::string folder = AttachedFilesPath(ATable);
  std::filesystem::create_directories(folder);
  return folder + RecordFilePrefix(ARecord) + std::string(AFileName);
}

void TNuvraDataBase::GetAttachedFiles(const TNuvraTable& ATable, const TID& ARecord,
                                      std::vector<std::string>& AFiles) const {
  // An empty identifier names no record (its prefix "-" would match files of no record).
  if (ARecord.empty()) return;
  const std::string folder = AttachedFilesPath(ATable);
  const std::string prefix = RecordFilePrefix(ARecord);
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && !entry.is_directory()) files.push_back(folder + name);
  }
  std::sort(files.begin(), files.end());
  AFiles.insert(AFiles.end(), files.begin(), files.end());
}

std::string TNuvraDataBase::AttachedFileShortName(std::string_view AFullName, const TID& ARecord) {
  std::string name = std::filesystem::path(AFullName).filename().string();
  const std::string prefix = RecordFilePrefix(ARecord);
  if (name.starts_with(prefix)) name.erase(0, prefix.size());
  return name;
}

}  // namespace nuvra
