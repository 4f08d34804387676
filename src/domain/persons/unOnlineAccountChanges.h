#pragma once
// The changes of online accounts a request asks for: a client registering one, its owner editing it or
// changing its login or password. Each checks what it is given, refuses with a text, and stores all of its
// change or none of it.

#include <functional>
#include <string>

#include "cuID.h"
#include "unOnlineAccountAccess.h"
#include "unPersonValues.h"

namespace nuvra {

// A client registering an online account: its person values, the password typed twice, the organisation it
// names, and the account settings that decide whether an organisation is required or a name may be missing.
struct TClientRegistration {
  TPersonValues Values;
  std::string Password;
  std::string PasswordConfirmation;
  std::string RelatedClientName;
  std::string Account;              // the account (database) identifier
  std::string OrganizationAccount;  // the account whose registrations must name their organisation
  std::string NamelessAccount;      // the account whose clients register without a name
};

// Registers a new client and its online account (the login: the e-mail in lower case) in one transaction and
// raises the client's event 200. Refuses a missing e-mail, bad person values, an empty or mistyped password, a
// login, phone or e-mail another account or client has, and a missing organisation where one is required.
// AWriteAnswer runs with the new account current, inside the accounts' read, before the event 502 is raised.
// Returns the new account.
TID RegisterClient(TClientRegistration ARequest, const std::function<void()>& AWriteAnswer);

// The values an owner gives its online account: the person's name, phone and e-mail (which becomes the login
// too), and a new password with its proof, the current password or a confirmation code. Empty values are
// left as they are.
struct TOnlineAccountEdit {
  TID Account;
  TBrowserUser User;
  std::string Name;
  std::string Phone;
  std::string Email;
  std::string Password;
  std::string CurrentPassword;
  std::string Code;
  std::string MasterCode;  // the confirmation code accepted for every contact; empty for none
};

// Writes the given values into the account and its person in one transaction (the e-mail trimmed), after
// checking the e-mail's form, the typed passwords, the owner, the proof of a new password and that no other
// account has the login.
void EditOnlineAccount(TOnlineAccountEdit AEdit);

// The owner of an online account giving it a new login.
struct TLoginChange {
  TID Account;
  TBrowserUser User;
  std::string Login;
};

// Refuses an empty login, a login of more than 255 characters and one another account has.
void ChangeLogin(const TLoginChange& AChange);

// The owner of an online account giving it a new password: the current one, and the new one typed twice.
struct TPasswordChange {
  TID Account;
  TBrowserUser User;
  std::string CurrentPassword;
  std::string NewPassword;
  std::string Confirmation;
};

// Refuses a wrong current password, an empty new one and a confirmation that differs.
void ChangePassword(const TPasswordChange& AChange);

}  // namespace nuvra
