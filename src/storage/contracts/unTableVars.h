#pragma once
// The process-wide table variables. The database puts each table it creates into its variable and empties the
// variable when it frees the table; everywhere else the variable is how the program reaches that table. The
// table registry and the module registry refer to a table by the address of its variable (PNuvraTable), which
// exists before any table does. This header holds the variables of the tables the storage engine itself
// names (owners of records, the system tables); the schema's other tables have theirs where they are
// registered.

namespace nuvra {

class TNuvraTable;

// The address of a process-wide table variable; it identifies the table throughout the program.
using PNuvraTable = TNuvraTable**;

// Ownership: the variables only point at tables; the database owns them.
inline TNuvraTable* PartnersTable = nullptr;
inline TNuvraTable* WebBookingTable = nullptr;
inline TNuvraTable* PersonsTable = nullptr;
inline TNuvraTable* LogTable = nullptr;
inline TNuvraTable* GeneralValuesTable = nullptr;
inline TNuvraTable* GenTable = nullptr;
inline TNuvraTable* DaysTable = nullptr;

}  // namespace nuvra
