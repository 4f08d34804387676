#pragma once
// The database TransactionFileFuzz applies transaction files to, shared with the program that writes its
// seeds: the fuzz table of every stored kind as "Things" (char name "TH"), whose number fields write edits
// as differences, alone in a registry of its own.

#include <memory>

#include "TableLoadFuzzTable.h"
#include "unTableRegistry.h"

namespace nuvra::fuzz {

// The database identifier the table's files and transactions carry.
inline constexpr std::string_view cTransactionFuzzDataBaseID = "FUZZ-DB";

// TFuzzTable whose integer, float and currency fields are edited through ".Difference" parameters.
class TTransactionFuzzTable : public TFuzzTable {
 public:
  explicit TTransactionFuzzTable(TTableDataBaseLink* ADataBase) : TFuzzTable(ADataBase) {
    for (const char* name : {"Int", "Float", "Money"}) {
      TNuvraField* field = FindField(name);
      TNuvraFieldOptions options = field->Options();
      options.Include(TNuvraFieldOption::foTransactionDifference);
      field->SetOptions(options);
    }
  }
};

inline TNuvraTable* GTransactionFuzzTableVar = nullptr;

// A registry that holds only "Things".
inline std::unique_ptr<TNuvraTableDescriptors> TransactionFuzzRegistry() {
  auto registry = std::make_unique<TNuvraTableDescriptors>();
  TNuvraTableClass& things = registry->DefineClass("TTransactionFuzzTable");
  things.SetCreateFunc([](const TNuvraTableClass&, const TNuvraTableDescriptor&, TTableDataBaseLink* ADataBase) {
    return std::make_unique<TTransactionFuzzTable>(ADataBase);
  });
  registry->Add(&GTransactionFuzzTableVar, things, "TH", "Things");
  return registry;
}

}  // namespace nuvra::fuzz
