#pragma once
// TConfirmCodesTable ("ConfirmCodes"): the codes generated to confirm a phone number or an e-mail address,
// how often one may be asked for, how long one is valid, and how many wrong guesses void them.

#include <memory>
#include <string>
#include <string_view>

#include "unConfirmCheckCounts.h"
#include "unNuvraTable.h"

namespace nuvra {

class TNuvraDateTimeFields;
class TNuvraPhoneField;
class TNuvraStringField;
class TNuvraTableDescriptors;

// A contact codes are sent to: an e-mail (lower case) and/or a phone (its NormalizePhone form).
struct TConfirmContact {
  std::string Email;
  std::string Phone;
  bool Empty() const { return Email.empty() && Phone.empty(); }
};

// The confirmation codes, sorted by their moment of creation (local time); module 1. A contact may ask for a
// new code once a minute; a code is valid for five minutes; codes older than a day are removed at the next
// generation; after five wrong guesses for a contact its codes are void until a new one is generated.
class TConfirmCodesTable : public TNuvraTable {
 public:
  static constexpr double cRepeatSeconds = 60;
  static constexpr double cValiditySeconds = 300;
  static constexpr double cKeepSeconds = 24 * 60 * 60;
  static constexpr int cMaxFailedChecks = 5;

  TConfirmCodesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                     TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TConfirmCodesTable"; }

  TNuvraDateTimeFields* DateTime() const { return FDateTime; }
  TNuvraStringField* Code() const { return FCode; }
  TNuvraStringField* Email() const { return FEmail; }
  TNuvraPhoneField* Phone() const { return FPhone; }

  // Appends a new random four-digit code for AContact created at ANow, after removing every code older than a
  // day; returns the new record. Refused without a contact and when the contact got a code less than a
  // minute before ANow.
  TID GenerateCode(const TConfirmContact& AContact, TDateTime ANow);
  // Raises the reason unless ACode is a valid code of AContact at ANow. AMasterCode, when not empty, is
  // accepted for every contact. A wrong code counts against the contact's newest code.
  void CheckCode(const TConfirmContact& AContact, std::string_view ACode, std::string_view AMasterCode, TDateTime ANow);

 private:
  // Whether the current record is a code of AContact: every contact it gives is equal.
  bool CurrentIsOf(const TConfirmContact& AContact);
  TDateTime CurrentCreated();
  // The newest code of AContact; empty when it has none.
  TID NewestCodeOf(const TConfirmContact& AContact);
  void DeleteCodesCreatedBefore(TDateTime AMoment);
  TConfirmCheckCounts& CheckCounts();
  // The identifiers of every code kept.
  TIDs AllCodes();
  bool HasValidCode(const TConfirmContact& AContact, std::string_view ACode, TDateTime ANow);

  TNuvraDateTimeFields* FDateTime;  // sub-node, owned as such
  TNuvraStringField* FCode;
  TNuvraStringField* FEmail;
  TNuvraPhoneField* FPhone;
  // Wrong guesses per newest code of a contact, shared by the account's workers; a new code starts a new
  // count. Made at the first check.
  std::unique_ptr<TConfirmCheckCounts> FCheckCounts;
};

// Installs the creation of TConfirmCodesTable into its class of ARegistry.
void InstallConfirmCodesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
