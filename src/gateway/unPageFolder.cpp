/*
 * Serves a web page's files from one folder. Read turns an empty name into index.html, admits only
 * plain names with an extension that PageContentType knows, and reads the whole file anew on each
 * call. DefaultBookingPageFolder picks the folder when the settings give none.
 */
#include "unPageFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "cuPaths.h"

namespace nuvra {

namespace {

constexpr std::string_view cIndex = "index.html";

// No path separator can pass, and a leading '.' is refused, so neither ".." nor a hidden file
// reaches the path.
bool IsPlainFileName(std::string_view AName) {
  if (AName.empty() || AName.front() == '.') return false;
  for (const char c : AName)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
          c == '.'))
      return false;
  return true;
}

}  // namespace

std::string PageContentType(std::string_view AName) {
  static const std::pair<std::string_view, std::string_view> types[] = {{".html", "text/html; charset=utf-8"},
                                                                        {".css", "text/css; charset=utf-8"},
                                                                        {".js", "text/javascript; charset=utf-8"},
                                                                        {".json", "application/json; charset=utf-8"},
                                                                        {".svg", "image/svg+xml"},
                                                                        {".png", "image/png"},
                                                                        {".jpg", "image/jpeg"},
                                                                        {".jpeg", "image/jpeg"},
                                                                        {".webp", "image/webp"},
                                                                        {".ico", "image/x-icon"}};
  // The name must be longer than the extension, so a bare ".css" has no type; "logo.jpeg" gives
  // image/jpeg.
  for (const auto& [extension, type] : types)
    if (AName.size() > extension.size() && AName.ends_with(extension)) return std::string(type);
  return {};
}

std::optional<TPageFile> TPageFolder::Read(std::string_view AName) const {
  const std::string_view name = AName.empty() ? cIndex : AName;
  if (!IsPlainFileName(name)) return std::nullopt;
  std::string type = PageContentType(name);
  if (type.empty()) return std::nullopt;
  const std::filesystem::path path = std::filesystem::path(FFolder) / name;
  std::error_code error;
  // The error_code overload keeps a missing or unreadable path from throwing; a folder or other
  // non-regular entry answers nothing.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Only bad() marks a read error; eof after the last byte is expected.
  if (file.bad()) return std::nullopt;
  return TPageFile{std::move(content), std::move(type)};
}

std::string DefaultBookingPageFolder() {
  std::error_code error;
  const std::filesystem::path beside = std::filesystem::path(ProgramFolder()) / "web" / "booking";
  // An error while testing the path counts as no folder and falls back to the macro's path.
  if (std::filesystem::is_directory(beside, error)) return beside.string();
  return NUVRA_SOURCE_BOOKING_PAGE;
}

}  // namespace nuvra
