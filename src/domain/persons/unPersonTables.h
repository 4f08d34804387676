#pragma once
// The four tables of persons: clients ("Clients"), partners ("Partners"), own companies ("OwnCompanies")
// and employees ("Persons").

#include <string>
#include <string_view>

#include "cuCurrency.h"
#include "cuDateTime.h"
#include "unCustomExtPersonsTable.h"
#include "unModuleCodes.h"

namespace nuvra {

class TNuvraCurrencyField;
class TNuvraDateField;
class TNuvraRefField;
class TNuvraTableDescriptors;

// Clients: persons or organisations that order stays; module 16777216.
class TClientsTable : public TCustomExtPersonsTable {
 public:
  TClientsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TClientsTable"; }
  // Another client who represents this one.
  TNuvraRefField* Guardian() const { return FGuardian; }
  // The money fields, computed on read from the cash box and the orders (unClientMoneyFields.cpp).
  TNuvraCurrencyField* Balance() const { return FBalance; }
  TNuvraCurrencyField* OrdersPrice() const { return FOrdersPrice; }
  TNuvraCurrencyField* OrdersPriceReceived() const { return FOrdersPriceReceived; }
  TNuvraCurrencyField* OrdersToPay() const { return FOrdersToPay; }
  TNuvraCurrencyField* BalanceDelta() const { return FBalanceDelta; }
  TNuvraDateField* MinusDate() const { return FMinusDate; }
  // The cash box or the orders changed: the money fields are calculated anew at next read.
  void ResetMoneyFields();

 protected:
  // Calls the trigger event 705 for the client, automatically.
  void MarksChanged() override;

 private:
  void AddMoneyFields();
  // The orders whose first client is the current client, one record per chain (its first part).
  template <class TVisit>
  void ForEachOwnOrder(TVisit AVisit);
  TNullableCurrency CurrentOrdersSum(bool AReceived);
  TDateTime CurrentMinusDate();

  TNuvraRefField* FGuardian;
  TNuvraCurrencyField* FBalance = nullptr;
  TNuvraCurrencyField* FOrdersPrice = nullptr;
  TNuvraCurrencyField* FOrdersPriceReceived = nullptr;
  TNuvraCurrencyField* FOrdersToPay = nullptr;
  TNuvraCurrencyField* FBalanceDelta = nullptr;
  TNuvraDateField* FMinusDate = nullptr;
};

// Partners: agents, owners and other parties the business settles with; module 32.
class TPartnersTable : public TCustomExtPersonsTable {
 public:
  TPartnersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                 TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TPartnersTable"; }
};

// The business's own companies; their company fields need no module.
class TOwnCompaniesTable : public TCustomExtPersonsTable {
 public:
  TOwnCompaniesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                     TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TOwnCompaniesTable"; }
};

// Employees.
class TEmployeesTable : public TCustomPersonsTable {
 public:
  using TCustomPersonsTable::TCustomPersonsTable;
  std::string ClassName() const override { return "TEmployeesTable"; }
};

// Installs the creation of the four tables into their classes of ARegistry.
void InstallPersonTableClasses(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
