/*
 * Builds an HTML <img> tag whose source is a data URL of a file's bytes. The file is read whole; a
 * read error is logged and yields no bytes. The MIME type comes from the extension and the bytes
 * are Base64-encoded with OpenSSL. The start and end of the work are logged.
 */
#include "unMacrosInlineImage.h"

#include <openssl/evp.h>

#include <array>
#include <utility>

#include "cuFileBytes.h"
#include "cuLog.h"
#include "cuText.h"

namespace nuvra {

namespace {

std::string Base64(std::string_view ABytes) {
  // Each 3 input bytes become 4 characters, rounded up; for example, 5 bytes give 8 characters.
  // The string is then cut to the count EVP_EncodeBlock reports.
  std::string result(4 * ((ABytes.size() + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(result.data()),
                      reinterpret_cast<const unsigned char*>(ABytes.data()), static_cast<int>(ABytes.size()));
  result.resize(static_cast<std::size_t>(written));
  return result;
}

std::string ReadImageBytes(const std::string& AFileName) {
  try {
    return ReadFileBytes(AFileName);
  } catch (const std::exception& E) {
    WriteError("GetHTMLInlineImageFromFile " + AFileName, E);
    return {};
  }
}

// The MIME type by the extension; "" for one that is not an image type.
std::string_view ImageMimeType(std::string_view AFileName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> cTypes = {{
      {"png", "image/png"},
      {"gif", "image/gif"},
      {"bmp", "image/bmp"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"jpe", "image/jpeg"},
      {"jfif", "image/jpeg"},
  }};
  // Only the text after the last dot counts, so "a.b.PNG" gives "PNG", which matches "png". A name
  // without a dot, or an unknown extension, gives "", and the tag then reads "data:;base64,".
  const std::size_t dot = AFileName.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view extension = AFileName.substr(dot + 1);
  for (const auto& [known, type] : cTypes)
    if (SameAsciiText(extension, known)) return type;
  return {};
}

}  // namespace

std::string GetHTMLInlineImageFromFile(const std::string& AFileName) {
  WriteLog("GetHTMLInlineImageFromFile.Begin");
  std::string tag = "<img src=\"data:";
  tag += ImageMimeType(AFileName);
  tag += ";base64,";
  tag += Base64(ReadImageBytes(AFileName));
  tag += "\"/>";
  WriteLog("GetHTMLInlineImageFromFile.End");
  return tag;
}

}  // namespace nuvra
