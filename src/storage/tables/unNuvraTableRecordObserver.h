#pragma once
// TNuvraTableRecordObserver: what a table tells the objects attached to it about its records, so that an
// index kept beside the table follows posts and deletions one record at a time.

namespace nuvra {

// An observer of a table's records. Ownership: attached to one table, which owns it and frees it with
// itself; the observer must not use the table from its destructor.
class TNuvraTableRecordObserver {
 public:
  virtual ~TNuvraTableRecordObserver() = default;
  // Record ARecord was posted (appended or edited); its fields hold the posted values.
  virtual void RecordPosted(int ARecord) = 0;
  // Record ARecord left the table; the records after it moved down by one.
  virtual void RecordRemoved(int ARecord) = 0;
  // The records changed in a way not told record by record: the table was cleared, records were added with
  // values set without a post (loading), inserted, exchanged, moved or sorted.
  virtual void RecordsReset() = 0;
};

}  // namespace nuvra
