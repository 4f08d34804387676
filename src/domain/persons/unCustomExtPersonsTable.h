#pragma once
// TCustomExtPersonsTable: a persons table whose records may also be organisations: the company flag, the
// registration numbers, the director with the parts of the director's name and post, and the bank details.

#include <string_view>

#include "unCustomPersonsTable.h"
#include "unPersonFilters.h"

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

  // Removes from AIDs every identifier whose record exists and whose IsCompany differs from AIsCompany.
  void FilterByIsCompany(TIDs& AIDs, bool AIsCompany);
  // Keeps the persons of AIDs that AFilter asks for (KeptByAgeFilter); an empty list is left alone.
  void FilterPersons(TIDs& AIDs, const TAgeFilter& AFilter);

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
