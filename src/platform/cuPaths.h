#pragma once
// Paths on Linux for a program whose settings and parameters were written with either separator: "/" and
// "\" both separate folders in paths read from outside, and "/" is what this unit writes.

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nuvra {

inline constexpr char PathDelim = '/';

// The running program's full file name (the target of /proc/self/exe); raises std::system_error when the
// kernel does not tell it.
std::string ProgramFileName();
// The running program's folder, with a trailing "/".
std::string ProgramFolder();
// The system temporary folder: TMPDIR when set and not empty, else "/tmp"; with a trailing "/".
std::string TempFolder();

// Every "\" of APath written as "/".
std::string UnifyPathDelimiters(std::string_view APath);
// APath with a trailing "/" (an empty path stays empty).
std::string IncludeTrailingPathDelimiter(std::string_view APath);
// True unless APath starts with a separator.
bool IsRelativePath(std::string_view APath);
// Separators unified and doubled separators made single; then, unless the path starts with ".", every
// "/<folder>/../" is replaced by "/", repeatedly.
std::string NormalizePath(std::string_view APath);

// The last part of APath (after the last separator).
std::string ExtractFileName(std::string_view APath);
// The last part of APath without its extension (the text from its last ".").
std::string ExtractFileNameWithoutExt(std::string_view APath);
// APath with its extension replaced by AExtension (given with its ".").
std::string ChangeFileExt(std::string_view APath, std::string_view AExtension);

// Creates the folder APath with all missing parents; raises std::system_error when that fails.
void ForceDirectories(const std::string& APath);
bool DirectoryExists(const std::string& APath);
// The names (without folder) of the regular files in AFolder, links to regular files included, in the
// order the folder gives them. A folder that cannot be read sets AError and gives the names read so far.
std::vector<std::string> FolderFileNames(const std::string& AFolder, std::error_code& AError);

}  // namespace nuvra
