/*
 * Reads the uploaded files of a query from its parameters and copies an uploaded temporary file to
 * where a command wants it. Each file of a name arrives as four parameters with fixed suffixes.
 * Numbered lists are read from 1 upward until the first gap.
 */
#include "unAttachedFiles.h"

#include <filesystem>

#include "cuException.h"
#include "cuLog.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

// Upper bound for GetAttachedFiles, so one name yields at most this many records.
constexpr int CMaxAttachedFiles = 1000;

// The value starts empty, and callers tell an absent parameter only by an empty result.
std::string ParamValue(const std::vector<std::string>& AParams, const std::string& AName) {
  std::string value;
  FindWebParam(AParams, AName, value);
  return value;
}

}  // namespace

TAttachedFile GetAttachedFile(const std::vector<std::string>& AParams, std::string_view AName) {
  const std::string name(AName);
  TAttachedFile file;
  file.TmpName = ParamValue(AParams, name + "_tmp_name");
  file.Name = ParamValue(AParams, name + "_name");
  file.TheType = ParamValue(AParams, name + "_type");
  file.Size = ParamValue(AParams, name + "_size");
  return file;
}

TAttachedFiles GetAttachedFiles(const std::vector<std::string>& AParams, std::string_view AName) {
  TAttachedFiles files;
  // Example: photo1 and photo2 with names, and photo3 without one, give two records; photo4 is
  // never looked at.
  for (int number = 1; number <= CMaxAttachedFiles; ++number) {
    TAttachedFile file = GetAttachedFile(AParams, std::string(AName) + std::to_string(number));
    // A record whose "_name" is empty ends the list even when its "_tmp_name" is set.
    if (file.Name.empty()) break;
    files.push_back(std::move(file));
  }
  return files;
}

bool HasUploadedFile(const std::vector<std::string>& AParams, std::string_view AName) {
  return !ParamValue(AParams, std::string(AName) + "_tmp_name").empty();
}

void MoveUploadedFile(const std::vector<std::string>& AParams, std::string_view AName,
                      const std::string& ADestFileName) {
  const std::string source = ParamValue(AParams, std::string(AName) + "_tmp_name");
  std::error_code error;
  // The error_code overloads report failure without throwing, so a missing source and a failed
  // copy each raise their own exception here. The temporary file itself stays in place.
  if (source.empty() || !std::filesystem::is_regular_file(source, error)) {
    WriteLog("File not found " + source);
    throw EFileNotFound("Загруженный файл не найден: " + source);
  }
  if (!std::filesystem::copy_file(source, ADestFileName, std::filesystem::copy_options::overwrite_existing, error))
    throw EOSError(error.value(), "Не удалось скопировать загруженный файл " + source + " в " + ADestFileName + ": " +
                                      error.message());
}

}  // namespace nuvra
