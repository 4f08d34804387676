// TCustomWebPublicQuery: the commands about clients and persons, and the small reference-data and service
// commands.

#include "cuKnot.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "unClientAgentRole.h"
#include "unClientChanges.h"
#include "unContactTexts.h"
#include "unCustomWebPublicQuery.h"
#include "unDomainTableVars.h"
#include "unFindClients.h"
#include "unModules.h"
#include "unNeedValues.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOnlineAccountsTable.h"
#include "unPersonKnots.h"
#include "unPersonParams.h"
#include "unPersonTables.h"
#include "unTableTriggers.h"
#include "unTriggerEvents.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

// FindClient returns at most this many clients; the e-mail and phone searches set no limit here.
constexpr int cMaxFoundClients = 10;
// The module code every list of enabled modules ends with.
constexpr int cAlwaysEnabledModule = 10;

TClientsTable& Clients() { return dynamic_cast<TClientsTable&>(*ClientsTable); }

// Locates AClient in the clients table (inside the caller's read) or raises the not-found text.
void LocateClient(const TID& AClient) {
  // The not-found text receives the requested ID.
  if (!Clients().Locate(AClient)) RaiseClientNotFound(AClient);
}

}  // namespace

void TCustomWebPublicQuery::AddClient(TKnot& AKnot) {
  WriteLog("AddClient");
  // The callback writes the new client with the default values and its guardian.
  nuvra::AddClient(CreateFromParams(*this, ""),
                   [&] { FillCurrentPerson(Clients(), TNeedValues::CreateDefaultValues(), true, AKnot); });
}

void TCustomWebPublicQuery::EditClient(TKnot&) { nuvra::EditClient(ParamByName("id"), CreateFromParams(*this, "")); }

void TCustomWebPublicQuery::WriteFoundClients(const TIDs& AClients, TKnot& AKnot) const {
  // The need values are read once from the command's parameters and shared by every item.
  const TNeedValues needValues = TNeedValues::CreateFromCommandLine(*this, "");
  AKnot.SetDynamicChildren();
  Clients().ForEachRead(AClients,
                        [&](bool&) { FillCurrentPerson(Clients(), needValues, true, *AKnot.AddKnot("Item")); });
}

void TCustomWebPublicQuery::FindClient(TKnot& AKnot) {
  TFindClientsRequest request;
  std::string birthday;
  // Each criterion is switched on by the key's presence, so a name given empty still counts as a
  // criterion.
  request.ByName = FindParamByName("name", request.Name);
  request.ByPhone = FindParamByName("phone", request.Phone);
  request.ByEmail = FindParamByName("email", request.Email);
  request.ByBirthday = FindParamByName("birthday", birthday);
  // The birthday is parsed even when absent, so an absent key still fills Birthday.
  request.Birthday = WebStrToDate(birthday);
  request.MaxCount = cMaxFoundClients;
  WriteFoundClients(FindClientsEx(request), AKnot);
}

void TCustomWebPublicQuery::FindClientByEmail(TKnot& AKnot) {
  TFindClientsRequest request;
  request.Email = ParamByName("email");
  // An empty e-mail raises before any search is run.
  if (request.Email.empty()) RaiseNoSearchRequest();
  request.ByEmail = true;
  WriteFoundClients(FindClientsEx(request), AKnot);
}

void TCustomWebPublicQuery::FindClientByPhone(TKnot& AKnot) {
  TFindClientsRequest request;
  request.Phone = ParamByName("phone");
  // Text with no phone digits, such as "abc", normalizes to empty and raises.
  if (NormalizePhone(request.Phone).empty()) RaiseNoSearchRequest();
  request.ByPhone = true;
  WriteFoundClients(FindClientsEx(request), AKnot);
}

void TCustomWebPublicQuery::GetClient(TKnot& AKnot) {
  WriteLog("GetClient.Begin");
  TClientsTable& clients = Clients();
  const TNuvraTableReadGuard read(clients);
  LocateClient(ParamByName("client"));
  // Unlike ViewClient, GetClient checks read access with true; the result is not examined here.
  clients.CurrentCheckReadAccess(true);
  FillCurrentPerson(clients, TNeedValues::CreateFromCommandLine(*this, ""), true, AKnot);
  WriteLog("GetClient.End");
}

void TCustomWebPublicQuery::ViewClient(TKnot& AKnot) {
  TClientsTable& clients = Clients();
  const TNuvraTableReadGuard read(clients);
  LocateClient(ParamByName("id"));
  FillCurrentPerson(clients, TNeedValues::CreateFromCommandLine(*this, ""), true, AKnot);
}

void TCustomWebPublicQuery::ListActualNames(TNuvraTable& ATable, TKnot& AKnot) const {
  AKnot.SetDynamicChildren();
  // Only records that are actual at Date() and readable by the session are listed, and the list is
  // sorted by name.
  ATable.ForEachRead(
      [&](bool&) {
        if (!ATable.CurrentCheckReadAccess(false)) return;
        TKnot* item = AKnot.AddKnot("Item");
        item->WriteStr("ID", ATable.Cur());
        item->WriteStr("Name", ATable.CurrentDisplayName());
      },
      Date());
  AKnot.SortKnots("Name");
}

void TCustomWebPublicQuery::GetEmployees(TKnot& AKnot) {
  WriteLog("GetEmployees.Begin");
  ListActualNames(*PersonsTable, AKnot);
  WriteLog("GetEmployees.End");
}

void TCustomWebPublicQuery::GetFilials(TKnot& AKnot) {
  WriteLog("GetFilials.Begin");
  // The buildings table is checked as active first; the persons table is not.
  CheckTableActive(*BuildingsTable);
  ListActualNames(*BuildingsTable, AKnot);
  WriteLog("GetFilials.End");
}

void TCustomWebPublicQuery::GetDataBaseEnabledModules(TKnot& AKnot) {
  WriteLog("GetDataBaseEnabledModules");
  const TTableDataBaseLink* dataBase = ClientsTable->DataBase();
  std::string modules;
  // Each enabled module code is followed by a comma, then the fixed code ends the list. For
  // example, codes 3 and 7 give "3,7,10", and no enabled modules give "10".
  for (const TModuleCode code : dataBase->EnabledModules()) modules += std::to_string(code) + ",";
  AKnot.WriteStr("Modules", modules + std::to_string(cAlwaysEnabledModule));
}

void TCustomWebPublicQuery::RequestPhoneCallback(TKnot&) {
  TTriggerEventParams params;
  // The four parameters are passed to the trigger under upper-case keys.
  params.Values()["URL"] = TVariant(ParamByName("url"));
  params.Values()["NAME"] = TVariant(ParamByName("name"));
  params.Values()["CONTACT"] = TVariant(ParamByName("contact"));
  params.Values()["NOTES"] = TVariant(ParamByName("notes"));
  CallTableTrigger(cPhoneCallbackAskedEvent, tepkAutomatic, params);
}

void TCustomWebPublicQuery::SetPromouterRole(TKnot& AKnot) {
  const TID client = ParamByName("client");
  // The role is changed first. The response is filled only when an online account belongs to the
  // client, and is otherwise left empty.
  SetClientAgentRole(client, WebStrToBool(ParamByName("enabled")));
  auto& accounts = dynamic_cast<TOnlineAccountsTable&>(*OnlineClientsTable);
  const TNuvraTableReadGuard read(accounts);
  if (accounts.Locate1(accounts.ClientID(), TVariant(client))) FillCurrentOnlineAccount(AKnot, false);
}

}  // namespace nuvra
