#pragma once
// TNuvraTableClass: the class of a registered table, standing for a class reference: its class name and how
// an instance of it is created. TStandardNuvraTable: the instance of a class whose own fields are not
// declared yet.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "unNuvraTable.h"

namespace nuvra {

class TNuvraTableDescriptor;
class TTableDataBaseLink;

// The class of a registered table: what the table registry registers and replaces, and what the database
// asks for an instance of each registered table.
class TNuvraTableClass {
 public:
  // Creates the table ADescriptor registers as a table of ADataBase (nullptr: an independent table).
  using TCreateFunc = std::function<std::unique_ptr<TNuvraTable>(
      const TNuvraTableClass& AClass, const TNuvraTableDescriptor& ADescriptor, TTableDataBaseLink* ADataBase)>;

  // A class whose instances are standard tables (TStandardNuvraTable) until its own creation is installed.
  explicit TNuvraTableClass(std::string_view AClassName);

  const std::string& ClassName() const { return FClassName; }
  // A new instance for the registered table ADescriptor describes, belonging to ADataBase when given; the
  // caller owns it.
  std::unique_ptr<TNuvraTable> Create(const TNuvraTableDescriptor& ADescriptor,
                                      TTableDataBaseLink* ADataBase = nullptr) const;
  // The unit that implements the class installs the creation of its own table class during start-up.
  void SetCreateFunc(TCreateFunc ACreate);

 private:
  std::string FClassName;
  TCreateFunc FCreate;
};

// A table of a registered class that declares no fields of its own yet: it carries the standard fields its
// options give and reports the class it was created for.
class TStandardNuvraTable : public TNuvraTable {
 public:
  TStandardNuvraTable(const TNuvraTableClass& AClass, std::string_view ATableName, TNuvraTableOptions AOptions);
  // The table of the database ADataBase (not owned) with its char name.
  TStandardNuvraTable(const TNuvraTableClass& AClass, TTableDataBaseLink* ADataBase, std::string_view ACharName,
                      std::string_view ATableName, TNuvraTableOptions AOptions);

  const TNuvraTableClass& TableClass() const { return FClass; }
  std::string ClassName() const override { return FClass.ClassName(); }

 private:
  const TNuvraTableClass& FClass;
};

}  // namespace nuvra
