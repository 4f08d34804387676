#pragma once
// TNuvraCustomFieldsContainer: the common base of data tables and data cells.

#include "cuNode.h"

namespace nuvra {

class TNuvraTable;

// A node that holds fields (a table, or a data cell grouping fields) and knows the table it belongs to.
class TNuvraCustomFieldsContainer : public TNode {
 public:
  // The table that owns the container; a table returns itself.
  virtual TNuvraTable* GetTable() const = 0;
};

}  // namespace nuvra
