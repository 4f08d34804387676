/*
 * Creates the table instance for a registered class through a replaceable creation function. The
 * default function builds a TStandardNuvraTable, which is independent when no database link is
 * given and belongs to that database otherwise. A unit can install its own function with
 * SetCreateFunc; an empty function brings back the default, so Create always has something to
 * call.
 */
#include "unNuvraTableClass.h"

#include <utility>

#include "unTableRegistry.h"

namespace nuvra {

namespace {
std::unique_ptr<TNuvraTable> CreateStandardTable(const TNuvraTableClass& AClass,
                                                 const TNuvraTableDescriptor& ADescriptor,
                                                 TTableDataBaseLink* ADataBase) {
  // Without a database the table has no char name, so the shorter constructor is used.
  if (ADataBase == nullptr)
    return std::make_unique<TStandardNuvraTable>(AClass, ADescriptor.TableName(), ADescriptor.Options());
  return std::make_unique<TStandardNuvraTable>(AClass, ADataBase, ADescriptor.CharName(), ADescriptor.TableName(),
                                               ADescriptor.Options());
}
}  // namespace

TNuvraTableClass::TNuvraTableClass(std::string_view AClassName)
    : FClassName(AClassName), FCreate(CreateStandardTable) {}

std::unique_ptr<TNuvraTable> TNuvraTableClass::Create(const TNuvraTableDescriptor& ADescriptor,
                                                      TTableDataBaseLink* ADataBase) const {
  // The class passes itself in. TStandardNuvraTable keeps a reference to it, so the class must
  // outlive the tables it creates.
  return FCreate(*this, ADescriptor, ADataBase);
}

void TNuvraTableClass::SetCreateFunc(TCreateFunc ACreate) {
  // An empty std::function would throw when called, so it is replaced by the default creation.
  FCreate = ACreate ? std::move(ACreate) : TCreateFunc(CreateStandardTable);
}

TStandardNuvraTable::TStandardNuvraTable(const TNuvraTableClass& AClass, std::string_view ATableName,
                                         TNuvraTableOptions AOptions)
    : TNuvraTable(ATableName, AOptions), FClass(AClass) {}

TStandardNuvraTable::TStandardNuvraTable(const TNuvraTableClass& AClass, TTableDataBaseLink* ADataBase,
                                         std::string_view ACharName, std::string_view ATableName,
                                         TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions), FClass(AClass) {}

}  // namespace nuvra
