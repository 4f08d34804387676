/*
 * Path helpers that accept "/" and "\" alike on input and write "/": program and temporary
 * folders, delimiter unification, normalization, name and extension parts, folder creation and
 * listing. Most helpers unify delimiters before they look at a path; ExtractFileName and
 * ChangeFileExt instead search for either delimiter. Failures of the file system calls are raised
 * as std::system_error, except in FolderFileNames, which reports them through its error argument.
 */
#include "cuPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace nuvra {

namespace {

bool IsPathDelimiter(char ACh) { return ACh == '/' || ACh == '\\'; }

std::size_t LastDelimiter(std::string_view APath) { return APath.find_last_of("/\\"); }

// Removes the first "/<folder>/../" of APath (a folder that is not "." or ".."); false when there is none.
bool RemoveParentStep(std::string& APath) {
  // Each "/../" is tried in turn, and one that cannot be removed is skipped by searching again
  // from just past it. For "/a/b/../c", up is 4 and folderStart is 2, so the folder is "b", and
  // erasing the five characters "b/../" gives "/a/c".
  for (std::size_t up = APath.find("/../"); up != std::string::npos; up = APath.find("/../", up + 1)) {
    // A "/../" at the very start has no folder before it to remove.
    if (up == 0) continue;
    const std::size_t folderStart = APath.rfind('/', up - 1);
    // Without a "/" before the folder, as in "a/../b", the folder is left alone.
    if (folderStart == std::string::npos) continue;
    const std::string_view folder = std::string_view(APath).substr(folderStart + 1, up - folderStart - 1);
    if (folder == "." || folder == "..") continue;
    APath.erase(folderStart + 1, up + 4 - (folderStart + 1));
    return true;
  }
  return false;
}

}  // namespace

std::string ProgramFileName() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::system_error(error, "Cannot read the program's file name");
  return path.string();
}

std::string ProgramFolder() {
  const std::string program = ProgramFileName();
  // /proc/self/exe links to an absolute path, so the result keeps everything up to and including
  // the last "/".
  return program.substr(0, program.rfind('/') + 1);
}

std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  // IncludeTrailingPathDelimiter also rewrites any "\" in TMPDIR as "/".
  return IncludeTrailingPathDelimiter(folder != nullptr && *folder != '\0' ? folder : "/tmp");
}

std::string UnifyPathDelimiters(std::string_view APath) {
  std::string result(APath);
  for (char& ch : result)
    if (ch == '\\') ch = '/';
  return result;
}

std::string IncludeTrailingPathDelimiter(std::string_view APath) {
  std::string result = UnifyPathDelimiters(APath);
  if (!result.empty() && result.back() != PathDelim) result += PathDelim;
  return result;
}

// An empty path counts as relative, and a leading "\" makes a path absolute just as "/" does.
bool IsRelativePath(std::string_view APath) { return APath.empty() || !IsPathDelimiter(APath.front()); }

std::string NormalizePath(std::string_view APath) {
  std::string result;
  for (char ch : UnifyPathDelimiters(APath))
    if (ch != PathDelim || result.empty() || result.back() != PathDelim) result += ch;
  // Paths such as "./x/../y" or "../a" are left unresolved. A trailing "/.." has no "/" after it,
  // so it is never matched either. For "a/b/../c": up is 3 and folderStart is 1, so "b/../" is
  // erased and "a/c" remains.
  if (!result.starts_with('.'))
    while (RemoveParentStep(result)) {
    }
  return result;
}

std::string ExtractFileName(std::string_view APath) {
  const std::size_t delimiter = LastDelimiter(APath);
  return std::string(delimiter == std::string_view::npos ? APath : APath.substr(delimiter + 1));
}

std::string ExtractFileNameWithoutExt(std::string_view APath) {
  std::string name = ExtractFileName(APath);
  // Only the last part is searched, so "x.d/name" gives "name" and ".profile" gives an empty name.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::string ChangeFileExt(std::string_view APath, std::string_view AExtension) {
  const std::size_t delimiter = LastDelimiter(APath);
  const std::size_t dot = APath.rfind('.');
  // A dot counts only after the last delimiter: "a.b/c" with ".txt" becomes "a.b/c.txt", and
  // "c.tar.gz" with ".zip" becomes "c.tar.zip".
  const bool hasExtension = dot != std::string_view::npos && (delimiter == std::string_view::npos || dot > delimiter);
  return std::string(hasExtension ? APath.substr(0, dot) : APath) + std::string(AExtension);
}

void ForceDirectories(const std::string& APath) {
  std::string folder = APath;
  while (folder.size() > 1 && folder.back() == PathDelim) folder.pop_back();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::system_error(error, "Cannot create the folder " + APath);
}

bool DirectoryExists(const std::string& APath) {
  std::error_code error;
  return std::filesystem::is_directory(APath, error);
}

std::vector<std::string> FolderFileNames(const std::string& AFolder, std::error_code& AError) {
  std::vector<std::string> names;
  AError.clear();
  // The loop stops at the first error. The names gathered so far are returned with AError set.
  for (std::filesystem::directory_iterator it(AFolder, AError), end; !AError && it != end; it.increment(AError)) {
    std::error_code typeError;  // an entry removed meanwhile is simply not a file
    // is_regular_file follows symbolic links, so a link to a regular file is listed too. A link to
    // a folder and a broken link are not listed.
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  return names;
}

}  // namespace nuvra
