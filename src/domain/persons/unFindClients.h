#pragma once
// The search of clients by the criteria a request gives: name, phone, e-mail and birthday.

#include <string>

#include "cuDateTime.h"
#include "cuID.h"

namespace nuvra {

// The criteria of a search; each one counts only when switched on.
struct TFindClientsRequest {
  bool ByName = false;
  bool ByPhone = false;
  bool ByEmail = false;
  bool ByBirthday = false;
  std::string Name;
  std::string Phone;
  std::string Email;
  TDateTime Birthday = 0;
  int MaxCount = 10;
};

// The clients, in table order and at most AMaxCount, that meet every switched-on criterion: the name and
// the e-mail equal without letter case, the phones equal once reduced by NormalizePhone, the birthday equal.
// Raises "Поисковый запрос не задан" when no criterion is switched on. A search by phone reads only the
// clients with that phone.
TIDs FindClientsEx(const TFindClientsRequest& ARequest);

// Raises "Поисковый запрос не задан" / "The search request is not specified".
[[noreturn]] void RaiseNoSearchRequest();

}  // namespace nuvra
