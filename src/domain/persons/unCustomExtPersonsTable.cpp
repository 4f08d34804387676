/*
 * Adds the organisation part of a persons table: a company flag, registration, fax, web and bank
 * fields, and director fields whose name parts and genitive post are recomputed from their
 * sources. Outside the own-companies table each such field needs the company-persons module. The
 * flag then drives converting a record into an organisation, filtering by kind, and the age
 * filter's facts.
 */
#include "unCustomExtPersonsTable.h"

#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unPersonTexts.h"

namespace nuvra {

TCustomExtPersonsTable::TCustomExtPersonsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                               std::string_view ATableName, TNuvraTableOptions AOptions,
                                               bool AIsOwnCompany)
    : TCustomPersonsTable(ADataBase, ACharName, ATableName, AOptions) {
  // Returns its argument so an Add call can be wrapped inline. With AIsOwnCompany set it leaves
  // the field without a module requirement.
  const auto gate = [AIsOwnCompany](TNuvraField* AField) {
    if (!AIsOwnCompany) AField->NeedModule(cCompanyPersonsModule);
    return AField;
  };
  FIsCompany = AddBooleanField(this, "IsCompany", "Организация");
  FIsCompany->SetMacro("ISCOMPANY");
  gate(FIsCompany);
  // The base derives the name parts only when CurrentIsCompany is false, and this class answers
  // that from IsCompany. Making the parts dependents of the flag ties them to its changes as well
  // as to Name's.
  for (TNuvraField* part : NamePartFields()) FIsCompany->AddDependentField(part);
  gate(AddMacroString("OGRN", "ОГРН или ОГРНИП", "OGRN"));
  gate(AddMacroString("KPP", "КПП", "KPP"));
  gate(AddMacroString("OKPO", "ОКПО", "OKPO"));
  TNuvraPhoneField* fax = AddPhoneField(this, "Fax", "Факс");
  fax->SetMacro("FAX");
  fax->SetFullSpecifiedField(AddBooleanField(this, "FullFaxSpecified", ""));
  gate(fax);
  gate(AddMacroString("Website", "Сайт", "WEBSITE"));
  // This must come before the gating loop below, which reads FDirector, FDirectorF, FDirectorPost
  // and FDirectorPostRP, all assigned in AddDirectorFields.
  AddDirectorFields();
  for (TNuvraField* field : {FDirector, FDirectorF, FDirectorPost, FDirectorPostRP}) gate(field);
  gate(AddMacroString("DirectorByDoc", "Действует на основании", "DIRECTORBYDOC"));
  gate(AddMacroString("RS", "Расчетный счет (р/с)", "RS"));
  gate(AddMacroString("Bank", "Наименование банка", "BANK"));
  gate(AddMacroString("BIK", "БИК", "BIK"));
  gate(AddMacroString("KS", "Корреспондентский счет (к/с)", "KS"));
}

// Overrides the base's constant false, so the base's name-part derivation sees organisations of
// this table.
bool TCustomExtPersonsTable::CurrentIsCompany() { return FIsCompany->Value(); }

// The director's name in parts (for organisations with a director) and the post in the genitive.
void TCustomExtPersonsTable::AddDirectorFields() {
  FDirector = AddMacroString("Director", "Руководитель", "DIRECTOR");
  TNuvraStringField* director1 = AddMacroString("Director1", "Руководитель: Фамилия", "DIRECTOR1", true);
  TNuvraStringField* director2 = AddMacroString("Director2", "Руководитель: Имя", "DIRECTOR2", true);
  TNuvraStringField* director3 = AddMacroString("Director3", "Руководитель: Отчество", "DIRECTOR3", true);
  FDirectorF = AddMacroString("DirectorF", "Руководитель: Фамилия и инициалы", "DIRECTORF", true);
  AddMacroString("DirectorRP", "Руководитель в родительном падеже", "DIRECTORRP");
  // Each director piece is recomputed when the director text or the flag changes. It stays empty
  // for a record that is not a company or has no director entered.
  const auto derive = [this](TNuvraStringField* ATarget, std::string (*APiece)(const TPersonName&)) {
    DeriveText(ATarget, {FDirector, FIsCompany}, [this, APiece]() -> std::optional<std::string> {
      if (!FIsCompany->Value() || !FDirector->HasValue()) return std::nullopt;
      return APiece(ExtractFIO(FDirector->Value()));
    });
  };
  derive(director1, [](const TPersonName& A) { return A.LastName; });
  derive(director2, [](const TPersonName& A) { return A.FirstName; });
  derive(director3, [](const TPersonName& A) { return A.PatroName; });
  derive(FDirectorF, [](const TPersonName& A) { return NameWithInitials(A); });
  FDirectorPost = AddMacroString("DirectorPost", "Должность руководителя", "DIRECTORPOST");
  FDirectorPostRP = AddMacroString("DirectorPostRP", "Должность в родительном падеже", "DIRECTORPOSTRP", true);
  // The genitive post depends only on the post, so it is filled for persons too.
  DeriveText(FDirectorPostRP, {FDirectorPost}, [this] { return nuvra::DirectorPostRP(FDirectorPost->Value()); });
}

void TCustomExtPersonsTable::ConvertCurrentToCompany() {
  // Edit and Post run inside the update guard. The person-only fields are cleared while the record
  // is being edited, so one Post stores the flag and the cleared values together.
  const TNuvraTableUpdateGuard update(*this, false);
  Edit();
  FIsCompany->SetValue(true);
  for (TNuvraField* field :
       std::initializer_list<TNuvraField*>{Gender(), Nationality(), PassportKind(), PassportNumber(), PassportGivenBy(),
                                           PassportFrom(), PassportTo(), Birthday()})
    field->Clear();
  Post();
}

void TCustomExtPersonsTable::FilterByIsCompany(TIDs& AIDs, bool AIsCompany) {
  // Records that are not found stay in AIDs, since FilterExisting keeps missing ones by default.
  FilterExisting(AIDs, [this, AIsCompany] { return FIsCompany->Value() == AIsCompany; });
}

void TCustomExtPersonsTable::FilterPersons(TIDs& AIDs, const TAgeFilter& AFilter) {
  // Taking the moment once means every record is judged against the same now.
  const TDateTime now = Now();
  FilterExisting(
      AIDs,
      [&] {
        // A record without a birthday passes 0 as its date, and the age filter decides what that
        // means.
        const TPersonAgeFacts facts{FIsCompany->Value(), Birthday()->HasValue() ? Birthday()->Value() : 0};
        return KeptByAgeFilter(facts, AFilter, now);
      },
      KeptByAgeFilter(std::nullopt, AFilter, now));
}

}  // namespace nuvra
