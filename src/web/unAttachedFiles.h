#pragma once
// Files uploaded with a query: the front end passes a file under a name N as the parameters N_tmp_name,
// N_name, N_type and N_size.

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// One uploaded file as the front end describes it.
struct TAttachedFile {
  std::string TmpName;   // path of the uploaded temporary file
  std::string Name;      // the file's name on the sender's computer
  std::string TheType;   // content type
  std::string Size;      // size, as text
  std::string DestName;  // where a command stored it (filled by the commands)
};
using TAttachedFiles = std::vector<TAttachedFile>;

// The record from the four parameters of AName.
TAttachedFile GetAttachedFile(const std::vector<std::string>& AParams, std::string_view AName);
// AName1, AName2, ... up to AName1000, stopping before the first number whose "_name" is empty.
TAttachedFiles GetAttachedFiles(const std::vector<std::string>& AParams, std::string_view AName);
// The "_tmp_name" parameter of AName is present and not empty.
bool HasUploadedFile(const std::vector<std::string>& AParams, std::string_view AName);
// Copies the uploaded temporary file of AName over ADestFileName; raises when the temporary file is missing.
void MoveUploadedFile(const std::vector<std::string>& AParams, std::string_view AName,
                      const std::string& ADestFileName);

}  // namespace nuvra
