// TCustomWebPublicQuery: the online accounts of clients and partners (register, log in, read, edit, restore),
// the program users' login, and the phone and e-mail confirmation codes.

#include <algorithm>
#include <exception>
#include <vector>

#include "cuKnot.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "cuText.h"
#include "unConfirmCodesTable.h"
#include "unContactTexts.h"
#include "unCustomWebPublicQuery.h"
#include "unDateTime.h"
#include "unDomainTableVars.h"
#include "unFindClients.h"
#include "unGeneralValuesTable.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOnlineAccountsTable.h"
#include "unPassword.h"
#include "unPersonTables.h"
#include "unPersonValues.h"
#include "unPromoutersTable.h"
#include "unQueryEnvironment.h"
#include "unTableTriggers.h"
#include "unUserSession.h"
#include "unUsersTable.h"
#include "unWebParams.h"
#include "unWholeTransaction.h"

namespace nuvra {

namespace {

constexpr int cPhoneCodeEvent = 450;
constexpr int cEmailCodeEvent = 451;
constexpr int cPasswordRestoreEvent = 501;
constexpr int cClientRegisteredEvent = 502;
constexpr int cLoginUserAction = 1;
constexpr int cInfoCount = 24;
constexpr std::size_t cMaxLoginLength = 255;

constexpr const char* cObjectNotFound = "OBJECTNOTFOUND";
constexpr const char* cInvalidSession = "INVALIDSESSION";
constexpr const char* cNoLogin = "Укажите логин";
constexpr const char* cAccountNotFound = "Учетная запись не найдена в базе данных";
constexpr const char* cUnknownAccountLogin =
    "Неправильный логин. Учетная запись с таким логином не существует в базе данных";
constexpr const char* cWrongAccountPassword =
    "Неверный пароль. Учетная запись с таким логином существует, но пароль введен неверно";
constexpr const char* cUnknownUserLogin =
    "Неправильный логин. Пользователь с таким логином не существует в базе данных";
constexpr const char* cWrongUserPassword =
    "Неверный пароль. Пользователь с таким логином существует, но пароль введен неверно";
constexpr const char* cEmptyNewLogin = "Логин не должен быть пустым.";
constexpr const char* cWrongCurrentPassword = "Указан неверный текущий пароль";
constexpr const char* cEmptyNewPassword = "Пароль не должен быть пустым.";
constexpr const char* cNewPasswordsDiffer = "Новый пароль и подтверждение пароля не совпадают.";
constexpr const char* cNoEmail = "Адрес e-mail не указан";
constexpr const char* cEmptyPassword = "Пароль не должен быть пустым";
constexpr const char* cPasswordsDiffer = "Пароль и подтверждение пароля не совпадают";
constexpr const char* cLoginTaken = "Аккаунт с таким логином уже зарегистрирован";
constexpr const char* cPhoneTaken = "Аккаунт с таким номером телефона уже зарегистрирован";
constexpr const char* cEmailTaken = "Аккаунт с таким адресом e-mail уже зарегистрирован";
constexpr const char* cNoOrganization = "Укажите организацию.";

constexpr TLocalizedText cForeignAccount = {"The account belongs to another person",
                                            "Учетная запись принадлежит другому лицу"};
constexpr TLocalizedText cEncodedPasswordTyped = {"A password may not begin with \"[ENCODEDPSW]:\"",
                                                  "Пароль не может начинаться с \"[ENCODEDPSW]:\""};
constexpr TLocalizedText cLoginTooLong = {"A login may hold at most %1 characters",
                                          "Логин не может быть длиннее %1 символов"};
constexpr TLocalizedText cPasswordNeedsProof = {"A new password needs the current password or a confirmation code",
                                                "Для смены пароля укажите текущий пароль или код подтверждения"};
constexpr TLocalizedText cInvalidEmail = {"The e-mail address has an invalid format.",
                                          "Адрес e-mail имеет неправильный формат."};

TOnlineAccountsTable& Accounts() { return dynamic_cast<TOnlineAccountsTable&>(*OnlineClientsTable); }
TConfirmCodesTable& ConfirmCodes() {
  if (ConfirmCodesTable == nullptr) throw Exception("No database is open");
  return dynamic_cast<TConfirmCodesTable&>(*ConfirmCodesTable);
}
TClientsTable& Clients() { return dynamic_cast<TClientsTable&>(*ClientsTable); }
TUsersTable& Users() { return dynamic_cast<TUsersTable&>(*UsersTable); }

// The person an online account belongs to: its client, or its partner when it has no client.
struct TAccountPerson {
  TCustomPersonsTable* Table = nullptr;
  TID ID;
  bool IsPartner = false;
};

TAccountPerson CurrentAccountPerson() {
  TOnlineAccountsTable& accounts = Accounts();
  const TID client = accounts.ClientID()->Value();
  if (!client.empty()) return {&Clients(), client, false};
  return {dynamic_cast<TCustomPersonsTable*>(PartnersTable), accounts.PartnerID()->Value(), true};
}

// Inside the person table's read: locates the account's person; false when it is missing.
bool LocateAccountPerson(const TAccountPerson& APerson) {
  return APerson.Table != nullptr && !APerson.ID.empty() && APerson.Table->Locate(APerson.ID);
}

// A password typed in a web request may not be a stored password form.
void CheckTypedPassword(const std::string& APassword) {
  if (APassword.starts_with(cEncodedPasswordPrefix)) RaiseLocalizedText(cEncodedPasswordTyped);
}

// Refuses unless the browser user may act on the current account: an employee whose users record exists, or
// the client or partner the account belongs to.
void CheckCurrentAccountOwner() {
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  const std::string& type = environment.BrowserUserType;
  if (type == "E") {
    if (UserSession() == nullptr || UserSession()->User().empty()) throw Exception(cInvalidSession);
    return;
  }
  if (type != "C" && type != "P") throw Exception(cInvalidSession);
  TOnlineAccountsTable& accounts = Accounts();
  const TID owner = (type == "C" ? accounts.ClientID() : accounts.PartnerID())->Value();
  if (environment.BrowserUserID.empty() || owner != environment.BrowserUserID) RaiseLocalizedText(cForeignAccount);
}

// Inside the accounts' read or update: locates AAccount and checks that the browser user may act on it.
void LocateOwnAccount(const TID& AAccount) {
  if (AAccount.empty() || !Accounts().Locate(AAccount)) throw Exception(cAccountNotFound);
  CheckCurrentAccountOwner();
}

// Whether an account other than AExcept has the login ALogin, compared in lower case.
bool LoginTaken(const std::string& ALogin, const TID& AExcept) {
  TOnlineAccountsTable& accounts = Accounts();
  const TNuvraTableReadGuard read(accounts);
  const std::string login = LowerCase(ALogin);
  for (int index = 0; index < accounts.RecordCount(); ++index) {
    accounts.SetCurrentRecordIndex(index);
    if (accounts.Cur() != AExcept && LowerCase(accounts.Login()->Value()) == login) return true;
  }
  return false;
}

// A login an account is given: at most cMaxLoginLength characters, and not another account's (compared in
// lower case).
void CheckNewLogin(const std::string& ALogin, const TID& AAccount) {
  if (Utf16Length(ALogin) > cMaxLoginLength) RaiseLocalizedText(cLoginTooLong, {std::to_string(cMaxLoginLength)});
  if (LoginTaken(ALogin, AAccount)) throw Exception(cLoginTaken);
}

std::string SessionString(char AType, const TID& APerson, const std::string& ALogin) {
  return CurrentQueryEnvironment().Account + "-" + AType + APerson + "-" + ALogin;
}

// The access item names of a users record's text (one per line) as a sorted comma text, with the old name
// "Matrix" beside "All.Matrix".
std::string AccessItemsText(const std::string& AItems) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= AItems.size()) {
    const std::size_t end = std::min(AItems.find('\n', start), AItems.size());
    const std::string name = Trim(std::string_view(AItems).substr(start, end - start));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  std::ranges::sort(names);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  constexpr std::string_view inner = ",All.Matrix,";
  if (const std::size_t at = text.find(inner); at != std::string::npos) text.insert(at + inner.size(), "Matrix,");
  return text.starts_with("All.Matrix") ? "Matrix," + text : text;
}

void WriteAccountPersonValues(const TAccountPerson& APerson, TKnot& AKnot) {
  TCustomPersonsTable& persons = *APerson.Table;
  if (persons.CurrentIsCompany()) AKnot.WriteBool("IsCompany", true);
  AKnot.WriteStr("Name", persons.Name()->Value());
  AKnot.WriteStr("Phone", persons.Phone()->AsDisplayText());
  AKnot.WriteStr("Email", persons.Email()->Value());
  if (!APerson.IsPartner) {
    const TVariant discount = persons.FindField("Discount")->AsVariant();
    AKnot.WriteInt("Discount", discount.IsNull() ? 0 : static_cast<int>(discount.AsInteger()));
  }
  for (int i = 1; i <= cInfoCount; ++i) {
    TNuvraField* info = persons.FindField("Info" + std::to_string(i));
    if (info != nullptr && !info->IsNull()) AKnot.WriteStr("Info" + std::to_string(i), info->AsVariant().AsString());
  }
}

void WriteAgentRole(const TID& AClient, const TID& APartner, TKnot& AKnot) {
  auto* agents = dynamic_cast<TPromoutersTable*>(PromoutersTable);
  if (agents == nullptr) return;
  const TNuvraTableReadGuard read(*agents);
  const bool found = (!AClient.empty() && agents->Locate1(agents->ClientID(), TVariant(AClient))) ||
                     (!APartner.empty() && agents->Locate1(agents->PartnerID(), TVariant(APartner)));
  if (!found) return;
  AKnot.WriteBool("IsPromouter", true);
  AKnot.WriteStr("PromouterID", agents->Cur());
}

// The contact a code request names: the e-mail in lower case, the phone reduced by NormalizePhone.
TConfirmContact EmailContact(const std::string& AEmail) { return {LowerCase(Trim(AEmail)), {}}; }
TConfirmContact PhoneContact(const std::string& APhone) { return {{}, NormalizePhone(APhone)}; }

void CheckConfirmCodeEx(const TConfirmContact& AContact, const std::string& ACode) {
  WriteLog("CheckConfirmCodeEx \"" + AContact.Email + "\" \"" + AContact.Phone + "\" \"" + ACode + "\"");
  ConfirmCodes().CheckCode(AContact, ACode, CurrentQueryEnvironment().ConfirmMasterCode, ClockLocalDateTime());
}

// The contact a code for the current account's person went to: its e-mail, or its phone when it has none.
TConfirmContact CurrentAccountContact() {
  const TAccountPerson person = CurrentAccountPerson();
  if (person.Table == nullptr) throw Exception(cObjectNotFound);
  const TNuvraTableReadGuard read(*person.Table);
  if (!LocateAccountPerson(person)) throw Exception(cObjectNotFound);
  const std::string email = person.Table->Email()->Value();
  return Trim(email).empty() ? PhoneContact(person.Table->Phone()->Value()) : EmailContact(email);
}

// A new password for the current account is accepted with its current password ("curpassword") or with a
// confirmation code ("code") sent to its person, whatever the session: a session alone never changes a password.
void CheckPasswordChangeProof(const std::string& ACurrentPassword, const std::string& ACode) {
  if (!ACurrentPassword.empty()) {
    if (!Accounts().CurrentPasswordIs(ACurrentPassword)) throw Exception(cWrongCurrentPassword);
    return;
  }
  if (Trim(ACode).empty()) RaiseLocalizedText(cPasswordNeedsProof);
  CheckConfirmCodeEx(CurrentAccountContact(), ACode);
}

}  // namespace

void TCustomWebPublicQuery::InstallConfirmCodeChecks() {
  SetPhoneConfirmCodeCheck([](std::string_view ACode, std::string_view APhone) {
    CheckConfirmCodeEx(PhoneContact(std::string(APhone)), std::string(ACode));
  });
  SetEmailConfirmCodeCheck([](std::string_view ACode, std::string_view AEmail) {
    CheckConfirmCodeEx(EmailContact(std::string(AEmail)), std::string(ACode));
  });
}

void TCustomWebPublicQuery::FillCurrentOnlineAccount(TKnot& AKnot, bool AWithSession) {
  TOnlineAccountsTable& accounts = Accounts();
  const TAccountPerson person = CurrentAccountPerson();
  if (person.Table == nullptr) throw Exception(cObjectNotFound);
  {
    const TNuvraTableReadGuard read(*person.Table);
    if (!LocateAccountPerson(person)) throw Exception(cObjectNotFound);
    WriteAccountPersonValues(person, AKnot);
  }
  const std::string login = accounts.Login()->Value();
  AKnot.WriteStr("ID", accounts.Cur());
  AKnot.WriteStr("OnlineAccountID", accounts.Cur());
  if (person.IsPartner) AKnot.WriteBool("IsPartner", true);
  AKnot.WriteStr("PersonID", person.ID);
  if (AWithSession) AKnot.WriteStr("Session", SessionString(person.IsPartner ? 'P' : 'C', person.ID, login));
  AKnot.WriteStr("Login", login);
  const TID client = accounts.ClientID()->Value();
  const TID partner = accounts.PartnerID()->Value();
  if (!client.empty()) AKnot.WriteStr("ClientID", client);
  if (!partner.empty()) AKnot.WriteStr("PartnerID", partner);
  WriteAgentRole(client, partner, AKnot);
}

void TCustomWebPublicQuery::FillCurrentUser(TKnot& AKnot) {
  TUsersTable& users = Users();
  AKnot.WriteStr("ID", users.Cur());
  AKnot.WriteStr("ReadItems", AccessItemsText(users.ReadItems()->Value()));
  AKnot.WriteStr("WriteItems", AccessItemsText(users.WriteItems()->Value()));
  const std::string login = users.Login()->Value();
  const auto writePerson = [&](TNuvraTable* ATable, std::string_view AField, char AType, const TID& APerson) {
    if (ATable == nullptr) throw Exception(cObjectNotFound);
    const TNuvraTableReadGuard read(*ATable);
    if (!ATable->Locate(APerson)) throw Exception(cObjectNotFound);
    AKnot.WriteStr(AField, APerson);
    AKnot.WriteStr("Name", ATable->CurrentDisplayName());
    AKnot.WriteStr("Session", SessionString(AType, APerson, login));
  };
  const TID employee = users.EmployeeID()->Value();
  const TID partner = users.PartnerID()->Active() ? users.PartnerID()->Value() : TID();
  if (!employee.empty())
    writePerson(PersonsTable, "EmployeeID", 'E', employee);
  else if (!partner.empty())
    writePerson(PartnersTable, "PartnerID", 'P', partner);
}

void TCustomWebPublicQuery::Login(const std::string& ALogin, const std::string& APassword, TKnot& AKnot,
                                  bool ALoginFromINN, bool ALoginFromPhone, bool ALoginFromEmail) {
  const std::string phone = NormalizePhone(ALogin);
  const std::string lower = LowerCase(ALogin);
  TOnlineAccountsTable& accounts = Accounts();
  const TNuvraTableReadGuard readClients(Clients());
  const TNuvraTableReadGuard readAccounts(accounts);
  const auto matches = [&](TCustomPersonsTable& APersons) {
    if (accounts.Login()->Value() == ALogin) return true;
    if (ALoginFromEmail && LowerCase(APersons.Email()->Value()) == lower) return true;
    if (ALoginFromPhone && !phone.empty() && NormalizePhone(APersons.Phone()->AsDisplayText()) == phone) return true;
    TNuvraField* inn = APersons.FindField("INN");
    return ALoginFromINN && inn != nullptr && !inn->IsNull() && inn->AsVariant().AsString() == ALogin;
  };
  for (int index = 0; index < accounts.RecordCount(); ++index) {
    accounts.SetCurrentRecordIndex(index);
    const TAccountPerson person = CurrentAccountPerson();
    if (person.Table == nullptr) continue;
    const TNuvraTableReadGuard readPersons(*person.Table);
    if (!LocateAccountPerson(person) || !matches(*person.Table)) continue;
    if (!accounts.CurrentPasswordIs(APassword)) throw Exception(cWrongAccountPassword);
    FillCurrentOnlineAccount(AKnot, true);
    return;
  }
  throw Exception(cUnknownAccountLogin);
}

void TCustomWebPublicQuery::LoginClient(TKnot& AKnot) {
  std::string login = ParamByName("login");
  if (login.empty()) login = ParamByName("email");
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
  users.Locate(user);
  FillCurrentUser(AKnot);
}

void TCustomWebPublicQuery::FindAccountByLogin(TKnot& AKnot) {
  const std::string login = LowerCase(ParamByName("login"));
  if (login.empty()) RaiseNoSearchRequest();
  AKnot.SetDynamicChildren();
  TOnlineAccountsTable& accounts = Accounts();
  const TNuvraTableReadGuard read(accounts);
  for (int index = 0; index < accounts.RecordCount(); ++index) {
    accounts.SetCurrentRecordIndex(index);
    if (LowerCase(accounts.Login()->Value()) == login) FillCurrentOnlineAccount(*AKnot.AddKnot("Item"), false);
  }
}

void TCustomWebPublicQuery::GetOnlineAccount(TKnot& AKnot) {
  const TNuvraTableReadGuard read(Accounts());
  LocateOwnAccount(ParamByName("online_client_id"));
  FillCurrentOnlineAccount(AKnot, false);
}

void TCustomWebPublicQuery::EditOnlineAccount(TKnot& AKnot) {
  const std::string name = ParamByName("name");
  const std::string phone = ParamByName("phone");
  const std::string email = Trim(ParamByName("email"));
  const std::string password = ParamByName("password");
  const TID account = ParamByName("online_client_id");
  if (!email.empty() && !IsValidEmail(email)) RaiseLocalizedText(cInvalidEmail);
  CheckTypedPassword(password);
  const std::string current = ParamByName("curpassword");
  CheckTypedPassword(current);
  TOnlineAccountsTable& accounts = Accounts();
  {
    const TNuvraTableReadGuard read(accounts);
    LocateOwnAccount(account);
    if (!password.empty()) CheckPasswordChangeProof(current, ParamByName("code"));
  }
  if (!email.empty()) CheckNewLogin(LowerCase(email), account);
  RunInWholeTransaction([&] {
    const TNuvraTableUpdateGuard update(accounts, false);
    accounts.Locate(account);
    const TAccountPerson person = CurrentAccountPerson();
    if (person.Table == nullptr) throw Exception(cObjectNotFound);
    if (!name.empty() || !phone.empty() || !email.empty()) {
      TCustomPersonsTable& persons = *person.Table;
      const TNuvraTableUpdateGuard updatePersons(persons, false);
      if (!LocateAccountPerson(person)) throw Exception(cObjectNotFound);
      persons.Edit();
      const TScopeFailure cancel([&persons] { persons.Cancel(); });
      if (!name.empty()) persons.Name()->SetValue(name);
      if (!phone.empty()) {
        persons.Phone()->SetValue(phone);
        persons.FindField("FullPhoneSpecified")->SetAsVariant(TVariant(true));
      }
      if (!email.empty()) persons.Email()->SetValue(LowerCase(email));
      persons.Post();
    }
    if (!email.empty() || !password.empty()) {
      accounts.Edit();
      const TScopeFailure cancel([&accounts] { accounts.Cancel(); });
      if (!email.empty()) accounts.Login()->SetValue(LowerCase(email));
      if (!password.empty()) accounts.Password()->SetValue(password);
      accounts.Post();
    }
  });
  const TNuvraTableReadGuard read(accounts);
  accounts.Locate(account);
  FillCurrentOnlineAccount(AKnot, false);
}

void TCustomWebPublicQuery::ChangeLogin(TKnot&) {
  const std::string login = ParamByName("login");
  if (Trim(login).empty()) throw Exception(cEmptyNewLogin);
  const TID account = ParamByName("online_client_id");
  TOnlineAccountsTable& accounts = Accounts();
  const TNuvraTableUpdateGuard update(accounts, false);
  LocateOwnAccount(account);
  CheckNewLogin(login, account);
  accounts.Locate(account);
  accounts.Edit();
  const TScopeFailure cancel([&accounts] { accounts.Cancel(); });
  accounts.Login()->SetValue(login);
  accounts.Post();
}

void TCustomWebPublicQuery::ChangePassword(TKnot&) {
  const std::string current = ParamByName("curpassword");
  const std::string password = ParamByName("newpassword1");
  CheckTypedPassword(current);
  CheckTypedPassword(password);
  TOnlineAccountsTable& accounts = Accounts();
  const TNuvraTableUpdateGuard update(accounts, false);
  LocateOwnAccount(ParamByName("online_client_id"));
  if (!accounts.CurrentPasswordIs(current)) throw Exception(cWrongCurrentPassword);
  if (password.empty()) throw Exception(cEmptyNewPassword);
  if (password != ParamByName("newpassword2")) throw Exception(cNewPasswordsDiffer);
  accounts.Edit();
  const TScopeFailure cancel([&accounts] { accounts.Cancel(); });
  accounts.Password()->SetValue(password);
  accounts.Post();
}

void TCustomWebPublicQuery::RegisterClient(TKnot& AKnot) {
  WriteLog("RegisterClient");
  TPersonValues values = TPersonValues::CreateFromParams(*this, "");
  if (!values.Has(TPersonValuesFlag::pvEmail) || Trim(values.Email).empty()) throw Exception(cNoEmail);
  values.Check();
  const std::string password = ParamByName("newpassword1");
  if (password.empty()) throw Exception(cEmptyPassword);
  if (password != ParamByName("newpassword2")) throw Exception(cPasswordsDiffer);
  CheckTypedPassword(password);
  const std::string email = LowerCase(Trim(values.Email));
  CheckNewLogin(email, TID());

  TClientsTable& clients = Clients();
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  TFindClientsRequest byPhone;
  byPhone.Phone = values.Phone;
  byPhone.ByPhone = true;
  byPhone.MaxCount = 1;
  if (!NormalizePhone(values.Phone).empty() && !FindClientsEx(byPhone).empty()) throw Exception(cPhoneTaken);
  TFindClientsRequest byEmail;
  byEmail.Email = email;
  byEmail.ByEmail = true;
  byEmail.MaxCount = 1;
  if (!FindClientsEx(byEmail).empty()) throw Exception(cEmailTaken);

  const std::string relatedName = Trim(ParamByName("relatedclient"));
  const bool organizationAccount = !environment.OrganizationRegistrationAccount.empty() &&
                                   environment.Account == environment.OrganizationRegistrationAccount;
  if (organizationAccount && relatedName.empty()) throw Exception(cNoOrganization);
  TID related;
  if (!relatedName.empty()) {
    const TNuvraTableReadGuard read(clients);
    if (clients.Locate1(clients.Name(), TVariant(relatedName))) related = clients.Cur();
  }
  if (organizationAccount && !related.empty()) {
    values.Infos[0] = relatedName;
    values.SetInfos[0] = true;
  }
  const bool namelessAccount = !environment.NamelessRegistrationAccount.empty() &&
                               environment.Account == environment.NamelessRegistrationAccount;
  if (Trim(values.Name).empty() && !namelessAccount) {
    values.Name = email;
    values.SetValues.Include(TPersonValuesFlag::pvName);
  }

  TOnlineAccountsTable& accounts = Accounts();
  TID client;
  TID account;
  RunInWholeTransaction([&] {
    {
      const TNuvraTableUpdateGuard update(clients, false);
      clients.Append();
      const TScopeFailure cancel([&clients] { clients.Cancel(); });
      values.ApplyForCurrent(clients);
      clients.FindField("PersonalDataAgreement")->SetAsVariant(TVariant(true));
      if (!related.empty()) static_cast<TNuvraRefsField*>(clients.FindField("Relations"))->SetValues({related});
      clients.Post();
      client = clients.Cur();
    }
    {
      const TNuvraTableReadGuard read(clients);
      clients.CallTriggerFor(client, TClientsTable::cCreatedEvent, tepkAutomatic);
    }
    const TNuvraTableUpdateGuard update(accounts, false);
    accounts.Append();
    const TScopeFailure cancel([&accounts] { accounts.Cancel(); });
    accounts.ClientID()->SetValue(client);
    accounts.Login()->SetValue(email);
    accounts.Password()->SetValue(password);
    accounts.Post();
    account = accounts.Cur();
  });
  const TNuvraTableReadGuard read(accounts);
  accounts.Locate(account);
  FillCurrentOnlineAccount(AKnot, true);
  accounts.CallTriggerFor(account, cClientRegisteredEvent, tepkAutomatic);
}

void TCustomWebPublicQuery::RestorePassword(TKnot& AKnot) {
  const std::string email = ParamByName("email");
  WriteLog("RestorePassword " + email);
  TOnlineAccountsTable& accounts = Accounts();
  const TNuvraTableReadGuard read(accounts);
  if (email.empty() || !accounts.Locate1(accounts.Login(), TVariant(email))) {
    WriteWarning("OnlineAccountNotFound");
    throw Exception("Логин \"" + email + "\" не найден в базе данных");
  }
  WriteLog("OnlineAccount " + accounts.Cur());
  WriteLog("SendPasswordRestoreEmailForCurrentOnlineAccount");
  std::string personEmail;
  const TAccountPerson person = CurrentAccountPerson();
  if (person.Table != nullptr) {
    const TNuvraTableReadGuard readPersons(*person.Table);
    if (LocateAccountPerson(person)) personEmail = person.Table->Email()->Value();
  }
  const std::string storedPassword = accounts.Password()->Value();
  accounts.CallTriggerForCurrent(cPasswordRestoreEvent, tepkAutomatic, [&storedPassword](TTriggerEventParams& AParams) {
    AParams.Values()["PASSWORD"] = TVariant(storedPassword);
  });
  TGeneralValuesTable* generalValues = NuvraDataBase()->GeneralValues();
  AKnot.WriteStr("OwnName", generalValues != nullptr ? generalValues->GetValues("1") : std::string());
  AKnot.WriteStr("OwnEmail", generalValues != nullptr ? generalValues->GetValues("28") : std::string());
  AKnot.WriteStr("Email", personEmail);
}

namespace {

void GenerateConfirmCodeEx(int ATriggerEventID, const TConfirmContact& AContact) {
  TConfirmCodesTable& codes = ConfirmCodes();
  const TID code = codes.GenerateCode(AContact, ClockLocalDateTime());
  const TNuvraTableReadGuard read(codes);
  codes.CallTriggerFor(code, ATriggerEventID, tepkAutomatic, [&AContact](TTriggerEventParams& AParams) {
    if (!AContact.Email.empty()) AParams.Values()["EMAIL"] = TVariant(AContact.Email);
    if (!AContact.Phone.empty()) AParams.Values()["PHONE"] = TVariant(AContact.Phone);
  });
}

}  // namespace

void TCustomWebPublicQuery::GenerateEmailConfirmCode(TKnot&) {
  GenerateConfirmCodeEx(cEmailCodeEvent, EmailContact(ParamByName("email")));
}

void TCustomWebPublicQuery::GeneratePhoneConfirmCode(TKnot&) {
  GenerateConfirmCodeEx(cPhoneCodeEvent, PhoneContact(ParamByName("phone")));
}

void TCustomWebPublicQuery::CheckEmailConfirmCode(TKnot&) {
  CheckConfirmCodeEx(EmailContact(ParamByName("email")), ParamByName("code"));
}

void TCustomWebPublicQuery::CheckPhoneConfirmCode(TKnot&) {
  CheckConfirmCodeEx(PhoneContact(ParamByName("phone")), ParamByName("code"));
}

}  // namespace nuvra
