#pragma once
// TInMemoryMarksTables: the marks tables that live in memory only (no database, no files, no transactions),
// one per marked table.

#include <memory>
#include <unordered_map>

#include "unMarksTableFactory.h"

namespace nuvra {

// A factory of in-memory marks tables. Ownership: owns the marks tables it makes; each is freed by Forget or
// with the factory.
class TInMemoryMarksTables final : public TMarksTableFactory {
 public:
  TInMemoryMarksTables();
  ~TInMemoryMarksTables() override;
  TInMemoryMarksTables(const TInMemoryMarksTables&) = delete;
  TInMemoryMarksTables& operator=(const TInMemoryMarksTables&) = delete;

  // A new in-memory marks table of AMarkedTable; one made for a table at the same place before is freed.
  TMarksTable& MarksTableOf(TNuvraTable& AMarkedTable) override;
  // Frees the marks table of AMarkedTable; false when none was made for it here.
  bool Forget(const TNuvraTable& AMarkedTable);

 private:
  std::unordered_map<const TNuvraTable*, std::unique_ptr<TMarksTable>> FMarksTables;
};

}  // namespace nuvra
