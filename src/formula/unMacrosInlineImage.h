#pragma once
// Pictures of HTML templates written inline: an <img> tag whose source is a data URL of the file's bytes.

#include <string>
#include <string_view>

namespace nuvra {

// "image/png", "image/gif", "image/bmp" or "image/jpeg" by the file's extension (Latin case ignored); "" for
// any other extension.
std::string_view ImageMimeType(std::string_view AFileName);
// <img src="data:MIME;base64,BYTES"/> of the file AFileName; a file that cannot be read is logged and gives
// no bytes.
std::string GetHTMLInlineImageFromFile(const std::string& AFileName);

}  // namespace nuvra
