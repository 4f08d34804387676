#pragma once
// Reports of severe errors to the maker's notification endpoint ("inform.php").

#include <exception>
#include <string>
#include <string_view>

namespace nuvra {

// The kinds of failure worth a report: a protected file that does not read back, a stream error, running out
// of memory, an operation invalid in the object's state, a failed system call.
bool IsSevereException(const std::exception& E);

// The report's address: AInformURL + "/inform.php?source=" + S + "&text=" + T, both URL-encoded, where
// S = "NuvraApartments.8.35.WebError." + AMachineID + "." + AAccount and T = AText.
std::string ErrorReportURL(std::string_view AInformURL, std::string_view AMachineID, std::string_view AAccount,
                           std::string_view AText);

// Sends AText as a web error of the current worker, between the warnings "SNTNO.Begin" and "SNTNO.End". The
// answer is ignored; a failure is logged and swallowed. Nothing is sent while the InformURL setting is empty.
void SendErrorReport(std::string_view AText);

}  // namespace nuvra
