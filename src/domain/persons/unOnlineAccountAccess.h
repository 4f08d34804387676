#pragma once
// Online accounts as a request meets them: the person an account belongs to, who may act on an account, the
// restore of a forgotten password, and the passwords a request may type.

#include <string>

#include "cuID.h"

namespace nuvra {

class TCustomPersonsTable;
class TOnlineAccountsTable;

// The online accounts of the open database.
TOnlineAccountsTable& OnlineAccounts();

// The browser user a request comes from: its type ("E" an employee, "P" a partner, "C" a client, empty for
// none) and the person its session string names.
struct TBrowserUser {
  std::string Type;
  TID Person;
};

// The person an online account belongs to: its client, or its partner when it has no client.
struct TAccountPerson {
  TCustomPersonsTable* Table = nullptr;  // not owned; nullptr when the database has no such table
  TID ID;
  bool IsPartner = false;
};

// The person of the current account of the online accounts.
TAccountPerson CurrentAccountPerson();
// Inside the person table's read: locates APerson; false when it is missing.
bool LocateAccountPerson(const TAccountPerson& APerson);
// Raises "OBJECTNOTFOUND": the person an online account or a program user names is missing.
[[noreturn]] void RaisePersonNotFound();

// Inside the accounts' read or update: locates AAccount ("Учетная запись не найдена в базе данных" when it is
// missing) and refuses unless AUser may act on it: an employee whose users record exists ("INVALIDSESSION"
// otherwise), or the client or partner the account belongs to ("Учетная запись принадлежит другому лицу").
void LocateOwnAccount(const TID& AAccount, const TBrowserUser& AUser);

// Raises event 501 for the account whose login is ALogin, with its stored password as "PASSWORD", for its
// processor to send to the account's person; refuses an unknown login ("Логин \"<login>\" не найден в базе
// данных"). Returns the e-mail of the account's person (empty when it has none).
std::string SendPasswordRestore(const std::string& ALogin);

// A password typed in a request may not be a stored password form: refuses one that begins with
// "[ENCODEDPSW]:".
void CheckTypedPassword(const std::string& APassword);

}  // namespace nuvra
