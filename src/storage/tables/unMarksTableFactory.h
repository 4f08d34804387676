#pragma once
// TMarksTableFactory: gives a marked table (ntoUseMarksTable) its marks table. A database supplies one for its
// tables (TTableDataBaseLink::MarksTables); TInMemoryMarksTables makes marks tables that live in memory only.

namespace nuvra {

class TMarksTable;
class TNuvraTable;

// The maker of marks tables. Ownership: the factory, or the database behind it, keeps every marks table it
// gives at least as long as the marked table; the marked table only uses it.
class TMarksTableFactory {
 public:
  virtual ~TMarksTableFactory() = default;
  // The marks table of AMarkedTable, with AMarkedTable set as its owner; asked once, while AMarkedTable is
  // being made.
  virtual TMarksTable& MarksTableOf(TNuvraTable& AMarkedTable) = 0;
};

}  // namespace nuvra
