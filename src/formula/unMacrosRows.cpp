/*
 * The base row source knows two row-number fields from FIndex; for example, FIndex 0 gives "#" =
 * "1" and "#+1" = "2". GetRowCount walks the source from First to Eof, so the source is left on
 * its end position.
 */
#include "unMacrosRows.h"

namespace nuvra {

void TMacroRows::GetFieldNames(std::vector<std::string>& AFieldNames, std::vector<std::string>* ACaptions) {
  AFieldNames.emplace_back(cRowNumberName);
  AFieldNames.emplace_back(cRowNumberPlusOneName);
  if (ACaptions == nullptr) return;
  ACaptions->emplace_back("Номер строки");
  ACaptions->emplace_back("Номер строки, увеличенный на 1");
}

std::string TMacroRows::GetValue(std::string_view AFieldName) {
  if (AFieldName == cRowNumberName) return std::to_string(FIndex + 1);
  if (AFieldName == cRowNumberPlusOneName) return std::to_string(FIndex + 2);
  return {};
}

int TMacroRows::GetRowCount() {
  int count = 0;
  for (First(); !Eof(); Next()) ++count;
  return count;
}

}  // namespace nuvra
