/*
 * Checks and lookups around online accounts. OnlineAccounts casts the shared online-clients table,
 * and CurrentAccountPerson finds the client or partner behind whichever account is current.
 * LocateOwnAccount moves to an account and then lets CheckCurrentAccountOwner judge the browser
 * user against that current record, so the locate must come first. SendPasswordRestore finds an
 * account by login, reads its person's e-mail and raises the restore event with the stored
 * password.
 */
#include "unOnlineAccountAccess.h"

#include "cuException.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOnlineAccountsTable.h"
#include "unPassword.h"
#include "unPersonTables.h"
#include "unTableTriggers.h"
#include "unTriggerEvents.h"
#include "unUserSession.h"

namespace nuvra {

namespace {

// Thrown as it stands, not localized, for an employee with no session user or for a user type
// other than E, C or P.
constexpr const char* cInvalidSession = "INVALIDSESSION";
constexpr const char* cAccountNotFound = "Учетная запись не найдена в базе данных";

constexpr TLocalizedText cForeignAccount = {"The account belongs to another person",
                                            "Учетная запись принадлежит другому лицу"};
constexpr TLocalizedText cEncodedPasswordTyped = {"A password may not begin with \"[ENCODEDPSW]:\"",
                                                  "Пароль не может начинаться с \"[ENCODEDPSW]:\""};

// Refuses unless AUser may act on the current account.
void CheckCurrentAccountOwner(const TBrowserUser& AUser) {
  // An employee may act on any account: only a session with a user is needed, and the account's
  // owner is not looked at.
  if (AUser.Type == "E") {
    if (UserSession() == nullptr || UserSession()->User().empty()) throw Exception(cInvalidSession);
    return;
  }
  if (AUser.Type != "C" && AUser.Type != "P") throw Exception(cInvalidSession);
  TOnlineAccountsTable& accounts = OnlineAccounts();
  // A client user is matched against the account's client, a partner user against its partner.
  const TID owner = (AUser.Type == "C" ? accounts.ClientID() : accounts.PartnerID())->Value();
  // An empty Person never matches, even when the account's owner field is empty too.
  if (AUser.Person.empty() || owner != AUser.Person) RaiseLocalizedText(cForeignAccount);
}

}  // namespace

// A reference dynamic_cast: a table of another type throws std::bad_cast instead of giving null.
TOnlineAccountsTable& OnlineAccounts() { return dynamic_cast<TOnlineAccountsTable&>(*OnlineClientsTable); }

TAccountPerson CurrentAccountPerson() {
  TOnlineAccountsTable& accounts = OnlineAccounts();
  const TID client = accounts.ClientID()->Value();
  // The client wins when both are set. Only an account with an empty client falls back to its
  // partner, whose ID may itself be empty.
  if (!client.empty()) return {dynamic_cast<TClientsTable*>(ClientsTable), client, false};
  return {dynamic_cast<TCustomPersonsTable*>(PartnersTable), accounts.PartnerID()->Value(), true};
}

bool LocateAccountPerson(const TAccountPerson& APerson) {
  // Short-circuits, so Locate runs only with a table and a non-empty ID. On false, the caller
  // decides whether to raise.
  return APerson.Table != nullptr && !APerson.ID.empty() && APerson.Table->Locate(APerson.ID);
}

void RaisePersonNotFound() { throw Exception("OBJECTNOTFOUND"); }

void LocateOwnAccount(const TID& AAccount, const TBrowserUser& AUser) {
  // An empty ID is refused before any Locate and gets the same text as a missing account.
  if (AAccount.empty() || !OnlineAccounts().Locate(AAccount)) throw Exception(cAccountNotFound);
  CheckCurrentAccountOwner(AUser);
}

std::string SendPasswordRestore(const std::string& ALogin) {
  WriteLog("RestorePassword " + ALogin);
  TOnlineAccountsTable& accounts = OnlineAccounts();
  // Held until the end, so the located account stays current when CallTriggerForCurrent raises the
  // event for it.
  const TNuvraTableReadGuard read(accounts);
  // An empty login is refused without a lookup.
  if (ALogin.empty() || !accounts.Locate1(accounts.Login(), TVariant(ALogin))) {
    WriteWarning("OnlineAccountNotFound");
    throw Exception("Логин \"" + ALogin + "\" не найден в базе данных");
  }
  WriteLog("OnlineAccount " + accounts.Cur());
  WriteLog("SendPasswordRestoreEmailForCurrentOnlineAccount");
  std::string personEmail;
  const TAccountPerson person = CurrentAccountPerson();
  // A missing person table or person leaves the returned e-mail empty instead of refusing.
  if (person.Table != nullptr) {
    const TNuvraTableReadGuard readPersons(*person.Table);
    if (LocateAccountPerson(person)) personEmail = person.Table->Email()->Value();
  }
  // Read while the account is current and captured by reference into the lambda that sets the
  // event's PASSWORD parameter.
  const std::string storedPassword = accounts.Password()->Value();
  accounts.CallTriggerForCurrent(
      cPasswordRestoreAskedEvent, tepkAutomatic,
      [&storedPassword](TTriggerEventParams& AParams) { AParams.Values()["PASSWORD"] = TVariant(storedPassword); });
  return personEmail;
}

void CheckTypedPassword(const std::string& APassword) {
  // Only the prefix is tested.
  if (APassword.starts_with(cEncodedPasswordPrefix)) RaiseLocalizedText(cEncodedPasswordTyped);
}

}  // namespace nuvra
