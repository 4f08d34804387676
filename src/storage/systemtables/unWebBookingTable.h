#pragma once
// TWebBookingTable: the account's single record of online booking settings ("WebBooking").

#include <string_view>

#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTable.h"
#include "unWebConfirmationFields.h"

namespace nuvra {

class TNuvraTableDescriptors;

// The identifier of the booking settings record until a table file supplies the stored one; the other
// programs of the product name this record by it in their transactions.
inline constexpr std::string_view cWebBookingRecordID = "ACACAC12ACACAC34ACACAC56ACACAC78";

// What a visitor is asked for in the customer fields: the values the settings store.
enum TWebCustomerInput : int { wciRequired = 0, wciOptional = 1, wciHidden = 2 };

// The "WebBooking" table: how far ahead and when the widget lets visitors book, its texts, what visitors
// enter, and how orders are confirmed and paid. Its one record exists from construction on, with its fixed
// identifier. Ownership: the fields are sub-nodes of the table.
class TWebBookingTable : public TNuvraTable {
 public:
  TWebBookingTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                   TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TWebBookingTable"; }

  TNuvraIntegerField* MaxBookingDays() const { return FMaxBookingDays; }
  TNuvraDateField* DenyBefore() const { return FDenyBefore; }
  TNuvraDateField* DenyAfter() const { return FDenyAfter; }
  TNuvraBooleanField* InitialQuery() const { return FInitialQuery; }
  TNuvraMemoField* TextAboveItems() const { return FTextAboveItems; }
  TNuvraMemoField* TextBelowItems() const { return FTextBelowItems; }
  TNuvraStringField* CurrSuffix() const { return FCurrSuffix; }
  TNuvraEnumField* AuthMode() const { return FAuthMode; }
  TNuvraEnumField* CustomerName() const { return FCustomerName; }
  TNuvraEnumField* CustomerPhone() const { return FCustomerPhone; }
  TNuvraEnumField* CustomerEmail() const { return FCustomerEmail; }
  TWebConfirmationFields* Confirmation() const { return FConfirmation; }

 private:
  void AddPeriodFields();
  void AddTextFields();
  void AddCustomerFields();
  void AddConfirmationFields();
  TNuvraEnumField* AddCustomerInput(std::string_view AName, std::string_view ACaption);

  TNuvraIntegerField* FMaxBookingDays = nullptr;
  TNuvraDateField* FDenyBefore = nullptr;
  TNuvraDateField* FDenyAfter = nullptr;
  TNuvraBooleanField* FInitialQuery = nullptr;
  TNuvraMemoField* FTextAboveItems = nullptr;
  TNuvraMemoField* FTextBelowItems = nullptr;
  TNuvraStringField* FCurrSuffix = nullptr;
  TNuvraEnumField* FAuthMode = nullptr;
  TNuvraEnumField* FCustomerName = nullptr;
  TNuvraEnumField* FCustomerPhone = nullptr;
  TNuvraEnumField* FCustomerEmail = nullptr;
  TWebConfirmationFields* FConfirmation = nullptr;
};

// Installs the creation of TWebBookingTable into its class of ARegistry.
void InstallWebBookingTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
