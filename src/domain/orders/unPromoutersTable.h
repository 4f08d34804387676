#pragma once
// TPromoutersTable ("Promouters"): the agents, employees, partners or clients who bring clients and earn a
// reward on their orders; a client's agent role is set and removed by the public API.

#include <string>
#include <string_view>

#include "unPersonRolesTable.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraEnumField;
class TNuvraTableDescriptors;

// The agents table; module 8388607. Raises event 716 after a role is added and 717 after one is deleted.
class TPromoutersTable : public TCustomPersonRolesTable {
 public:
  TPromoutersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                   TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TPromoutersTable"; }
  std::string RoleCaption() const override { return "Агент"; }
  // Agents are employees, partners or clients.
  bool IsRoleAccessibleForTable(const TNuvraTable& APersons) const override;
  TNuvraEnumField* OrdersPriceNumber() const { return FOrdersPriceNumber; }
  TNuvraBooleanField* SalaryOnSale() const { return FSalaryOnSale; }
  // The price lists of "OrdersPriceNumber" are those of the orders, taken over again with their names.
  void UpdateByGeneralValues() override;

 protected:
  void AfterPost(int AInsertingIndex, int AEditingIndex) override;
  void BeforeDelete() override;
  void AfterDelete() override;

 private:
  // Whether the role events run now: not while loading, duplicating or importing.
  bool RaisesEvents() const { return !IsLoading() && !IsDuplicating() && !IsImporting(); }

  TNuvraEnumField* FOrdersPriceNumber = nullptr;
  TNuvraBooleanField* FSalaryOnSale = nullptr;
  // The record being deleted, for the event raised once it is gone.
  TID FDeletingRole;
  TIDs FDeletingPersons;
  TNuvraTable* FDeletingPersonsTable = nullptr;
};

// The booking unit's agents table, registered in place of TPromoutersTable, with the agent's reward per
// price list ("SalaryPercent", "SalaryFixed") that the order calculator pays.
class TBookingPromoutersTable : public TPromoutersTable {
 public:
  TBookingPromoutersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                          TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TBookingPromoutersTable"; }
};

// Installs the creation of TPromoutersTable and TBookingPromoutersTable into their classes of ARegistry.
void InstallPromoutersTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
