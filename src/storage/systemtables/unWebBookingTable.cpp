// TWebBookingTable: the identifier of the booking settings record and the installation of its class.

#include "unWebBookingTable.h"

#include "unTableRegistry.h"

namespace nuvra {

TWebBookingTable::TWebBookingTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                   std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Настройки бронирования на сайте");
  NameSingleRecord(cWebBookingRecordID);
}

void InstallWebBookingTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TWebBookingTable>(ARegistry, "TWebBookingTable");
}

}  // namespace nuvra
