#pragma once
// Reports of severe errors to the maker's notification endpoint ("inform.php").

#include <exception>
#include <string>
#include <string_view>

namespace nuvra {

// The kinds of failure worth a report: a protected file that does not read back, a stream error, running out
// of memory, an operation invalid in the object's state, a failed system call.
bool IsSevereException(const std::exception& E);

// The address of a notice to the maker: AInformURL + "/inform.php?source=" + ASource + "&text=" + AText, both
// URL-encoded.
std::string InformURL(std::string_view AInformURL, std::string_view ASource, std::string_view AText);

// The report's address: InformURL with the source "NuvraApartments.8.35.WebError." + AMachineID + "." +
// AAccount.
std::string ErrorReportURL(std::string_view AInformURL, std::string_view AMachineID, std::string_view AAccount,
                           std::string_view AText);

// Sends a notice to the maker's endpoint of the current worker (its InformURL setting), between the warnings
// "SNTNO.Begin" and "SNTNO.End". The answer is ignored; a failure is logged and swallowed. Nothing is sent
// while the InformURL setting is empty.
void SendInform(std::string_view ASource, std::string_view AText);

// Sends AText as a web error of the current worker (SendInform).
void SendErrorReport(std::string_view AText);

}  // namespace nuvra
