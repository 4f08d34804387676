#pragma once
// TNuvraCustomFieldsContainer: the common base of data tables and data cells.

#include "cuNode.h"

namespace nuvra {

class TNuvraFieldHost;
class TNuvraTable;

// A node that holds fields (a table, or a data cell grouping fields) and knows the table it belongs to.
class TNuvraCustomFieldsContainer : public TNode {
 public:
  // The table that owns the container; a table returns itself. Fields use it only as an identity (links,
  // formulas); what they ask of the table goes through GetHost.
  virtual TNuvraTable* GetTable() const = 0;
  // The same table as its fields see it.
  virtual TNuvraFieldHost* GetHost() const = 0;
};

}  // namespace nuvra
