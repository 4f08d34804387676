#pragma once
// The table registry: every table class of the schema with its table name, char name and options, in
// registration order, which is the order in which the database creates the tables.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "unNuvraTableClass.h"
#include "unNuvraTableOptions.h"
#include "unTableVars.h"

namespace nuvra {

// One registered table: the class to instantiate, the process-wide variable that holds the instance, the
// table name (key of the database's tables, prefix of transaction actions, base of file names), the char name
// carried by transaction file names, and the options.
class TNuvraTableDescriptor {
 public:
  TNuvraTableDescriptor(PNuvraTable ATableVar, const TNuvraTableClass& ATableClass, std::string_view ACharName,
                        std::string_view ATableName, TNuvraTableOptions AOptions);

  const TNuvraTableClass& TableClass() const { return *FTableClass; }
  PNuvraTable TableVar() const { return FTableVar; }
  const std::string& TableName() const { return FTableName; }
  const std::string& CharName() const { return FCharName; }
  TNuvraTableOptions Options() const { return FOptions; }
  // For a registered marks table: the name of the table whose marks it keeps; empty otherwise.
  const std::string& MarkedTableName() const { return FMarkedTableName; }

 private:
  friend class TNuvraTableDescriptors;

  const TNuvraTableClass* FTableClass;
  PNuvraTable FTableVar;
  std::string FTableName;
  std::string FCharName;
  TNuvraTableOptions FOptions;
  std::string FMarkedTableName;
};

// The table registry. Ownership: owns its descriptors (in registration order) and the table classes defined
// in it; a class lives as long as the registry, so descriptors and callers may keep references to it.
class TNuvraTableDescriptors {
 public:
  // The class of that name, defined on first use.
  TNuvraTableClass& DefineClass(std::string_view AClassName);
  // The class of that name (case-sensitive), or nullptr.
  TNuvraTableClass* FindClass(std::string_view AClassName) const;

  // Registers a table. A replacement announced for ATableVar before (Replace) takes the place of ATableClass.
  TNuvraTableDescriptor& Add(PNuvraTable ATableVar, const TNuvraTableClass& ATableClass, std::string_view ACharName,
                             std::string_view ATableName, TNuvraTableOptions AOptions = {});
  // The table registered with that variable, or nullptr.
  TNuvraTableDescriptor* Find(PNuvraTable ATableVar) const;
  // The table registered with exactly that name (case-sensitive), or nullptr.
  TNuvraTableDescriptor* FindByTableName(std::string_view ATableName) const;
  // Registers the marks table of the table AMarkedTableName. Marks tables stand apart from the sequence of
  // tables: the database makes one when the table it marks is made, which adopts it.
  TNuvraTableDescriptor& AddMarksTable(PNuvraTable ATableVar, const TNuvraTableClass& ATableClass,
                                       std::string_view ACharName, std::string_view ATableName,
                                       TNuvraTableOptions AOptions, std::string_view AMarkedTableName);
  // The registered marks table of the table AMarkedTableName, or nullptr.
  TNuvraTableDescriptor* FindMarksOf(std::string_view AMarkedTableName) const;
  int MarksTableCount() const { return static_cast<int>(FMarksItems.size()); }
  // Gives a registered table a new class and returns its descriptor. For a table not registered yet the
  // replacement waits for its Add, and nullptr is returned; of several waiting ones the first counts.
  TNuvraTableDescriptor* Replace(PNuvraTable ATableVar, const TNuvraTableClass& ANewTableClass);

  int Count() const { return static_cast<int>(FItems.size()); }
  const TNuvraTableDescriptor& Items(int AIndex) const { return *FItems.at(static_cast<std::size_t>(AIndex)); }
  // Replacements announced before their table was registered, in the order they were announced.
  int PendingReplacementCount() const { return static_cast<int>(FPendingReplacements.size()); }

 private:
  const TNuvraTableClass* PendingReplacementFor(PNuvraTable ATableVar) const;

  std::vector<std::unique_ptr<TNuvraTableDescriptor>> FItems;
  std::vector<std::unique_ptr<TNuvraTableDescriptor>> FMarksItems;
  std::vector<std::pair<PNuvraTable, const TNuvraTableClass*>> FPendingReplacements;
  std::vector<std::unique_ptr<TNuvraTableClass>> FClasses;
};

// Defines in ARegistry the class AClassName whose tables are TTable objects, made for their database from the
// descriptor's char name, table name and options.
template <class TTable>
TNuvraTableClass& DefineTableClass(TNuvraTableDescriptors& ARegistry, std::string_view AClassName) {
  TNuvraTableClass& tableClass = ARegistry.DefineClass(AClassName);
  tableClass.SetCreateFunc([](const TNuvraTableClass&, const TNuvraTableDescriptor& ADescriptor,
                              TTableDataBaseLink* ADataBase) {
    return std::make_unique<TTable>(ADataBase, ADescriptor.CharName(), ADescriptor.TableName(), ADescriptor.Options());
  });
  return tableClass;
}

}  // namespace nuvra
