#include "unBookingCartParams.h"

#include "cuCommaText.h"
#include "cuNumberText.h"
#include "cuText.h"

namespace nuvra {

std::int32_t SelectionCount(std::string_view AValue) {
  for (const std::string_view word : {"on", "yes", "true"})
    if (SameAsciiText(AValue, word)) return 1;
  int count = 0;
  return TryStrToInt(AValue, count) && count > 0 ? count : 0;
}

std::vector<std::string> SelectionEntries(std::string_view AText) {
  std::vector<std::string> entries = CommaTextElements(AText);
  std::erase_if(entries, [](const std::string& AEntry) { return AEntry.empty(); });
  return entries;
}

}  // namespace nuvra
