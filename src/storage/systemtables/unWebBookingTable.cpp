// TWebBookingTable: the fields of the booking settings record, its identifier and the installation of its class.

#include "unWebBookingTable.h"

#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"

namespace nuvra {

TWebBookingTable::TWebBookingTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                   std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  // A single caption for the table, and its tie to the user-access item "InternetModule" and to
  // the web-booking module code.
  SetTableCaption("Настройки бронирования на сайте");
  SetTableUserAccessItemName("InternetModule");
  NeedModule(cWebBookingModule);
  // The helpers add fields in this order. NameSingleRecord comes last with cWebBookingRecordID,
  // after every field exists.
  AddPeriodFields();
  AddTextFields();
  AddCustomerFields();
  AddConfirmationFields();
  NameSingleRecord(cWebBookingRecordID);
}

// How far ahead, and between which dates, the items may be booked.
void TWebBookingTable::AddPeriodFields() {
  FMaxBookingDays = AddIntegerField(this, "MaxBookingDays", "Период бронирования");
  // The measure text shown with the number of days.
  FMaxBookingDays->SetMeasure("сут.");
  FMaxBookingDays->SetDescription("На сколько дней вперед от сегодняшнего дня позиции доступны для бронирования.");
  // Per their descriptions, both date bounds are inclusive and apply only when a date is set.
  FDenyBefore = AddDateField(this, "DenyBefore", "Запрет до даты");
  FDenyBefore->SetDescription("Если задано, то запретить бронирование позиций до указанной даты включительно.");
  FDenyAfter = AddDateField(this, "DenyAfter", "Запрет после даты");
  FDenyAfter->SetDescription("Если задано, то запретить бронирование позиций после указанной даты включительно.");
  FInitialQuery = AddBooleanField(this, "InitialQuery", "Показывать свободные сразу при входе на страницу");
}

void TWebBookingTable::AddTextFields() {
  // Only these two memo fields are kept as members. The other texts below are added without a
  // pointer and reached only by field name.
  FTextAboveItems = AddMemoField(this, "TextAboveItems", "Текст перед позициями");
  FTextBelowItems = AddMemoField(this, "TextBelowItems", "Текст после позиций");
  AddMemoField(this, "ServicesText", "Заголовок для дополнительных услуг");
  AddMemoField(this, "NotesText", "Заголовок для комментария к заказу");
  AddMemoField(this, "ViewOrderText", "Заголовок для позиций заказа");
  AddMemoField(this, "ViewServicesText", "Заголовок для дополнительных услуг");
  AddMemoField(this, "ViewNotesText", "Заголовок для комментария к заказу");
  AddMemoField(this, "ViewPriceText", "Заголовок для стоимости");
  // A switch added without a kept pointer, like the header memos around it.
  AddBooleanField(this, "ViewShowLivingPrice", "Показывать стоимость без услуг");
  // Kept as a member, unlike the view texts before it.
  FCurrSuffix = AddStringField(this, "CurrSuffix", "Валюта на сайте");
}

// Each customer input is an enumeration of hidden, optional and required, added in that order with
// the wci constants as stored values.
TNuvraEnumField* TWebBookingTable::AddCustomerInput(std::string_view AName, std::string_view ACaption) {
  TNuvraEnumField* field = AddEnumField(this, AName, ACaption);
  field->Enum().Add(wciHidden, -1, "Не показывать");
  field->Enum().Add(wciOptional, -1, "Показывать, не обязательное");
  field->Enum().Add(wciRequired, -1, "Показывать, обязательное");
  return field;
}

// Whether visitors register, and which of their details they enter.
void TWebBookingTable::AddCustomerFields() {
  FAuthMode = AddEnumField(this, "AuthMode", "Регистрация для совершения заказа");
  // AuthMode stores 0 when registration is required and 1 for orders without registration.
  FAuthMode->Enum().Add(0, -1, "Требуется регистрация");
  FAuthMode->Enum().Add(1, -1, "Заказ без регистрации");
  // The three customer inputs share AddCustomerInput, so they offer the same three states.
  FCustomerName = AddCustomerInput("CustomerName", "Ввод ФИО");
  FCustomerPhone = AddCustomerInput("CustomerPhone", "Ввод телефона");
  FCustomerEmail = AddCustomerInput("CustomerEmail", "Ввод e-mail");
}

// The confirmation and payment settings, their texts, and the site's own styles and scripts.
void TWebBookingTable::AddConfirmationFields() {
  // The confirmation fields are built on this table with an empty second argument, before the
  // texts that follow.
  FConfirmation = new TWebConfirmationFields(this, "");
  // This text alone also needs the web-payments module, on top of the table's own module.
  AddMemoField(this, "ConfirmationPaymentText", "Заголовок оплаты заказа")->NeedModule(cWebPaymentsModule);
  AddMemoField(this, "ConfirmationConfirmText", "Заголовок подтверждения заказа");
  AddMemoField(this, "ReadyText", "Заголовок успешного подтверждения заказа");
  AddStringField(this, "Styles", "Файл стилей")
      ->SetDescription("Адрес файла *.css, начинающийся с https://, используется для задания собственных стилей.");
  // Like Styles, but for a .js file used to program the pages.
  AddStringField(this, "Script", "Файл скриптов")
      ->SetDescription("Адрес файла *.js, начинающийся с https://, используется для программирования страниц.");
}

// The name registered here is the same text that ClassName returns.
void InstallWebBookingTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TWebBookingTable>(ARegistry, "TWebBookingTable");
}

}  // namespace nuvra
