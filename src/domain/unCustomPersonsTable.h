#pragma once
// TCustomPersonsTable: the common base of the tables of people and organisations (clients, partners, own
// companies, employees): names and their parts, phones, e-mails, gender, birthday and age, addresses, the
// identity document and tax numbers, with every derived field recomputed when its source changes.

#include <string_view>
#include <vector>

#include "unNuvraTable.h"

namespace nuvra {

class TNuvraAddressFields;
class TNuvraBooleanField;
class TNuvraDateField;
class TNuvraEnumField;
class TNuvraImageField;
class TNuvraIntegerField;
class TNuvraPhoneField;
class TNuvraRefsField;
class TNuvraStringField;

// A table of persons. Ownership: the fields are sub-nodes of the table.
class TCustomPersonsTable : public TNuvraTable {
 public:
  TCustomPersonsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);

  // Whether the current record is an organisation; false in tables without company fields.
  virtual bool CurrentIsCompany() { return false; }

  TNuvraStringField* Name() const { return FName; }
  TNuvraStringField* Name1() const { return FName1; }
  TNuvraStringField* Name2() const { return FName2; }
  TNuvraStringField* Name3() const { return FName3; }
  TNuvraStringField* NameF() const { return FNameF; }
  TNuvraStringField* NameTranslit() const { return FNameTranslit; }
  TNuvraPhoneField* Phone() const { return FPhone; }
  TNuvraStringField* Email() const { return FEmail; }
  TNuvraEnumField* Gender() const { return FGender; }
  TNuvraStringField* Gender1() const { return FGender1; }
  TNuvraDateField* Birthday() const { return FBirthday; }
  TNuvraIntegerField* Age() const { return FAge; }
  TNuvraStringField* Nationality() const { return FNationality; }
  TNuvraStringField* PassportKind() const { return FPassportKind; }
  TNuvraStringField* PassportKindShort() const { return FPassportKindShort; }
  TNuvraStringField* PassportNumber() const { return FPassportNumber; }
  TNuvraStringField* PassportNumberSer() const { return FPassportNumberSer; }
  TNuvraStringField* PassportNumberNum() const { return FPassportNumberNum; }
  TNuvraStringField* PassportGivenBy() const { return FPassportGivenBy; }
  TNuvraDateField* PassportFrom() const { return FPassportFrom; }
  TNuvraDateField* PassportTo() const { return FPassportTo; }
  TNuvraBooleanField* IsForeign() const { return FIsForeign; }

 protected:
  // The fields derived from the parts of a person's name, which organisations leave empty.
  const std::vector<TNuvraField*>& NamePartFields() const { return FNamePartFields; }
  // A string field with its macro.
  TNuvraStringField* AddMacroString(std::string_view AFieldName, std::string_view ACaption, std::string_view AMacro,
                                    bool ADerived = false);

 private:
  void AddNameFields();
  void AddContactFields();
  void AddGenderFields();
  void AddDocumentFields();

  TNuvraStringField* FName;
  TNuvraImageField* FImage;
  TNuvraStringField* FName1;
  TNuvraStringField* FName2;
  TNuvraStringField* FName3;
  TNuvraStringField* FNameF;
  TNuvraStringField* FNameTranslit;
  TNuvraPhoneField* FPhone;
  TNuvraStringField* FEmail;
  TNuvraEnumField* FGender;
  TNuvraStringField* FGender1;
  TNuvraDateField* FBirthday;
  TNuvraIntegerField* FAge;
  TNuvraStringField* FNationality;
  TNuvraStringField* FPassportKind;
  TNuvraStringField* FPassportKindShort;
  TNuvraStringField* FPassportNumber;
  TNuvraStringField* FPassportNumberSer;
  TNuvraStringField* FPassportNumberNum;
  TNuvraStringField* FPassportGivenBy;
  TNuvraDateField* FPassportFrom;
  TNuvraDateField* FPassportTo;
  TNuvraBooleanField* FIsForeign;
  std::vector<TNuvraField*> FNamePartFields;
};

}  // namespace nuvra
