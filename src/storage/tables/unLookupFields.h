#pragma once
// Reference groups: a reference (or a list of references) to records of another table together with the
// referenced records' shown text, calculated by lookup.

#include <string_view>

#include "unNuvraDataCell.h"
#include "unNuvraFieldKindsRef.h"

namespace nuvra {

// A compound cell owning the key AName + "ID" (a hidden reference to the table of the shown field) and the
// string field AName, which looks the shown field up through the key.
class TNuvraLookupField : public TNuvraCustomDataCell {
 public:
  // CreateEx. ALookupResultField: the field of the referenced table whose value is shown (not owned; it
  // must belong to a table). Raises EInvalidOperation without one.
  TNuvraLookupField(TNuvraCustomFieldsContainer* AOwner, std::string_view AName, std::string_view ACaption,
                    TNuvraFieldOptions AOptions, TNuvraField* ALookupResultField);

  TNuvraRefField* ID() const { return FID; }
  TNuvraStringField* Name() const { return FName; }

 private:
  TNuvraRefField* FID;       // sub-node, owned as such
  TNuvraStringField* FName;  // sub-node, owned as such
};

// A compound cell owning the references AName + "IDs" (or AKeyName when given) and the string field AName
// holding the shown texts of the referenced records, joined by ", ".
class TNuvraLookupArrField : public TNuvraCustomDataCell {
 public:
  // CreateEx, as TNuvraLookupField. AKeyName: the stored name of the references when it is not AName + "IDs".
  TNuvraLookupArrField(TNuvraCustomFieldsContainer* AOwner, std::string_view AName, std::string_view ACaption,
                       TNuvraFieldOptions AOptions, TNuvraField* ALookupResultField, std::string_view AKeyName = {});

  TNuvraRefsField* IDs() const { return FIDs; }
  TNuvraStringField* Names() const { return FNames; }

 private:
  TNuvraRefsField* FIDs;      // sub-node, owned as such
  TNuvraStringField* FNames;  // sub-node, owned as such
};

}  // namespace nuvra
