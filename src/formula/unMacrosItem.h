#pragma once
// TMacro: one named value of a macro set: fixed, or read from a record of a table when first needed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cuID.h"
#include "unMacrosValueObject.h"
#include "unTableMacros.h"

namespace nuvra {

class TMacroRows;
class TNuvraField;
class TNuvraTable;

// Computes a macro's value from the current record of its table, which the macro has just located.
using TMacroRecordValueProc = std::function<std::string()>;

// One macro. Ownership: owned by its macro set; owns its value object; the table and field of a lazy value
// belong to the database and are only used, until the value is known.
class TMacro {
 public:
  TMacro(TMacros& AOwner, std::string AName, std::string ADescription, std::string ADescriptionsPath,
         TMacroOptions AOptions);
  ~TMacro();
  TMacro(const TMacro&) = delete;
  TMacro& operator=(const TMacro&) = delete;

  TMacros& Owner() const { return FOwner; }
  // The full name, level prefixes included: the text between the braces in a template.
  const std::string& Name() const { return FName; }
  // "{" + name + "}".
  std::string GetMacroName() const;
  const std::string& Description() const { return FDescription; }
  // The group path of the picker, levels separated by character 1.
  const std::string& DescriptionsPath() const { return FDescriptionsPath; }
  TMacroOptions Options() const { return FOptions; }

  TMacroValueObject* ValueObject() const { return FValueObject.get(); }
  void SetValueObject(std::unique_ptr<TMacroValueObject> AValueObject);
  // The row source this macro owns, or nullptr.
  TMacroRows* Rows() const;
  bool IsPicture() const;

  // The value, computed on the first call and then kept. A failure is logged as "MacroItem.GetValue " + name
  // and raised again.
  const std::string& GetValue();
  // A fixed value.
  void SetValue(std::string AValue);
  // A lazy value: AField of the record ARecord of AField's table.
  void SetRecordField(TNuvraField& AField, TID ARecord);
  // A lazy value: AProc on the record ARecord of ATable.
  void SetRecordValueProc(TNuvraTable& ATable, TID ARecord, TMacroRecordValueProc AProc);

 private:
  std::string ComputeValue();
  // Locates FRecord under a read of FRecordTable; AText computes the value there, "" when it is not found.
  std::string ValueOfRecord(const std::function<std::string()>& AText);
  std::string FieldText(TNuvraField& AField) const;

  TMacros& FOwner;
  std::string FName;
  std::string FDescription;
  std::string FDescriptionsPath;
  std::string FValue;
  bool FValueKnown = true;
  std::unique_ptr<TMacroValueObject> FValueObject;
  TNuvraTable* FRecordTable = nullptr;
  TNuvraField* FRecordField = nullptr;
  TID FRecord;
  TMacroRecordValueProc FRecordValueProc;
  TMacroOptions FOptions;
};

}  // namespace nuvra
