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

// The class of a registered table: what the table registry registers and replaces, and what the database
// asks for an instance of each registered table.
class TNuvraTableClass {
 public:
  using TCreateFunc =
      std::function<std::unique_ptr<TNuvraTable>(const TNuvraTableClass& AClass, const TNuvraTableDescriptor& ADescriptor)>;

  // A class whose instances are standard tables (TStandardNuvraTable) until its own creation is installed.
  explicit TNuvraTableClass(std::string_view AClassName);

  const std::string& ClassName() const { return FClassName; }
  // A new instance for the registered table ADescriptor describes; the caller owns it.
  std::unique_ptr<TNuvraTable> Create(const TNuvraTableDescriptor& ADescriptor) const;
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

  const TNuvraTableClass& TableClass() const { return FClass; }
  std::string ClassName() const override { return FClass.ClassName(); }

 private:
  const TNuvraTableClass& FClass;
};

}  // namespace nuvra
