#pragma once
// The process's log: one file per run, lines "yyyy.mm.dd;hh:nn:ss.zzz;L;text". The free functions below
// write to the process-wide log and do nothing while logging is off (no log opened).

#include <string_view>

namespace nuvra {

void WriteLog(std::string_view AText);      // an information line ("I")
void WriteWarning(std::string_view AText);  // a warning line ("W")
void WriteError(std::string_view AText);    // an error line ("E")

}  // namespace nuvra
