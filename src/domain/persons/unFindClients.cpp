/*
 * Finds the clients that meet a request's switched-on criteria. FindClientsEx refuses a request
 * with none switched on and lower-cases the requested name and e-mail once. It then walks either
 * the clients that have the normalized phone or the whole table, and a collector keeps each record
 * CurrentMatches accepts, stopping the walk at MaxCount IDs. Each search is logged with its
 * switches on entry and its IDs on exit.
 */
#include "unFindClients.h"

#include "cuLocalization.h"
#include "cuLog.h"
#include "cuText.h"
#include "unContactTexts.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unPersonTables.h"

namespace nuvra {

namespace {

constexpr TLocalizedText cNoSearchRequest = {"The search request is not specified", "Поисковый запрос не задан"};

// Writes a criterion's switch into the log as "1" or "0".
const char* Switch(bool AOn) { return AOn ? "1" : "0"; }

// Whether the current client meets every switched-on criterion but the phone, which its caller checked.
bool CurrentMatches(TClientsTable& AClients, const TFindClientsRequest& ARequest, const std::string& AName,
                    const std::string& AEmail) {
  if (ARequest.ByName && LowerCase(AClients.Name()->Value()) != AName) return false;
  if (ARequest.ByEmail && LowerCase(AClients.Email()->Value()) != AEmail) return false;
  return !ARequest.ByBirthday || DateOf(AClients.Birthday()->Value()) == DateOf(ARequest.Birthday);
}

}  // namespace

void RaiseNoSearchRequest() { RaiseLocalizedText(cNoSearchRequest); }

TIDs FindClientsEx(const TFindClientsRequest& ARequest) {
  WriteLog(std::string("FindClientsEx.Begin ") + Switch(ARequest.ByName) + " " + Switch(ARequest.ByPhone) + " " +
           Switch(ARequest.ByBirthday) + " " + Switch(ARequest.ByEmail) + ", " + ARequest.Name + " " + ARequest.Phone +
           " " + ARequest.Email + " " + DateToStr(ARequest.Birthday));
  if (!ARequest.ByName && !ARequest.ByPhone && !ARequest.ByEmail && !ARequest.ByBirthday) RaiseNoSearchRequest();
  auto& clients = dynamic_cast<TClientsTable&>(*ClientsTable);
  // Lowered once here; CurrentMatches lowers each stored value before comparing it with these.
  const std::string name = LowerCase(ARequest.Name);
  const std::string email = LowerCase(ARequest.Email);
  TIDs found;
  const auto collect = [&](bool& ABreak) {
    if (!CurrentMatches(clients, ARequest, name, email)) return;
    found.push_back(clients.Cur());
    // A MaxCount of 0 or less still stops after the first match, since one found ID already
    // reaches it.
    ABreak = static_cast<int>(found.size()) >= ARequest.MaxCount;
  };
  if (ARequest.ByPhone) {
    // Only these IDs are read, so every record the collector sees already meets the phone
    // criterion.
    const TIDs withPhone = clients.PersonsWithPhone(NormalizePhone(ARequest.Phone));
    clients.ForEachRead(withPhone, collect);
  } else {
    clients.ForEachRead(collect);
  }
  WriteLog("FindClientsEx.End " + IDsToCommaText(found));
  return found;
}

}  // namespace nuvra
