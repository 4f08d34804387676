#pragma once
// TNuvraTableVarLookupField: a reference to a record of a registered table reached through its process-wide
// table variable, together with that record's display name. The referenced table may not exist yet when the
// owning table is created; the group shows nothing until the variable holds a table and picks it up then.

#include <string_view>

#include "unNuvraDataCell.h"
#include "unNuvraFieldKindsRef.h"
#include "unTableVars.h"

namespace nuvra {

// A compound cell owning the hidden key AName + "ID" and the string field AName holding the display name of
// the referenced record. Ownership: the variable and the table it holds belong to the database.
class TNuvraTableVarLookupField : public TNuvraCustomDataCell {
 public:
  TNuvraTableVarLookupField(TNuvraCustomFieldsContainer* AOwner, PNuvraTable ARefToVar, std::string_view AName,
                            std::string_view ACaption, TNuvraFieldOptions AOptions = {});
  ~TNuvraTableVarLookupField() override;

  TNuvraRefField* ID() const { return FID; }
  TNuvraStringField* Name() const { return FName; }
  // The table the variable holds now (nullptr while there is none); the key refers to it from then on.
  TNuvraTable* RefTable();

 private:
  void ShowReferencedName(TNuvraField& AField);

  PNuvraTable FRefToVar;
  TNuvraRefField* FID;                 // sub-node, owned as such
  TNuvraStringField* FName;            // sub-node, owned as such
  TNuvraTable* FBoundTable = nullptr;  // the table whose data changes reset the shown names
};

}  // namespace nuvra
