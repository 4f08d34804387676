#pragma once
// TPersonValues: the person fields a request sets, each with the flag that says it was given, so that only
// what the request names is written into a person record.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "cuDateTime.h"
#include "cuID.h"
#include "unEnumSet.h"

namespace nuvra {

class TNuvraTable;

enum class TPersonValuesFlag {
  pvName,
  pvPhone,
  pvPhoneConfirmCode,
  pvEmail,
  pvEmailConfirmCode,
  pvBirthday,
  pvYPostIndex,
  pvYCountry,
  pvYRegion,
  pvYCity,
  pvYAddress,
  pvLPostIndex,
  pvLCountry,
  pvLRegion,
  pvLCity,
  pvLAddress,
  pvPersonalDataAgreement,
  pvPassport,
  pvPassportGiven,
  pvNationality,
  pvSNILS,
  pvGuardian,
  pvIsCompany,
  pvINN,
  pvOGRN,
  pvKPP,
  pvOKPO,
  pvMarks,
};
using TPersonValuesFlags = TEnumSet<TPersonValuesFlag, 28>;

// The five parts of an address.
struct TPersonAddressValues {
  std::string PostIndex;
  std::string Country;
  std::string Region;
  std::string City;
  std::string Address;
};

// The number of user data values a request may give ("info1" ... "info24").
inline constexpr int cPersonInfoCount = 24;

// The person values of one request.
struct TPersonValues {
  TPersonValuesFlags SetValues;
  std::array<bool, cPersonInfoCount> SetInfos{};
  std::string Name;
  std::string Phone;
  std::string PhoneConfirmCode;
  std::string Email;
  std::string EmailConfirmCode;
  TDateTime Birthday = 0;
  TPersonAddressValues YAddr;
  TPersonAddressValues LAddr;
  bool PersonalDataAgreement = false;
  std::string PassportNumber;
  std::string PassportGivenBy;
  std::string PassportGivenByCode;
  TDateTime PassportFrom = 0;
  std::string Nationality;
  std::string SNILS;
  TID Guardian;
  bool IsCompany = false;
  bool SetCompanyValuesFromINN = false;
  std::string INN;
  std::string OGRN;
  std::string KPP;
  std::string OKPO;
  std::array<std::string, cPersonInfoCount> Infos;
  TIDs Marks;
  TIDs IncludeMarks;
  TIDs ExcludeMarks;

  bool Has(TPersonValuesFlag AFlag) const { return SetValues.Contains(AFlag); }

  // Refuses an e-mail of the wrong form and confirmation codes that do not fit their phone or e-mail.
  void Check() const;
  // Writes the given values into the current record of the person table ATable, in the fixed order; the
  // caller has put the record in editing.
  void ApplyForCurrent(TNuvraTable& ATable) const;
};

// Raises "Клиент %s не найден в базе данных" for AClient.
[[noreturn]] void RaiseClientNotFound(const TID& AClient);

// Checks a confirmation code sent to a contact; raises the reason when it does not fit.
using TConfirmCodeCheck = std::function<void(std::string_view ACode, std::string_view AContact)>;
// The checks of phone and e-mail confirmation codes, installed by the online accounts. Without one, a
// request that carries such a code is refused.
void SetPhoneConfirmCodeCheck(TConfirmCodeCheck ACheck);
void SetEmailConfirmCodeCheck(TConfirmCodeCheck ACheck);

}  // namespace nuvra
