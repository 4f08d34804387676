#pragma once
// Pictures of HTML templates written inline: an <img> tag whose source is a data URL of the file's bytes.

#include <string>

namespace nuvra {

// <img src="data:MIME;base64,BYTES"/> of the file AFileName. The MIME type follows the extension (Latin case
// ignored): "image/png", "image/gif", "image/bmp", "image/jpeg" for jpg, jpeg, jpe and jfif, none for any
// other. A file that cannot be read is logged and gives no bytes.
std::string GetHTMLInlineImageFromFile(const std::string& AFileName);

}  // namespace nuvra
