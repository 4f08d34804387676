/*
 * Holds the booking widget's confirmation and payment settings as prefixed fields of one group and
 * turns them into what the booking page shows for an order. The constructor creates the
 * confirmation mode, the payment-day limit, one string setting per service account and per link,
 * the currency multiplier, a nested prepayment group and the test switch, and ties most of them to
 * the online-payments module. CalcPrePrice derives the prepayment from percent, minimum and
 * maximum. SaveValuesToKnot then adjusts the amounts, decides which of pay, prepay and confirm to
 * offer, and calls SavePaymentServiceToKnot, which reads the chosen service's settings by name
 * through Setting.
 */
#include "unWebConfirmationFields.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "cuHexText.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "cuNumberText.h"
#include "unApplicationSession.h"
#include "unEnum.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"
#include "unTableDataBaseLink.h"

namespace nuvra {

namespace {

// One whole currency unit in raw form; in test mode SaveValuesToKnot caps the prepayment and the
// price at this amount.
constexpr TCurrency cOneUnit = TCurrency::FromRaw(TCurrency::Scale);

std::string WithPrefix(std::string_view APrefix, std::string_view AName) {
  return std::string(APrefix) + std::string(AName);
}

// APrice × APercent / 100 rounded once to 2 decimals, halves away from zero.
TCurrency PercentOfPrice(TCurrency APrice, int APercent) {
  // The divisor combines the division by 100 percent with the conversion from raw units to cents,
  // so only the final step rounds. Example: 123.45 at 15 percent is 1851.75 cents, rounded to
  // 1852, which gives 18.52.
  constexpr TCurrencyWide divisor = TCurrencyWide(100) * (TCurrency::Scale / 100);
  const TCurrencyWide product = TCurrencyWide(APrice.Raw()) * APercent;
  // The magnitude is rounded and the sign restored afterwards, so halves go away from zero: -0.5
  // cent becomes -1 cent, not 0.
  const TCurrencyWide magnitude = product < 0 ? -product : product;
  TCurrencyWide cents = (magnitude + divisor / 2) / divisor;
  if (product < 0) cents = -cents;
  // Cents are scaled back to raw units, so the result always has at most two decimals.
  return TCurrency::FromRaw(static_cast<std::int64_t>(cents * (TCurrency::Scale / 100)));
}

// The amount as the currency fields show it: two decimals as the session wants them, then the currency.
std::string CurrencyText(TCurrency AValue) {
  // Without a session the amount is shown without cents and without a currency suffix.
  const TApplicationSession* session = ApplicationSession();
  std::string text = CurrencyToDisplayText(AValue, session != nullptr && session->ShowCurrencyCents());
  if (session != nullptr && !session->CurrencyString().empty())
    text.append(NoBreakSpace).append(session->CurrencyString());
  return text;
}

std::string Md5UpperHex(std::string_view AText) {
  // The buffer fits the largest digest; EVP_Digest reports the real length in size, which is 16
  // bytes for MD5 and therefore 32 hex digits.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  EVP_Digest(AText.data(), AText.size(), digest.data(), &size, EVP_md5(), nullptr);
  return BytesToHex(std::string_view(reinterpret_cast<const char*>(digest.data()), size), THexCase::hcUpper);
}

// Clamping at zero makes an order that has been paid beyond an amount ask for nothing instead of a
// negative sum.
TCurrency NotNegative(TCurrency AValue) { return std::max(AValue, TCurrency{}); }

}  // namespace

// --- prepayment -------------------------------------------------------------------------------------------

TWebConfirmationPrepayFields::TWebConfirmationPrepayFields(TNuvraCustomFieldsContainer* AOwner,
                                                           std::string_view APrefix, TNuvraFieldOptions AIncludeOptions)
    : TNuvraCustomDataCell(AOwner),
      FPercent(AddPercentField(this, WithPrefix(APrefix, "Percent"), "Расчет предоплаты от стоимости заказа",
                               AIncludeOptions)),
      FMin(AddCurrencyField(this, WithPrefix(APrefix, "Min"), "Не меньше", AIncludeOptions)),
      FMax(AddCurrencyField(this, WithPrefix(APrefix, "Max"), "Не больше", AIncludeOptions)) {
  FPercent->SetControlCaption("Процент от стоимости заказа");
}

TCurrency TWebConfirmationPrepayFields::CalcPrePrice(TCurrency APrice) {
  // Logs the price together with the three settings as they are displayed, so a prepayment can be
  // traced from the log.
  WriteLog("CalcPrePrice.Begin " + CurrencyText(APrice) + " " + FPercent->AsDisplayText() + " " +
           FMin->AsDisplayText() + " " + FMax->AsDisplayText());
  // The default-constructed value is what is returned when none of the three settings is set.
  TCurrency result;
  // Example: price 1000 at 30 percent gives 300, a minimum of 500 raises it to 500, and a maximum
  // of 400 then lowers it to 400; because the maximum is applied last, it wins when it is below
  // the minimum. Without a percent but with a maximum of 200, the whole price of 1000 is capped to
  // 200.
  if (FPercent->HasValue() || FMin->HasValue() || FMax->HasValue()) {
    result = FPercent->HasValue() ? PercentOfPrice(APrice, FPercent->Value()) : APrice;
    if (FMin->HasValue()) result = std::max(result, FMin->Value());
    if (FMax->HasValue()) result = std::min(result, FMax->Value());
  }
  WriteLog("CalcPrePrice.End " + CurrencyText(result));
  return result;
}

// --- confirmation -----------------------------------------------------------------------------------------

TWebConfirmationFields::TWebConfirmationFields(TNuvraCustomFieldsContainer* AOwner, std::string_view APrefix)
    : TNuvraCustomDataCell(AOwner),
      FPrefix(APrefix),
      FConfirmMode(AddEnumField(this, WithPrefix(APrefix, "ConfirmMode"), "Способ подтверждения")),
      FNeedPayDays(
          AddIntegerField(this, WithPrefix(APrefix, "NeedPayDays"), "Если до момента исполнения осталось не больше")) {
  FillConfirmModeEnum(FConfirmMode->Enum());
  FConfirmMode->SetDescription(
      "Если в заказе сумма оплаты меньше или равна 0, то будет использовано подтверждение без оплаты.");
  // The mode and the day limit apply only with the online-payments module, like the settings added
  // below.
  FConfirmMode->NeedModule(cWebPaymentsModule);
  FNeedPayDays->SetMeasure("сут.");
  FNeedPayDays->NeedModule(cWebPaymentsModule);
  // These run in the body after the initializers and use FPrefix, which is declared first and is
  // therefore already set.
  AddServiceFields();
  AddLinkFields();
  FCurrMul = AddFloatField(this, WithPrefix(APrefix, "CurrMul"), "Коэффициент пересчета текущей валюты в рубли");
  // The nested group extends the prefix with "Prepay", so its percent field is stored as the group
  // prefix followed by "PrepayPercent".
  FPrepay = new TWebConfirmationPrepayFields(this, WithPrefix(APrefix, "Prepay"));
  FPrepay->NeedModule(cWebPaymentsModule);
  FPaymentTestMode = AddBooleanField(this, WithPrefix(APrefix, "PaymentTestMode"),
                                     "Режим тестирования (реальная сумма оплаты - 1 руб.)");
  FPaymentTestMode->SetDescription("Не забудьте отключить эту опцию после тестирования.");
  FPaymentTestMode->NeedModule(cWebPaymentsModule);
}

void TWebConfirmationFields::FillConfirmModeEnum(TEnum& AEnum) {
  // The values are those of TWebConfirmMode, added in their numeric order.
  AEnum.Add(wcmPay, -1, "Оплата");
  AEnum.Add(wcmPayOrConfirm, -1, "На выбор посетителя: оплата или подтверждение без оплаты");
  AEnum.Add(wcmConfirm, -1, "Подтверждение без оплаты");
}

TNuvraStringField* TWebConfirmationFields::AddSetting(std::string_view AName, std::string_view ACaption) {
  // Every service and link setting is created here, so each one carries the prefix and requires
  // the payments module.
  TNuvraStringField* field = AddStringField(this, WithPrefix(FPrefix, AName), ACaption);
  field->NeedModule(cWebPaymentsModule);
  return field;
}

// The payment service and the account of each service the widget can pay through.
void TWebConfirmationFields::AddServiceFields() {
  // Only the service choice is kept as a member; the other settings are found later by name
  // through Setting, so these names must match the ones SavePaymentServiceToKnot and
  // WriteRoboKassa ask for.
  FPaymentService = AddSetting("PaymentService", "Платежная система");
  AddSetting("YandexKassaShopId", "shop_id");
  AddSetting("YandexKassaScid", "scid");
  AddSetting("YandexKassaAPIShopId", "shop_id");
  AddSetting("YandexKassaAPIKey", "Секретный ключ для API");
  AddSetting("RoboKassaLogin", "Логин");
  AddSetting("RoboKassaPassword", "Пароль");
  AddSetting("LifePayKey", "Ключ (идентификатор сервиса)");
  AddSetting("Best2PayKey", "Ключ (идентификатор сервиса)");
  AddSetting("SberbankApiUri", "Ссылка");
  AddSetting("SberbankUserName", "Логин (пользователь-api)");
  AddSetting("SberbankPassword", "Пароль");
}

void TWebConfirmationFields::AddLinkFields() {
  AddSetting("CustomPage", "Страница оплаты");
  AddSetting("BackToShopLink", "Страница возврата в магазин");
  AddSetting("SuccessPayLink", "Переход на страницу после успешной оплаты");
  AddSetting("FailPayLink", "Переход на страницу после неуспешной оплаты");
}

TNuvraStringField* TWebConfirmationFields::Setting(std::string_view AName) const {
  // The lookup goes through the owning table by the full prefixed name; the cast gives nullptr
  // both when no such field exists and when the field is not a string field.
  return dynamic_cast<TNuvraStringField*>(GetTable()->FindField(WithPrefix(FPrefix, AName)));
}

bool TWebConfirmationFields::PaymentsEnabled() const {
  const TTableDataBaseLink* dataBase = GetTable()->DataBase();
  // A table without a database link has no modules, so payments count as disabled.
  if (dataBase == nullptr) return false;
  const TModuleCodes enabled = dataBase->EnabledModules();
  return std::find(enabled.begin(), enabled.end(), cWebPaymentsModule) != enabled.end();
}

void TWebConfirmationFields::SaveValuesToKnot(TKnot& AKnot, int AConfirmMode, TCurrency APrePrice, TCurrency APrice,
                                              TCurrency APriceReceived, TPaymentSecrets ASecrets) {
  WriteLog("WebConfirmationFields.SaveValuesToKnot");
  // The test cap is applied before the multiplier, and the amount already received is not capped.
  if (FPaymentTestMode->Value()) {
    APrePrice = std::min(APrePrice, cOneUnit);
    APrice = std::min(APrice, cOneUnit);
  }
  // All three amounts are multiplied, so the differences below are taken in the same currency.
  if (FCurrMul->HasValue()) {
    const double factor = FCurrMul->Value();
    APrePrice = APrePrice * factor;
    APrice = APrice * factor;
    APriceReceived = APriceReceived * factor;
  }
  // Example: price 5000, prepayment 1500 and 1000 received give 500 to prepay and 4000 to pay;
  // with 2000 received, the prepayment clamps to 0 and is not offered.
  const TCurrency moneyToPrePay = NotNegative(APrePrice - APriceReceived);
  const TCurrency moneyToPay = NotNegative(APrice - APriceReceived);
  // Payment is offered only for wcmPay and wcmPayOrConfirm, and only when the account has the
  // payments module.
  const bool payable = AConfirmMode < wcmConfirm && PaymentsEnabled();
  // Prepayment is shown only when it is positive and differs from the full amount, so the page
  // never offers two buttons for the same sum.
  AKnot.WriteBool("ShowPrePay", moneyToPrePay > TCurrency{} && moneyToPrePay != moneyToPay && payable);
  AKnot.WriteBool("ShowPay", moneyToPay > TCurrency{} && payable);
  // A price at or below zero, after the test cap and the multiplier, always allows confirmation,
  // whatever the mode.
  AKnot.WriteBool("ShowConfirm",
                  APrice <= TCurrency{} || AConfirmMode == wcmPayOrConfirm || AConfirmMode == wcmConfirm);
  AKnot.WriteFloat("MoneyToPrePay", moneyToPrePay.ToDouble());
  AKnot.WriteFloat("MoneyToPay", moneyToPay.ToDouble());
  AKnot.WriteFloat("MoneyToPrePayValue", moneyToPrePay.ToDouble());
  AKnot.WriteFloat("MoneyToPayValue", moneyToPay.ToDouble());
  AKnot.WriteStr("MoneyToPrePayStr", CurrencyText(moneyToPrePay));
  AKnot.WriteStr("MoneyToPayStr", CurrencyText(moneyToPay));
  // The service settings receive the clamped amounts, so the signatures cover exactly the sums the
  // page shows.
  SavePaymentServiceToKnot(AKnot, moneyToPrePay, moneyToPay, ASecrets);
}

void TWebConfirmationFields::WriteSettings(TKnot& AKnot, std::initializer_list<std::string_view> ANames) {
  // Each name must be one added through AddSetting; it is written under the name without the
  // prefix.
  for (std::string_view name : ANames) AKnot.WriteStr(name, Setting(name)->Value());
}

void TWebConfirmationFields::WriteRoboKassa(TKnot& AKnot, TCurrency AMoneyToPrePay, TCurrency AMoneyToPay) {
  const std::string login = Setting("RoboKassaLogin")->Value();
  const std::string password = Setting("RoboKassaPassword")->Value();
  AKnot.WriteStr("RoboKassaLogin", login);
  // One signature is written for each amount, and the password itself never goes into the knot.
  AKnot.WriteStr("RoboKassaPrePaySignature", RoboKassaSignature(login, AMoneyToPrePay, password));
  AKnot.WriteStr("RoboKassaSignature", RoboKassaSignature(login, AMoneyToPay, password));
}

void TWebConfirmationFields::SavePaymentServiceToKnot(TKnot& AKnot, TCurrency AMoneyToPrePay, TCurrency AMoneyToPay,
                                                      TPaymentSecrets ASecrets) {
  // Secret settings are added only when the caller passes psInclude.
  const bool secrets = ASecrets == TPaymentSecrets::psInclude;
  const std::string service = FPaymentService->Value();
  AKnot.WriteStr("PaymentService", service);
  // An unrecognized service name writes only "PaymentService" and the links that are set.
  if (service == "YandexKassa") {
    WriteSettings(AKnot, {"YandexKassaShopId", "YandexKassaScid"});
  } else if (service == "YandexKassaAPI") {
    WriteSettings(AKnot, {"YandexKassaAPIShopId"});
    if (secrets) WriteSettings(AKnot, {"YandexKassaAPIKey"});
  } else if (service == "RoboKassa") {
    WriteRoboKassa(AKnot, AMoneyToPrePay, AMoneyToPay);
  } else if (service == "LifePay") {
    WriteSettings(AKnot, {"LifePayKey"});
  } else if (service == "Best2Pay") {
    WriteSettings(AKnot, {"Best2PayKey"});
  } else if (service == "Sberbank") {
    WriteSettings(AKnot, {"SberbankApiUri", "SberbankUserName"});
    if (secrets) WriteSettings(AKnot, {"SberbankPassword"});
  } else if (service == "Custom") {
    WriteSettings(AKnot, {"CustomPage"});
  }
  // Whatever the service, each link is written only when it has a value.
  for (std::string_view link : {"BackToShopLink", "SuccessPayLink", "FailPayLink"})
    if (Setting(link)->HasValue()) WriteSettings(AKnot, {link});
}

std::string RoboKassaSignature(std::string_view ALogin, TCurrency AAmount, std::string_view APassword) {
  // The three parts are joined by colons; the amount enters the digest as text, so whoever checks
  // the signature must format it the same way.
  const std::string text =
      std::string(ALogin) + ":" + FloatToStrGeneral(AAmount.ToDouble()) + ":" + std::string(APassword);
  return Md5UpperHex(text);
}

}  // namespace nuvra
