#pragma once
// TNuvraFieldHost: the table as its fields see it — the column store, the records and the current one, the
// register of fields and the change notifications. The data table implements it; fields know no more of
// their table than this.

#include <string>

#include "unNuvraTableOptions.h"

namespace nuvra {

class TNuvraField;
class TTable;

// What a field may ask of the table that holds it. Ownership: the host owns its fields (as sub-nodes) and
// its column store; a field keeps no more than a pointer to its host.
class TNuvraFieldHost {
 public:
  virtual ~TNuvraFieldHost() = default;

  virtual const std::string& TableName() const = 0;
  // The column store: fields add their columns to it and free only the columns they made.
  virtual TTable& ColumnStore() = 0;

  virtual int RecordCount() const = 0;
  virtual int CurrentRecordIndex() const = 0;
  virtual bool IsRecordIndex(int AIndex) const = 0;
  // Moves the current record (-1: none) and notifies ntcCurrentIndex outside reads.
  virtual void SetCurrentRecordIndex(int AIndex) = 0;
  virtual bool IsInserting() const = 0;
  virtual int RefCount() const = 0;
  // Whether the identifier field may keep its bucket index.
  virtual bool IDIndexAllowed() const = 0;

  // The register of fields, kept by the host in creation order.
  virtual int FieldCount() const = 0;
  virtual TNuvraField* Fields(int AIndex) const = 0;
  virtual int IndexOfField(const TNuvraField* AField) const = 0;
  // Called by the fields as they are created and destroyed.
  virtual void RegisterField(TNuvraField* AField) = 0;
  virtual void UnregisterField(TNuvraField* AField) = 0;
  virtual void RegisterLookupField(TNuvraField* AField) = 0;
  // A lookup field of another table that reads this one.
  virtual void RegisterReferencingLookupField(TNuvraField* AField) = 0;
  virtual void UnregisterReferencingLookupField(TNuvraField* AField) = 0;
  virtual void SetHasModifiedFields(bool AValue) = 0;

  virtual void NotifyChanges(TNuvraTableChanges AChanges) = 0;
  virtual void LockNotifies() = 0;
  // At the outermost unlock, ANotify sends the pending changes; otherwise they are discarded.
  virtual void UnlockNotifies(bool ANotify = true) = 0;

 protected:
  TNuvraFieldHost() = default;
  TNuvraFieldHost(const TNuvraFieldHost&) = default;
  TNuvraFieldHost& operator=(const TNuvraFieldHost&) = default;
};

// A look at other records that leaves no trace: notifications held for the scope and dropped at its end,
// and the record that was current when the scope began made current again.
class TNuvraTableQuietVisit {
 public:
  explicit TNuvraTableQuietVisit(TNuvraFieldHost& AHost);
  ~TNuvraTableQuietVisit();
  TNuvraTableQuietVisit(const TNuvraTableQuietVisit&) = delete;
  TNuvraTableQuietVisit& operator=(const TNuvraTableQuietVisit&) = delete;

 private:
  TNuvraFieldHost& FHost;
  int FSavedIndex;
};

}  // namespace nuvra
