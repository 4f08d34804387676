/*
 * Carries out the account changes a request asks for. Each public function runs its checks first
 * and raises a text on the first failure, then writes. RegisterClient and EditOnlineAccount write
 * inside RunInWholeTransaction, while ChangeLogin and ChangePassword write under the accounts'
 * update guard. Every Append or Edit is paired with a TScopeFailure that cancels the record if a
 * later step throws. Logins are compared in lower case against every other account, and phones and
 * e-mails against the clients through FindClientsEx.
 */
#include "unOnlineAccountChanges.h"

#include "cuException.h"
#include "cuLocalization.h"
#include "cuScopeGuard.h"
#include "cuText.h"
#include "unContactConfirmation.h"
#include "unContactTexts.h"
#include "unDomainTableVars.h"
#include "unFindClients.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOnlineAccountsTable.h"
#include "unPersonTables.h"
#include "unTableTriggers.h"
#include "unTriggerEvents.h"
#include "unWholeTransaction.h"

namespace nuvra {

namespace {

// Compared with the Utf16Length of a login, not its byte size.
constexpr std::size_t cMaxLoginLength = 255;

// Thrown as they stand, in Russian only; the TLocalizedText values below carry both languages and
// go through RaiseLocalizedText.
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

// %1 is filled with cMaxLoginLength.
constexpr TLocalizedText cLoginTooLong = {"A login may hold at most %1 characters",
                                          "Логин не может быть длиннее %1 символов"};
constexpr TLocalizedText cPasswordNeedsProof = {"A new password needs the current password or a confirmation code",
                                                "Для смены пароля укажите текущий пароль или код подтверждения"};
constexpr TLocalizedText cInvalidEmail = {"The e-mail address has an invalid format.",
                                          "Адрес e-mail имеет неправильный формат."};

TClientsTable& Clients() { return dynamic_cast<TClientsTable&>(*ClientsTable); }

// Whether an account other than AExcept has the login ALogin, compared in lower case.
bool LoginTaken(const std::string& ALogin, const TID& AExcept) {
  TOnlineAccountsTable& accounts = OnlineAccounts();
  const TNuvraTableReadGuard read(accounts);
  const std::string login = LowerCase(ALogin);
  // Walks every record by index and leaves the last one visited current, so callers locate their
  // account again afterwards, as ChangeLogin and EditOnlineAccount do.
  for (int index = 0; index < accounts.RecordCount(); ++index) {
    accounts.SetCurrentRecordIndex(index);
    // AExcept keeps an account's own login from counting as taken; the empty TID given at
    // registration excludes no stored account.
    if (accounts.Cur() != AExcept && LowerCase(accounts.Login()->Value()) == login) return true;
  }
  return false;
}

// A login an account is given: at most cMaxLoginLength characters, and not another account's (compared in
// lower case).
void CheckNewLogin(const std::string& ALogin, const TID& AAccount) {
  // Length is checked first, so an over-long login is refused without walking the table.
  if (Utf16Length(ALogin) > cMaxLoginLength) RaiseLocalizedText(cLoginTooLong, {std::to_string(cMaxLoginLength)});
  if (LoginTaken(ALogin, AAccount)) throw Exception(cLoginTaken);
}

// The contact a code for the current account's person went to: its e-mail, or its phone when it has none.
TConfirmContact CurrentAccountContact() {
  const TAccountPerson person = CurrentAccountPerson();
  // A missing table and a missing record both raise OBJECTNOTFOUND.
  if (person.Table == nullptr) RaisePersonNotFound();
  const TNuvraTableReadGuard read(*person.Table);
  if (!LocateAccountPerson(person)) RaisePersonNotFound();
  const std::string email = person.Table->Email()->Value();
  // An e-mail of blanks counts as none, so the phone becomes the contact.
  return Trim(email).empty() ? PhoneContact(person.Table->Phone()->Value()) : EmailContact(email);
}

// A new password for the current account is accepted with its current password or with a confirmation code
// sent to its person, whatever the session: a session alone never changes a password.
void CheckPasswordChangeProof(const TOnlineAccountEdit& AEdit) {
  // A given current password is the only proof looked at: a wrong one refuses even when a code is
  // also given.
  if (!AEdit.CurrentPassword.empty()) {
    if (!OnlineAccounts().CurrentPasswordIs(AEdit.CurrentPassword)) throw Exception(cWrongCurrentPassword);
    return;
  }
  // A code of blanks counts as no code.
  if (Trim(AEdit.Code).empty()) RaiseLocalizedText(cPasswordNeedsProof);
  CheckConfirmCode(CurrentAccountContact(), AEdit.Code, AEdit.MasterCode);
}

// Whether some client meets ARequest.
bool ClientWith(TFindClientsRequest ARequest) {
  // Taken by value, so the caller's request keeps its own MaxCount; one match answers the
  // question.
  ARequest.MaxCount = 1;
  return !FindClientsEx(ARequest).empty();
}

// Refuses a phone or an e-mail that a client already has.
void CheckContactsFree(const std::string& APhone, const std::string& AEmail) {
  // A phone that NormalizePhone reduces to nothing is not searched, so a registration without a
  // phone passes; the e-mail is searched unconditionally.
  if (!NormalizePhone(APhone).empty() && ClientWith({.ByPhone = true, .Phone = APhone})) throw Exception(cPhoneTaken);
  if (ClientWith({.ByEmail = true, .Email = AEmail})) throw Exception(cEmailTaken);
}

// Checks what a registration gives; its login, the e-mail in lower case.
std::string CheckedRegistrationLogin(const TClientRegistration& ARequest) {
  const TPersonValues& values = ARequest.Values;
  // A missing e-mail, or one of blanks, gets its own text before the other values are checked.
  if (!values.Has(TPersonValuesFlag::pvEmail) || Trim(values.Email).empty()) throw Exception(cNoEmail);
  values.Check();
  if (ARequest.Password.empty()) throw Exception(cEmptyPassword);
  if (ARequest.Password != ARequest.PasswordConfirmation) throw Exception(cPasswordsDiffer);
  CheckTypedPassword(ARequest.Password);
  // The trimmed, lower-cased e-mail is both the login checked against the accounts and the e-mail
  // searched among the clients.
  const std::string email = LowerCase(Trim(values.Email));
  CheckNewLogin(email, TID());
  CheckContactsFree(values.Phone, email);
  return email;
}

// The client named ARelatedName, or none.
TID RelatedClient(const std::string& ARelatedName) {
  if (ARelatedName.empty()) return {};
  TClientsTable& clients = Clients();
  const TNuvraTableReadGuard read(clients);
  // No match gives an empty ID, which RegisterClient takes as no related client.
  return clients.Locate1(clients.Name(), TVariant(ARelatedName)) ? clients.Cur() : TID();
}

// Appends the registering client; returns it.
TID AppendRegisteredClient(const TPersonValues& AValues, const TID& ARelated) {
  TClientsTable& clients = Clients();
  const TNuvraTableUpdateGuard update(clients, false);
  clients.Append();
  // Armed right after Append, so a throw from the values, the fields or Post cancels the unposted
  // record.
  const TScopeFailure cancel([&clients] { clients.Cancel(); });
  AValues.ApplyForCurrent(clients);
  // A registration always records the personal-data agreement as given.
  clients.FindField("PersonalDataAgreement")->SetAsVariant(TVariant(true));
  // The related client becomes the only value of Relations, whose field is cast to
  // TNuvraRefsField.
  if (!ARelated.empty()) static_cast<TNuvraRefsField*>(clients.FindField("Relations"))->SetValues({ARelated});
  clients.Post();
  // After Post, Cur is the new client's ID, which AppendClientAccount stores as the account's
  // client.
  return clients.Cur();
}

// Appends the online account of AClient; returns it.
TID AppendClientAccount(const TID& AClient, const std::string& ALogin, const std::string& APassword) {
  TOnlineAccountsTable& accounts = OnlineAccounts();
  const TNuvraTableUpdateGuard update(accounts, false);
  accounts.Append();
  const TScopeFailure cancel([&accounts] { accounts.Cancel(); });
  accounts.ClientID()->SetValue(AClient);
  accounts.Login()->SetValue(ALogin);
  accounts.Password()->SetValue(APassword);
  accounts.Post();
  return accounts.Cur();
}

// Writes the given name, phone and e-mail into the person of the current account.
void EditAccountPerson(const TOnlineAccountEdit& AEdit) {
  const TAccountPerson person = CurrentAccountPerson();
  // A missing person table is refused even when there is nothing to write, since this check comes
  // before the empty-values return.
  if (person.Table == nullptr) RaisePersonNotFound();
  if (AEdit.Name.empty() && AEdit.Phone.empty() && AEdit.Email.empty()) return;
  TCustomPersonsTable& persons = *person.Table;
  const TNuvraTableUpdateGuard update(persons, false);
  // Located inside the update guard, so the record edited is the one just found.
  if (!LocateAccountPerson(person)) RaisePersonNotFound();
  persons.Edit();
  const TScopeFailure cancel([&persons] { persons.Cancel(); });
  if (!AEdit.Name.empty()) persons.Name()->SetValue(AEdit.Name);
  if (!AEdit.Phone.empty()) {
    persons.Phone()->SetValue(AEdit.Phone);
    // A phone given here always sets FullPhoneSpecified.
    persons.FindField("FullPhoneSpecified")->SetAsVariant(TVariant(true));
  }
  // Lowered like the login that EditAccountLogin writes from the same e-mail.
  if (!AEdit.Email.empty()) persons.Email()->SetValue(LowerCase(AEdit.Email));
  persons.Post();
}

// Writes the login (the given e-mail) and the password into the current account, inside its update.
void EditAccountLogin(const TOnlineAccountEdit& AEdit) {
  // With nothing to write, the account is not put into Edit at all.
  if (AEdit.Email.empty() && AEdit.Password.empty()) return;
  TOnlineAccountsTable& accounts = OnlineAccounts();
  accounts.Edit();
  const TScopeFailure cancel([&accounts] { accounts.Cancel(); });
  // The e-mail becomes the login, lowered as CheckNewLogin compared it.
  if (!AEdit.Email.empty()) accounts.Login()->SetValue(LowerCase(AEdit.Email));
  if (!AEdit.Password.empty()) accounts.Password()->SetValue(AEdit.Password);
  accounts.Post();
}

}  // namespace

TID RegisterClient(TClientRegistration ARequest, const std::function<void()>& AWriteAnswer) {
  TPersonValues& values = ARequest.Values;
  // Every check of the request runs before anything is written.
  const std::string email = CheckedRegistrationLogin(ARequest);
  const std::string relatedName = Trim(ARequest.RelatedClientName);
  // An empty OrganizationAccount setting never matches, so no account then needs an organisation;
  // NamelessAccount works the same way.
  const bool organizationAccount =
      !ARequest.OrganizationAccount.empty() && ARequest.Account == ARequest.OrganizationAccount;
  if (organizationAccount && relatedName.empty()) throw Exception(cNoOrganization);
  const TID related = RelatedClient(relatedName);
  if (organizationAccount && !related.empty()) {
    // Only an organisation found among the clients is written into the first info value; an
    // unknown name is neither stored nor refused.
    values.Infos[0] = relatedName;
    values.SetInfos[0] = true;
  }
  const bool namelessAccount = !ARequest.NamelessAccount.empty() && ARequest.Account == ARequest.NamelessAccount;
  // A name of blanks counts as none; outside the nameless account the e-mail stands in as the name
  // and is flagged as set.
  if (Trim(values.Name).empty() && !namelessAccount) {
    values.Name = email;
    values.SetValues.Include(TPersonValuesFlag::pvName);
  }

  TID account;
  // The client comes first because the account stores its ID; the client's creation trigger runs
  // between the two appends within the same call.
  RunInWholeTransaction([&] {
    const TID client = AppendRegisteredClient(values, related);
    {
      TClientsTable& clients = Clients();
      // Opened after AppendRegisteredClient's update guard has closed.
      const TNuvraTableReadGuard read(clients);
      clients.CallTriggerFor(client, cClientCreatedEvent, tepkAutomatic);
    }
    account = AppendClientAccount(client, email, ARequest.Password);
  });
  TOnlineAccountsTable& accounts = OnlineAccounts();
  const TNuvraTableReadGuard read(accounts);
  // Makes the new account current for AWriteAnswer.
  accounts.Locate(account);
  AWriteAnswer();
  // Raised after AWriteAnswer and after the transaction has ended, so a throw from this trigger
  // comes once the records are written.
  accounts.CallTriggerFor(account, cClientRegisteredEvent, tepkAutomatic);
  return account;
}

void EditOnlineAccount(TOnlineAccountEdit AEdit) {
  // Trimmed once, so the form check, the login check and both writes use the same e-mail.
  AEdit.Email = Trim(AEdit.Email);
  if (!AEdit.Email.empty() && !IsValidEmail(AEdit.Email)) RaiseLocalizedText(cInvalidEmail);
  // An empty password passes this check, so both are checked whether given or not.
  CheckTypedPassword(AEdit.Password);
  CheckTypedPassword(AEdit.CurrentPassword);
  TOnlineAccountsTable& accounts = OnlineAccounts();
  {
    // Only a read while locating and checking; the writes reopen the account under an update
    // inside the transaction.
    const TNuvraTableReadGuard read(accounts);
    LocateOwnAccount(AEdit.Account, AEdit.User);
    if (!AEdit.Password.empty()) CheckPasswordChangeProof(AEdit);
  }
  // Runs after the read has closed and moves the current record, hence the Locate inside the
  // transaction.
  if (!AEdit.Email.empty()) CheckNewLogin(LowerCase(AEdit.Email), AEdit.Account);
  RunInWholeTransaction([&] {
    const TNuvraTableUpdateGuard update(accounts, false);
    accounts.Locate(AEdit.Account);
    // The person is written first, then the login and password, all under the accounts' update
    // with the account current.
    EditAccountPerson(AEdit);
    EditAccountLogin(AEdit);
  });
}

void ChangeLogin(const TLoginChange& AChange) {
  // A login of blanks is refused, yet the login is checked and stored untrimmed and in the case
  // given.
  if (Trim(AChange.Login).empty()) throw Exception(cEmptyNewLogin);
  TOnlineAccountsTable& accounts = OnlineAccounts();
  const TNuvraTableUpdateGuard update(accounts, false);
  LocateOwnAccount(AChange.Account, AChange.User);
  // Opens its own read inside this update and moves the current record, hence the Locate after it.
  CheckNewLogin(AChange.Login, AChange.Account);
  accounts.Locate(AChange.Account);
  accounts.Edit();
  const TScopeFailure cancel([&accounts] { accounts.Cancel(); });
  accounts.Login()->SetValue(AChange.Login);
  accounts.Post();
}

void ChangePassword(const TPasswordChange& AChange) {
  CheckTypedPassword(AChange.CurrentPassword);
  CheckTypedPassword(AChange.NewPassword);
  TOnlineAccountsTable& accounts = OnlineAccounts();
  const TNuvraTableUpdateGuard update(accounts, false);
  LocateOwnAccount(AChange.Account, AChange.User);
  // Checked before the new password's emptiness and confirmation, so a wrong current password is
  // reported first.
  if (!accounts.CurrentPasswordIs(AChange.CurrentPassword)) throw Exception(cWrongCurrentPassword);
  if (AChange.NewPassword.empty()) throw Exception(cEmptyNewPassword);
  if (AChange.NewPassword != AChange.Confirmation) throw Exception(cNewPasswordsDiffer);
  accounts.Edit();
  // Cancels the Edit if setting the field or Post throws.
  const TScopeFailure cancel([&accounts] { accounts.Cancel(); });
  accounts.Password()->SetValue(AChange.NewPassword);
  accounts.Post();
}

}  // namespace nuvra
