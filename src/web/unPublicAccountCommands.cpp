// TCustomWebPublicQuery: the online accounts of clients and partners (register, log in, read, edit, restore),
// the program users' login, and the phone and e-mail confirmation codes.

#include <algorithm>
#include <string>
#include <vector>

#include "cuKnot.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "cuText.h"
#include "unContactConfirmation.h"
#include "unContactTexts.h"
#include "unCustomWebPublicQuery.h"
#include "unDomainTableVars.h"
#include "unFindClients.h"
#include "unGeneralValuesTable.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOnlineAccountAccess.h"
#include "unOnlineAccountChanges.h"
#include "unOnlineAccountsTable.h"
#include "unPersonParams.h"
#include "unPersonTables.h"
#include "unPromoutersTable.h"
#include "unQueryEnvironment.h"
#include "unUserSession.h"
#include "unUsersTable.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

// Action code passed to LogUserAction when a program user logs in.
constexpr int cLoginUserAction = 1;
// User data fields "Info1" to "Info24" are written for an account's person.
constexpr int cInfoCount = 24;

// Exception texts shown to the page. They tell an unknown login apart from a wrong password,
// separately for online accounts and program users.
constexpr const char* cNoLogin = "Укажите логин";
constexpr const char* cUnknownAccountLogin =
    "Неправильный логин. Учетная запись с таким логином не существует в базе данных";
constexpr const char* cWrongAccountPassword =
    "Неверный пароль. Учетная запись с таким логином существует, но пароль введен неверно";
constexpr const char* cUnknownUserLogin =
    "Неправильный логин. Пользователь с таким логином не существует в базе данных";
constexpr const char* cWrongUserPassword =
    "Неверный пароль. Пользователь с таким логином существует, но пароль введен неверно";

// The reference casts throw std::bad_cast if the shared table is of another type.
TClientsTable& Clients() { return dynamic_cast<TClientsTable&>(*ClientsTable); }
TUsersTable& Users() { return dynamic_cast<TUsersTable&>(*UsersTable); }

// The browser user of the running worker's session.
TBrowserUser CurrentBrowserUser() {
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  return {environment.BrowserUserType, environment.BrowserUserID};
}

// With account "main", type 'C', person "17" and login "ann", this gives "main-C17-ann". Callers
// use 'C' for clients, 'P' for partners and 'E' for employees.
std::string SessionString(char AType, const TID& APerson, const std::string& ALogin) {
  return CurrentQueryEnvironment().Account + "-" + AType + APerson + "-" + ALogin;
}

// The access item names of a users record's text (one per line) as a sorted comma text, with the old name
// "Matrix" beside "All.Matrix".
std::string AccessItemsText(const std::string& AItems) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // The condition is <= so the last line counts even without a trailing newline. An empty text
  // runs once, finds no name and stops.
  while (start <= AItems.size()) {
    const std::size_t end = std::min(AItems.find('\n', start), AItems.size());
    const std::string name = Trim(std::string_view(AItems).substr(start, end - start));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  // Sorting then removing duplicates makes the result independent of line order and repeats. For
  // example, "B\n A\n\nAll.Matrix\nB" gives "A,All.Matrix,B".
  std::ranges::sort(names);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  constexpr std::string_view inner = ",All.Matrix,";
  // Applies only when "All.Matrix" has names on both sides. The example above becomes
  // "A,All.Matrix,Matrix,B".
  if (const std::size_t at = text.find(inner); at != std::string::npos) text.insert(at + inner.size(), "Matrix,");
  // Covers "All.Matrix" as the first name, where the inner pattern cannot match: "All.Matrix,B"
  // gives "Matrix,All.Matrix,B".
  return text.starts_with("All.Matrix") ? "Matrix," + text : text;
}

void WriteAccountPersonValues(const TAccountPerson& APerson, TKnot& AKnot) {
  // Expects APerson.Table to be non-null and already located on the person;
  // FillCurrentOnlineAccount ensures both.
  TCustomPersonsTable& persons = *APerson.Table;
  if (persons.CurrentIsCompany()) AKnot.WriteBool("IsCompany", true);
  AKnot.WriteStr("Name", persons.Name()->Value());
  AKnot.WriteStr("Phone", persons.Phone()->AsDisplayText());
  AKnot.WriteStr("Email", persons.Email()->Value());
  // Only non-partners get a Discount, and a null discount is written as 0.
  if (!APerson.IsPartner) {
    const TVariant discount = persons.FindField("Discount")->AsVariant();
    AKnot.WriteInt("Discount", discount.IsNull() ? 0 : static_cast<int>(discount.AsInteger()));
  }
  for (int i = 1; i <= cInfoCount; ++i) {
    TNuvraField* info = persons.FindField("Info" + std::to_string(i));
    // Null infos are skipped, but a non-null empty text is still written.
    if (info != nullptr && !info->IsNull()) AKnot.WriteStr("Info" + std::to_string(i), info->AsVariant().AsString());
  }
}

void WriteAgentRole(const TID& AClient, const TID& APartner, TKnot& AKnot) {
  auto* agents = dynamic_cast<TPromoutersTable*>(PromoutersTable);
  // Without an agents table of this type, no agent keys are written.
  if (agents == nullptr) return;
  const TNuvraTableReadGuard read(*agents);
  // The client ID is tried first; the partner ID is tried only when no record matches the client.
  const bool found = (!AClient.empty() && agents->Locate1(agents->ClientID(), TVariant(AClient))) ||
                     (!APartner.empty() && agents->Locate1(agents->PartnerID(), TVariant(APartner)));
  if (!found) return;
  AKnot.WriteBool("IsPromouter", true);
  // After Locate1 the current record is the agent, so Cur() is the agent's ID.
  AKnot.WriteStr("PromouterID", agents->Cur());
}

// Checks a code typed for AContact, the master code of the settings accepted too.
void CheckConfirmCodeOfSettings(const TConfirmContact& AContact, const std::string& ACode) {
  CheckConfirmCode(AContact, ACode, CurrentQueryEnvironment().ConfirmMasterCode);
}

}  // namespace

void TCustomWebPublicQuery::InstallConfirmCodeChecks() {
  // The callbacks capture nothing and copy the views into strings before building the contact.
  SetPhoneConfirmCodeCheck([](std::string_view ACode, std::string_view APhone) {
    CheckConfirmCodeOfSettings(PhoneContact(std::string(APhone)), std::string(ACode));
  });
  SetEmailConfirmCodeCheck([](std::string_view ACode, std::string_view AEmail) {
    CheckConfirmCodeOfSettings(EmailContact(std::string(AEmail)), std::string(ACode));
  });
}

void TCustomWebPublicQuery::FillCurrentOnlineAccount(TKnot& AKnot, bool AWithSession) {
  // Works on the accounts table's current record, which the caller must have positioned.
  TOnlineAccountsTable& accounts = OnlineAccounts();
  const TAccountPerson person = CurrentAccountPerson();
  if (person.Table == nullptr) RaisePersonNotFound();
  {
    const TNuvraTableReadGuard read(*person.Table);
    if (!LocateAccountPerson(person)) RaisePersonNotFound();
    WriteAccountPersonValues(person, AKnot);
  }
  const std::string login = accounts.Login()->Value();
  AKnot.WriteStr("ID", accounts.Cur());
  // The account's ID goes out under both names.
  AKnot.WriteStr("OnlineAccountID", accounts.Cur());
  if (person.IsPartner) AKnot.WriteBool("IsPartner", true);
  AKnot.WriteStr("PersonID", person.ID);
  // Partners get type 'P' in the session string, everyone else 'C'.
  if (AWithSession) AKnot.WriteStr("Session", SessionString(person.IsPartner ? 'P' : 'C', person.ID, login));
  AKnot.WriteStr("Login", login);
  const TID client = accounts.ClientID()->Value();
  const TID partner = accounts.PartnerID()->Value();
  if (!client.empty()) AKnot.WriteStr("ClientID", client);
  if (!partner.empty()) AKnot.WriteStr("PartnerID", partner);
  WriteAgentRole(client, partner, AKnot);
}

void TCustomWebPublicQuery::FillCurrentUser(TKnot& AKnot) {
  // Reads the users table's current record, which the caller must have located.
  TUsersTable& users = Users();
  AKnot.WriteStr("ID", users.Cur());
  AKnot.WriteStr("ReadItems", AccessItemsText(users.ReadItems()->Value()));
  AKnot.WriteStr("WriteItems", AccessItemsText(users.WriteItems()->Value()));
  const std::string login = users.Login()->Value();
  // Raises when the table is missing or the person is not found. Otherwise it writes the ID under
  // AField, then the display name and the session.
  const auto writePerson = [&](TNuvraTable* ATable, std::string_view AField, char AType, const TID& APerson) {
    if (ATable == nullptr) RaisePersonNotFound();
    const TNuvraTableReadGuard read(*ATable);
    if (!ATable->Locate(APerson)) RaisePersonNotFound();
    AKnot.WriteStr(AField, APerson);
    AKnot.WriteStr("Name", ATable->CurrentDisplayName());
    AKnot.WriteStr("Session", SessionString(AType, APerson, login));
  };
  const TID employee = users.EmployeeID()->Value();
  // A partner counts only while the PartnerID field is active.
  const TID partner = users.PartnerID()->Active() ? users.PartnerID()->Value() : TID();
  // An employee takes precedence over a partner. With neither, only ID and the item lists are
  // written.
  if (!employee.empty())
    writePerson(PersonsTable, "EmployeeID", 'E', employee);
  else if (!partner.empty())
    writePerson(PartnersTable, "PartnerID", 'P', partner);
}

void TCustomWebPublicQuery::Login(const std::string& ALogin, const std::string& APassword, TKnot& AKnot,
                                  bool ALoginFromINN, bool ALoginFromPhone, bool ALoginFromEmail) {
  // The login is normalized as a phone and lowered once, so each candidate is compared without
  // reparsing.
  const std::string phone = NormalizePhone(ALogin);
  const std::string lower = LowerCase(ALogin);
  TOnlineAccountsTable& accounts = OnlineAccounts();
  // Both reads are held for the whole scan, because the account's person may be looked up in the
  // clients table.
  const TNuvraTableReadGuard readClients(Clients());
  const TNuvraTableReadGuard readAccounts(accounts);
  // The checks run in order: the login exactly (case-sensitive), then the e-mail ignoring case,
  // then the normalized phone when it is not empty, then the INN as exact text. Each check after
  // the first applies only when its flag is set.
  const auto matches = [&](TCustomPersonsTable& APersons) {
    if (accounts.Login()->Value() == ALogin) return true;
    if (ALoginFromEmail && LowerCase(APersons.Email()->Value()) == lower) return true;
    if (ALoginFromPhone && !phone.empty() && NormalizePhone(APersons.Phone()->AsDisplayText()) == phone) return true;
    TNuvraField* inn = APersons.FindField("INN");
    return ALoginFromINN && inn != nullptr && !inn->IsNull() && inn->AsVariant().AsString() == ALogin;
  };
  // The first matching account in record order wins. Its password is the only one checked, so a
  // wrong password there raises even if a later account would also match.
  for (int index = 0; index < accounts.RecordCount(); ++index) {
    accounts.SetCurrentRecordIndex(index);
    const TAccountPerson person = CurrentAccountPerson();
    if (person.Table == nullptr) continue;
    const TNuvraTableReadGuard readPersons(*person.Table);
    // An account whose person cannot be located is skipped, not reported.
    if (!LocateAccountPerson(person) || !matches(*person.Table)) continue;
    if (!accounts.CurrentPasswordIs(APassword)) throw Exception(cWrongAccountPassword);
    FillCurrentOnlineAccount(AKnot, true);
    return;
  }
  throw Exception(cUnknownAccountLogin);
}

void TCustomWebPublicQuery::LoginClient(TKnot& AKnot) {
  // "email" is used only when "login" is empty.
  std::string login = ParamByName("login");
  if (login.empty()) login = ParamByName("email");
  // A login of only spaces is refused as well.
  if (Trim(login).empty()) throw Exception(cNoLogin);
  const std::string password = ParamByName("password");
  CheckTypedPassword(password);
  Login(login, password, AKnot, WebStrToBool(ParamByName("loginfrom_inn")),
        WebStrToBool(ParamByName("loginfrom_phone")), WebStrToBool(ParamByName("loginfrom_email")));
}

void TCustomWebPublicQuery::LoginUser(TKnot& AKnot) {
  const std::string login = ParamByName("login");
  if (Trim(login).empty()) throw Exception(cNoLogin);
  const std::string password = ParamByName("password");
  CheckTypedPassword(password);
  TUsersTable& users = Users();
  bool loginValid = false;
  bool passwordValid = false;
  TID user;
  // FindUser reports separately whether the login exists and whether the password matches, so the
  // two texts below can differ.
  users.FindUser(login, password, loginValid, passwordValid, user);
  if (!loginValid) throw Exception(cUnknownUserLogin);
  if (!passwordValid) throw Exception(cWrongUserPassword);
  TNuvraDataBase& dataBase = *NuvraDataBase();
  // The user's session holds for this command only: later queries of a standing worker keep its browser user.
  const TScopeExit restoreSession([&dataBase] {
    const TQueryEnvironment environment = CurrentQueryEnvironment();
    InitSessionOfBrowserUser(*UserSession(), environment.BrowserUserType, environment.BrowserUserID);
    dataBase.UserDefined();
  });
  const TNuvraTableReadGuard read(users);
  users.Locate(user);
  users.InitSessionByCurrentUser(*UserSession(), false, false);
  dataBase.UserDefined();
  dataBase.LogUserAction(cLoginUserAction, nullptr, user, "");
  // The user is located again before FillCurrentUser, which reads the current record.
  users.Locate(user);
  FillCurrentUser(AKnot);
}

void TCustomWebPublicQuery::FindAccountByLogin(TKnot& AKnot) {
  // Lowering both sides makes this search ignore case, unlike Login. Every matching account is
  // listed, and no session is written.
  const std::string login = LowerCase(ParamByName("login"));
  if (login.empty()) RaiseNoSearchRequest();
  AKnot.SetDynamicChildren();
  TOnlineAccountsTable& accounts = OnlineAccounts();
  const TNuvraTableReadGuard read(accounts);
  for (int index = 0; index < accounts.RecordCount(); ++index) {
    accounts.SetCurrentRecordIndex(index);
    if (LowerCase(accounts.Login()->Value()) == login) FillCurrentOnlineAccount(*AKnot.AddKnot("Item"), false);
  }
}

void TCustomWebPublicQuery::GetOnlineAccount(TKnot& AKnot) {
  const TNuvraTableReadGuard read(OnlineAccounts());
  // The account is positioned under the read guard before its values are written; no session
  // string is produced.
  LocateOwnAccount(ParamByName("online_client_id"), CurrentBrowserUser());
  FillCurrentOnlineAccount(AKnot, false);
}

void TCustomWebPublicQuery::EditOnlineAccount(TKnot& AKnot) {
  const TID account = ParamByName("online_client_id");
  // The namespace qualification selects the free function instead of this member of the same name.
  // The same holds for the calls in ChangeLogin, ChangePassword, RegisterClient and the code
  // commands below.
  nuvra::EditOnlineAccount({.Account = account,
                            .User = CurrentBrowserUser(),
                            .Name = ParamByName("name"),
                            .Phone = ParamByName("phone"),
                            .Email = ParamByName("email"),
                            .Password = ParamByName("password"),
                            .CurrentPassword = ParamByName("curpassword"),
                            .Code = ParamByName("code"),
                            .MasterCode = CurrentQueryEnvironment().ConfirmMasterCode});
  TOnlineAccountsTable& accounts = OnlineAccounts();
  const TNuvraTableReadGuard read(accounts);
  // The account is located again after the edit so the response shows the stored values.
  accounts.Locate(account);
  FillCurrentOnlineAccount(AKnot, false);
}

void TCustomWebPublicQuery::ChangeLogin(TKnot&) {
  nuvra::ChangeLogin(
      {.Account = ParamByName("online_client_id"), .User = CurrentBrowserUser(), .Login = ParamByName("login")});
}

void TCustomWebPublicQuery::ChangePassword(TKnot&) {
  nuvra::ChangePassword({.Account = ParamByName("online_client_id"),
                         .User = CurrentBrowserUser(),
                         .CurrentPassword = ParamByName("curpassword"),
                         .NewPassword = ParamByName("newpassword1"),
                         .Confirmation = ParamByName("newpassword2")});
}

void TCustomWebPublicQuery::RegisterClient(TKnot& AKnot) {
  WriteLog("RegisterClient");
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  // The person values are read with no prefix. The callback passed here writes the new account
  // with its session into the response.
  nuvra::RegisterClient({.Values = CreateFromParams(*this, ""),
                         .Password = ParamByName("newpassword1"),
                         .PasswordConfirmation = ParamByName("newpassword2"),
                         .RelatedClientName = ParamByName("relatedclient"),
                         .Account = environment.Account,
                         .OrganizationAccount = environment.OrganizationRegistrationAccount,
                         .NamelessAccount = environment.NamelessRegistrationAccount},
                        [&] { FillCurrentOnlineAccount(AKnot, true); });
}

void TCustomWebPublicQuery::RestorePassword(TKnot& AKnot) {
  const std::string personEmail = SendPasswordRestore(ParamByName("email"));
  TGeneralValuesTable* generalValues = NuvraDataBase()->GeneralValues();
  // Both keys are written as empty texts when there is no general values table.
  AKnot.WriteStr("OwnName", generalValues != nullptr ? generalValues->GetValues("1") : std::string());
  AKnot.WriteStr("OwnEmail", generalValues != nullptr ? generalValues->GetValues("28") : std::string());
  AKnot.WriteStr("Email", personEmail);
}

void TCustomWebPublicQuery::GenerateEmailConfirmCode(TKnot&) { nuvra::GenerateEmailConfirmCode(ParamByName("email")); }

void TCustomWebPublicQuery::GeneratePhoneConfirmCode(TKnot&) { nuvra::GeneratePhoneConfirmCode(ParamByName("phone")); }

void TCustomWebPublicQuery::CheckEmailConfirmCode(TKnot&) {
  CheckConfirmCodeOfSettings(EmailContact(ParamByName("email")), ParamByName("code"));
}

void TCustomWebPublicQuery::CheckPhoneConfirmCode(TKnot&) {
  CheckConfirmCodeOfSettings(PhoneContact(ParamByName("phone")), ParamByName("code"));
}

}  // namespace nuvra
