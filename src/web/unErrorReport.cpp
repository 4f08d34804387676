/*
 * Decides which exceptions deserve a report and builds the notice address from the endpoint, a
 * source and the text. The sending functions read the current worker's environment, do nothing
 * without an InformURL, and log any failure of the request instead of passing it on.
 */
#include "unErrorReport.h"

#include <new>

#include "cuException.h"
#include "cuHttpClient.h"
#include "cuLog.h"
#include "cuURLEncode.h"
#include "unQueryEnvironment.h"

namespace nuvra {

namespace {

constexpr std::string_view CReportSourcePrefix = "NuvraApartments.8.35.WebError.";

std::string ErrorReportSource(std::string_view AMachineID, std::string_view AAccount) {
  return std::string(CReportSourcePrefix) + std::string(AMachineID) + "." + std::string(AAccount);
}

template <class E>
bool Is(const std::exception& AException) {
  // Because of dynamic_cast, each check also matches any class derived from E.
  return dynamic_cast<const E*>(&AException) != nullptr;
}

}  // namespace

bool IsSevereException(const std::exception& E) {
  return Is<EReadProtectedFile>(E) || Is<EStreamError>(E) || Is<EOutOfMemory>(E) || Is<std::bad_alloc>(E) ||
         Is<EInvalidOperation>(E) || Is<EOSError>(E);
}

std::string InformURL(std::string_view AInformURL, std::string_view ASource, std::string_view AText) {
  std::string base(AInformURL);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/inform.php?source=" + URLEncode(ASource) + "&text=" + URLEncode(AText);
}

std::string ErrorReportURL(std::string_view AInformURL, std::string_view AMachineID, std::string_view AAccount,
                           std::string_view AText) {
  return InformURL(AInformURL, ErrorReportSource(AMachineID, AAccount), AText);
}

void SendInform(std::string_view ASource, std::string_view AText) {
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  if (environment.InformURL.empty()) return;
  WriteWarning("SNTNO.Begin");
  try {
    THttpClient().Get(InformURL(environment.InformURL, ASource, AText));
  } catch (const std::exception& E) {
    // Only std::exception failures are caught and logged here; the caller's own error handling
    // goes on.
    WriteError(E);
  }
  WriteWarning("SNTNO.End");
}

void SendErrorReport(std::string_view AText) {
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  SendInform(ErrorReportSource(environment.MachineID, environment.Account), AText);
}

}  // namespace nuvra
