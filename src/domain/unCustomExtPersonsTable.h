#pragma once
// TCustomExtPersonsTable: a persons table whose records may also be organisations: the company flag, the
// registration numbers, the director with the parts of the director's name and post, and the bank details.

#include <string_view>

#include "unCustomPersonsTable.h"

namespace nuvra {

// Persons or organisations. The company fields need module 8192 except in the own-companies table.
class TCustomExtPersonsTable : public TCustomPersonsTable {
 public:
  TCustomExtPersonsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                         TNuvraTableOptions AOptions, bool AIsOwnCompany);

  bool CurrentIsCompany() override;
  TNuvraBooleanField* IsCompany() const { return FIsCompany; }
  TNuvraStringField* Director() const { return FDirector; }
  TNuvraStringField* DirectorF() const { return FDirectorF; }
  TNuvraStringField* DirectorPost() const { return FDirectorPost; }
  TNuvraStringField* DirectorPostRP() const { return FDirectorPostRP; }

  // Edits the current record into an organisation: sets IsCompany, clears the gender, the nationality, the
  // identity document and the birthday, and posts.
  void ConvertCurrentToCompany();

 private:
  void AddDirectorFields();

  TNuvraBooleanField* FIsCompany;
  TNuvraStringField* FDirector;
  TNuvraStringField* FDirectorF;
  TNuvraStringField* FDirectorPost;
  TNuvraStringField* FDirectorPostRP;
};

}  // namespace nuvra
