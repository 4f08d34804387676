#pragma once
// The confirmation and payment settings of the booking widget (TWebConfirmationFields with its prepayment
// group TWebConfirmationPrepayFields), the prepayment rule, and what the widget page is told to show.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "cuCurrency.h"
#include "unModuleCodes.h"
#include "unNuvraDataCell.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {

class TEnum;
class TKnot;

// The confirmation modes: payment, the visitor's choice, confirmation without payment.
enum TWebConfirmMode : int { wcmPay = 0, wcmPayOrConfirm = 1, wcmConfirm = 2 };

// Whether the payment-service secrets ("YandexKassaAPIKey", "SberbankPassword") may go into an answer: only
// for a query that carried the account's API key (the trusted front end, which calls the service itself).
enum class TPaymentSecrets : std::uint8_t { psLeaveOut, psInclude };

// The prepayment rule: a percent of the order's price, bounded below and above. Every stored name carries
// the group's prefix. Ownership: the fields are sub-nodes of the group, the group a sub-node of its owner.
class TWebConfirmationPrepayFields : public TNuvraCustomDataCell {
 public:
  // CreateEx. AIncludeOptions: added to the options of each field.
  TWebConfirmationPrepayFields(TNuvraCustomFieldsContainer* AOwner, std::string_view APrefix,
                               TNuvraFieldOptions AIncludeOptions = {});

  TNuvraPercentField* Percent() const { return FPercent; }
  TNuvraCurrencyField* Min() const { return FMin; }
  TNuvraCurrencyField* Max() const { return FMax; }

  // The prepayment of an order of price APrice in the current record: 0 when none of the three is set;
  // otherwise the percent of the price (rounded to 2 decimals, halves away from zero, the whole price
  // without a percent), raised to the minimum, then lowered to the maximum.
  TCurrency CalcPrePrice(TCurrency APrice);

 private:
  TNuvraPercentField* FPercent;
  TNuvraCurrencyField* FMin;
  TNuvraCurrencyField* FMax;
};

// How an order of the booking widget is confirmed and paid. Every stored name carries the group's prefix.
// Ownership: the fields are sub-nodes of the group, the group a sub-node of its owner.
class TWebConfirmationFields : public TNuvraCustomDataCell {
 public:
  // CreateEx.
  TWebConfirmationFields(TNuvraCustomFieldsContainer* AOwner, std::string_view APrefix);

  // The three confirmation modes, in their order.
  static void FillConfirmModeEnum(TEnum& AEnum);

  TNuvraEnumField* ConfirmMode() const { return FConfirmMode; }
  TNuvraIntegerField* NeedPayDays() const { return FNeedPayDays; }
  TNuvraStringField* PaymentService() const { return FPaymentService; }
  TNuvraFloatField* CurrMul() const { return FCurrMul; }
  TWebConfirmationPrepayFields* Prepay() const { return FPrepay; }
  TNuvraBooleanField* PaymentTestMode() const { return FPaymentTestMode; }
  // A string field of the group by its name after the prefix ("RoboKassaLogin"); nullptr when none.
  TNuvraStringField* Setting(std::string_view AName) const;

  TCurrency CalcPrePrice(TCurrency APrice) { return FPrepay->CalcPrePrice(APrice); }
  // Whether the account has the module of online payments.
  bool PaymentsEnabled() const;
  // Writes what the widget page shows for an order of price APrice, prepayment APrePrice and received
  // APriceReceived confirmed in AConfirmMode: "ShowPrePay", "ShowPay", "ShowConfirm", the amounts to pay
  // (numbers and currency texts), then the payment service.
  void SaveValuesToKnot(TKnot& AKnot, int AConfirmMode, TCurrency APrePrice, TCurrency APrice, TCurrency APriceReceived,
                        TPaymentSecrets ASecrets);
  // Writes "PaymentService", the settings of that service (signatures in place of the RoboKassa password),
  // and the links that are set.
  void SavePaymentServiceToKnot(TKnot& AKnot, TCurrency AMoneyToPrePay, TCurrency AMoneyToPay,
                                TPaymentSecrets ASecrets);

 private:
  void AddServiceFields();
  void AddLinkFields();
  TNuvraStringField* AddSetting(std::string_view AName, std::string_view ACaption);
  void WriteSettings(TKnot& AKnot, std::initializer_list<std::string_view> ANames);
  void WriteRoboKassa(TKnot& AKnot, TCurrency AMoneyToPrePay, TCurrency AMoneyToPay);

  std::string FPrefix;
  TNuvraEnumField* FConfirmMode;
  TNuvraIntegerField* FNeedPayDays;
  TNuvraStringField* FPaymentService;
  TNuvraFloatField* FCurrMul = nullptr;
  TWebConfirmationPrepayFields* FPrepay = nullptr;
  TNuvraBooleanField* FPaymentTestMode = nullptr;
};

// The RoboKassa signature of an amount: the MD5 digest of login:amount:password as 32 upper-case hex
// digits, the amount in the general float form with ".".
std::string RoboKassaSignature(std::string_view ALogin, TCurrency AAmount, std::string_view APassword);

}  // namespace nuvra
