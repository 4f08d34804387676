#pragma once
// TPageFolder: the files of a web page (HTML, CSS, JavaScript, pictures) that the gateway serves from one
// folder, by plain file name only, so no request reaches a file outside it.

#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// One file of the folder, read whole.
struct TPageFile {
  std::string Content;
  std::string ContentType;
};

// Reads files of one folder on each request (an edited page is served at once); holds only the folder's name.
class TPageFolder {
 public:
  explicit TPageFolder(std::string AFolder) : FFolder(std::move(AFolder)) {}

  const std::string& Folder() const { return FFolder; }
  // The file AName of the folder ("" is "index.html"); nothing for a name with a folder part, a leading ".",
  // a kind of file a page does not use, or a file that is missing or not a regular file.
  std::optional<TPageFile> Read(std::string_view AName) const;

 private:
  std::string FFolder;
};

// The content type of a page file by its extension; empty for a kind the folder does not serve.
std::string PageContentType(std::string_view AName);

// The booking page's folder when the settings name none: "web/booking" beside the program when it exists,
// else the source tree's "web/booking" (a program run from its build folder).
std::string DefaultBookingPageFolder();

}  // namespace nuvra
