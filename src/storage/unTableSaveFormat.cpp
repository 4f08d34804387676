/*
 * Finds the registered format class for this format's version to read a file's content ID, and
 * raises the error for formats that cannot be written.
 */
#include "unTableSaveFormat.h"

#include "cuException.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"

namespace nuvra {

std::string TNuvraTableSaveFormat::GetContentIDFromFile(const std::string& AFileName) {
  const TNuvraTableSaveFormatClass* Format = TableSaveFormats().FindByVersion(GetVersion());
  if (Format == nullptr) RaiseInvalidFileFormat();
  // The call is qualified with the namespace so it reaches the free function, not this member.
  return nuvra::GetContentIDFromFile(AFileName, *Format);
}

void TNuvraTableSaveFormat::RaiseFormatIsReadOnly() const {
  throw Exception("Writing table files of the format " + GetDescription() + " is not supported");
}

}  // namespace nuvra
