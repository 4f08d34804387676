#pragma once
// TWebBookingTable: the account's single record of online booking settings ("WebBooking").

#include <string_view>

#include "unNuvraTable.h"

namespace nuvra {

class TNuvraTableDescriptors;

// The identifier of the booking settings record until a table file supplies the stored one; the other
// programs of the product name this record by it in their transactions.
inline constexpr std::string_view cWebBookingRecordID = "ACACAC12ACACAC34ACACAC56ACACAC78";

// The "WebBooking" table. Its one record exists from construction on, with its fixed identifier; the booking
// settings fields come with the booking commands that read them.
class TWebBookingTable : public TNuvraTable {
 public:
  TWebBookingTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                   TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TWebBookingTable"; }
};

// Installs the creation of TWebBookingTable into its class of ARegistry.
void InstallWebBookingTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
