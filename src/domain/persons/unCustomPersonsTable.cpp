/*
 * Builds the fields shared by every persons table and adds lookups and trigger and macro hooks on
 * top of them. Most auxiliary fields are unstored, read-only values recomputed through DeriveText
 * or InitCalcByEvent whenever their source changes. Name parts and transliterations come from
 * Name, gender texts from Gender, age from Birthday, and the short kind and split number from the
 * passport fields. The name-part derivation calls the virtual CurrentIsCompany when it runs, after
 * construction, so a subclass override takes effect. The lookups locate records under a read guard
 * and so move the current record.
 */
#include "unCustomPersonsTable.h"

#include <fmt/printf.h>

#include "cuDateTime.h"
#include "cuLocalization.h"
#include "unAddressFields.h"
#include "unModuleCodes.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unPersonTexts.h"
#include "unTableMacros.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;
// Shown by PersonNamesWithPhones, in the current language, for an identifier whose record is not
// located.
constexpr TLocalizedText cRecordNotFound = {"(record not found)", "(запись не найдена)"};
// Bounds both the width and the height given to SetImageMaxSize.
constexpr int cImageMaxSize = 512;

}  // namespace

TCustomPersonsTable::TCustomPersonsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  FName = AddNameField("Имя");
  FImage = AddImageField(this, "Image", "Изображение");
  FImage->SetImageMaxSize(cImageMaxSize, cImageMaxSize);
  TNuvraIntegerField* imageSize =
      AddIntegerField(this, "ImageSize", "Объем данных изображения", {foNoStore, foReadOnly});
  // ImageSize is recomputed from the image's bytes whenever the image changes. An empty image sets
  // no value.
  imageSize->InitCalcByEvent({FImage}, [this](TNuvraField& AField) {
    const std::string bytes = FImage->AsStream();
    if (!bytes.empty()) static_cast<TNuvraIntegerField&>(AField).SetValue(static_cast<std::int32_t>(bytes.size()));
  });
  AddNameFields();
  AddContactFields();
  AddGenderFields();
  AddDocumentFields();
  // These look fields up by name, so every name listed must belong to a field already added by the
  // calls above.
  GroupMacros({"Gender", "Gender1", "Gender2", "IsMale", "IsFemale"}, "Пол");
  GroupMacros({"PassportKind", "PassportKindShort", "PassportNumber", "PassportNumberSer", "PassportNumberNum",
               "PassportGivenBy", "PassportGivenByCode", "PassportFrom", "PassportTo"},
              "Документ, удостоверяющий личность");
  GroupMacros({"YAddrDate"}, "Адрес регистрации");
  GroupMacros({"IsForeign"}, "Иностранец");
}

void TCustomPersonsTable::GroupMacros(std::initializer_list<std::string_view> AFieldNames, std::string_view APath) {
  for (std::string_view name : AFieldNames) FindField(name)->SetCustomMacroDescriptionsPath(APath);
}

void TCustomPersonsTable::CurrentFillMacros(TTableMacros& AMacros) {
  TNuvraTable::CurrentFillMacros(AMacros);
  // When only defining macros, just the base's definitions are made. The deprecated aliases are
  // added only when values are being filled.
  if (AMacros.FillMode() == TMacrosFillMode::mfmDefine) return;
  const TMacroOptions deprecated = {TMacroOption::moDeprecated};
  AMacros.AddCur("CLIENTNAME", *FName, deprecated);
  AMacros.AddCur("CLIENTNAME1", *FName1, deprecated);
  AMacros.AddCur("CLIENTNAME2", *FName2, deprecated);
  AMacros.AddCur("CLIENTNAME3", *FName3, deprecated);
  AMacros.AddCur("CLIENTNAMEF", *FNameF, deprecated);
  // Date macros under "B" take the birthday's value and caption.
  AMacros.AddDate("B", "", FBirthday->Value(), FBirthday->Caption(), deprecated);
}

void TCustomPersonsTable::FillTriggerParams(TTriggerEventParams& AParams) {
  TNuvraTable::FillTriggerParams(AParams);
  // The persons are set before the database check, so they are present even when no attached files
  // can be gathered.
  AParams.SetPersons(this, {Cur()});
  auto* dataBase = dynamic_cast<TNuvraDataBase*>(DataBase());
  // The attached files come only from a TNuvraDataBase. Any other database leaves the trigger
  // without files.
  if (dataBase == nullptr) return;
  std::vector<std::string> files;
  dataBase->GetAttachedFiles(*this, Cur(), files);
  std::vector<std::string> names;
  // Each short name is made from the file and the current record and kept at the same index as its
  // file.
  for (const std::string& file : files) names.push_back(TNuvraDataBase::AttachedFileShortName(file, Cur()));
  AParams.SetFilesToAttach(std::move(files), std::move(names));
}

TNuvraStringField* TCustomPersonsTable::AddMacroString(std::string_view AFieldName, std::string_view ACaption,
                                                       std::string_view AMacro, bool ADerived) {
  // A derived field is unstored and read-only, because its value is always recomputed from its
  // sources.
  TNuvraStringField* field = AddStringField(
      this, AFieldName, ACaption, ADerived ? TNuvraFieldOptions{foNoStore, foReadOnly} : TNuvraFieldOptions{});
  field->SetMacro(AMacro);
  return field;
}

// The parts of the name, its initials form and transliterations; the parts only for persons with a name.
void TCustomPersonsTable::AddNameFields() {
  FName1 = AddMacroString("Name1", "Фамилия", "NAME1", true);
  FName2 = AddMacroString("Name2", "Имя", "NAME2", true);
  FName3 = AddMacroString("Name3", "Отчество", "NAME3", true);
  FNameF = AddMacroString("NameF", "Фамилия и инициалы", "NAMEF", true);
  FNameTranslit = AddMacroString("NameLatin", "Наименование транслитом", "NAMETRANSLIT", true);
  TNuvraStringField* name1Translit = AddMacroString("Name1Translit", "Фамилия транслитом", "NAME1TRANSLIT", true);
  TNuvraStringField* name2Translit = AddMacroString("Name2Translit", "Имя транслитом", "NAME2TRANSLIT", true);
  TNuvraStringField* name3Translit = AddMacroString("Name3Translit", "Отчество транслитом", "NAME3TRANSLIT", true);
  // Shared by every name-part field. It yields nothing for an organisation or an empty name, which
  // leaves the part empty.
  const auto personName = [this]() -> std::optional<TPersonName> {
    if (CurrentIsCompany() || !FName->HasValue()) return std::nullopt;
    return ExtractFIO(FName->Value());
  };
  // The inner lambda copies personName and APiece, so what it holds does not depend on this
  // function's frame once construction ends.
  const auto derive = [&](TNuvraStringField* ATarget, auto APiece) {
    DeriveText(ATarget, {FName}, [personName, APiece]() -> std::optional<std::string> {
      const std::optional<TPersonName> name = personName();
      if (!name) return std::nullopt;
      return APiece(*name);
    });
  };
  derive(FName1, [](const TPersonName& A) { return A.LastName; });
  derive(FName2, [](const TPersonName& A) { return A.FirstName; });
  derive(FName3, [](const TPersonName& A) { return A.PatroName; });
  derive(FNameF, [](const TPersonName& A) { return NameWithInitials(A); });
  derive(name1Translit, [](const TPersonName& A) { return Transliterate(A.LastName); });
  derive(name2Translit, [](const TPersonName& A) { return Transliterate(A.FirstName); });
  derive(name3Translit, [](const TPersonName& A) { return Transliterate(A.PatroName); });
  // Exposed to subclasses, which attach these fields to their company flag. NameTranslit is left
  // out.
  FNamePartFields = {FName1, FName2, FName3, FNameF, name1Translit, name2Translit, name3Translit};
  // The whole-name transliteration has no company or empty check, so organisations get one too.
  DeriveText(FNameTranslit, {FName}, [this]() { return std::optional<std::string>(Transliterate(FName->Value())); });
}

void TCustomPersonsTable::AddContactFields() {
  FPhone = AddPhoneField(this, "Phone", "Телефон");
  FPhone->SetMacro("PHONE");
  FPhone->SetFullSpecifiedField(AddBooleanField(this, "FullPhoneSpecified", ""));
  FPhone->SetAdditValuesField(AddStringField(this, "AdditPhones", "Дополнительные номера телефонов"));
  FEmail = AddMacroString("Email", "E-mail", "EMAIL");
  FEmail->SetAdditValuesField(AddStringField(this, "AdditEmails", "Дополнительные адреса электронной почты"));
}

// Gender with its four texts, the birthday and the age in whole years until today.
void TCustomPersonsTable::AddGenderFields() {
  FGender = AddEnumField(this, "Gender", "Пол");
  FGender->SetMacro("GENDER3");
  // Two gender values, 1 and 2. GenderTexts maps the stored value to the four texts.
  FGender->Enum().Add(1, -1, "Мужской");
  FGender->Enum().Add(2, -1, "Женский");
  FGender1 = AddMacroString("Gender1", "Пол", "GENDER1", true);
  TNuvraStringField* gender2 = AddMacroString("Gender2", "Пол", "GENDER2", true);
  TNuvraStringField* isMale = AddMacroString("IsMale", "Мужской", "ISMALE", true);
  TNuvraStringField* isFemale = AddMacroString("IsFemale", "Женский", "ISFEMALE", true);
  // The pointer to member picks which of the four texts a field shows. An unknown gender or an
  // empty text leaves that field empty.
  const auto deriveGender = [this](TNuvraStringField* ATarget, std::string TGenderTexts::*AText) {
    DeriveText(ATarget, {FGender}, [this, AText]() -> std::optional<std::string> {
      const std::optional<TGenderTexts> texts = GenderTexts(FGender->Value());
      if (!texts || (*texts).*AText == "") return std::nullopt;
      return (*texts).*AText;
    });
  };
  deriveGender(FGender1, &TGenderTexts::Gender1);
  deriveGender(gender2, &TGenderTexts::Gender2);
  deriveGender(isMale, &TGenderTexts::IsMale);
  deriveGender(isFemale, &TGenderTexts::IsFemale);

  FBirthday = AddDateField(this, "Birthday", "Дата рождения");
  FBirthday->SetMacro("BIRTHDAY");
  FAge = AddIntegerField(this, "Age", "Возраст", {foNoStore, foReadOnly});
  FAge->SetMacro("AGE");
  // The age is computed against the moment of calculation, and only when the birthday changes. No
  // birthday leaves it unset.
  FAge->InitCalcByEvent({FBirthday}, [this](TNuvraField& AField) {
    if (FBirthday->HasValue())
      static_cast<TNuvraIntegerField&>(AField).SetValue(
          static_cast<std::int32_t>(AgeInYears(FBirthday->Value(), Now())));
  });
  // Two address groups: prefix "Y" for the registration address and "L" for the actual one.
  // YAddrDate sits between them and is grouped with the registration address in the constructor.
  new TNuvraAddressFields(this, TAddressFieldsMode::afmFullAddress, "Y", "Адрес регистрации", "Y");
  TNuvraDateField* registered = AddDateField(this, "YAddrDate", "Дата регистрации");
  registered->SetMacro("YADDRDATE");
  new TNuvraAddressFields(this, TAddressFieldsMode::afmFullAddress, "L", "Фактический адрес", "L");
}

// The identity document with its short kind and the split number, tax numbers and the foreigner flag.
void TCustomPersonsTable::AddDocumentFields() {
  FNationality = AddMacroString("Nationality", "Гражданство", "NATIONALITY");
  FPassportKind = AddMacroString("PassportKind", "Документ, удостоверяющий личность", "PSPKIND");
  FPassportKindShort =
      AddMacroString("PassportKindShort", "Документ, удостоверяющий личность (кратко)", "PSPKINDSHORT", true);
  // An empty document kind leaves the short kind empty instead of computing a short form of "".
  DeriveText(FPassportKindShort, {FPassportKind}, [this]() -> std::optional<std::string> {
    if (!FPassportKind->HasValue()) return std::nullopt;
    return nuvra::PassportKindShort(FPassportKind->Value());
  });
  FPassportNumber = AddMacroString("PassportNumber", "Серия и номер", "PSPNUMBER");
  FPassportNumberSer = AddMacroString("PassportNumberSer", "Серия документа, удостоверяющего личность", "PSPSER", true);
  FPassportNumberNum = AddMacroString("PassportNumberNum", "Номер документа, удостоверяющего личность", "PSPNUM", true);
  // Series and number each come from their own parse of the full number. Unlike the short kind,
  // they are set even when the number is empty.
  DeriveText(FPassportNumberSer, {FPassportNumber},
             [this]() { return std::optional<std::string>(ExtractPassportNumber(FPassportNumber->Value()).Series); });
  DeriveText(FPassportNumberNum, {FPassportNumber},
             [this]() { return std::optional<std::string>(ExtractPassportNumber(FPassportNumber->Value()).Number); });
  FPassportGivenBy = AddMacroString("PassportGivenBy", "Кем выдан", "PSPBY");
  AddMacroString("PassportGivenByCode", "Код подразделения", "PSPBYCODE");
  FPassportFrom = AddDateField(this, "PassportFrom", "Дата выдачи");
  FPassportFrom->SetMacro("PSPDATEFROM");
  FPassportTo = AddDateField(this, "PassportTo", "Срок действия");
  FPassportTo->SetMacro("PSPDATETO");
  AddMacroString("INN", "ИНН", "INN");
  AddMacroString("SNILS", "СНИЛС", "SNILS");
  FIsForeign = AddBooleanField(this, "IsForeign", "Иностранец");
  FIsForeign->SetMacro("ISFOREIGN");
  // The foreigner flag needs its module in every table, whereas the company fields in
  // TCustomExtPersonsTable are gated only outside the own-companies table.
  FIsForeign->NeedModule(cForeignersModule);
  AddRefsField(this, "Relations", "Связи");
}

void TCustomPersonsTable::FilterByIsForeign(TIDs& AIDs, bool AIsForeign) {
  FilterExisting(AIDs, [this, AIsForeign] { return FIsForeign->Value() == AIsForeign; });
}

std::string TCustomPersonsTable::PersonPhone(const TID& APerson) {
  // An empty identifier returns before the guard and Locate run.
  if (APerson.empty()) return {};
  const TNuvraTableReadGuard read(*this);
  return Locate(APerson) ? FPhone->AsDisplayText() : std::string();
}

// Identifiers that are empty or have no record are skipped, as are persons with no phone. The
// separator goes only between phones found. For example, phones "1", none and "2" give "1, 2".
std::string TCustomPersonsTable::PersonPhones(const TIDs& APersons) {
  std::string result;
  const TNuvraTableReadGuard read(*this);
  for (const TID& person : APersons) {
    if (person.empty() || !Locate(person)) continue;
    const std::string phone = FPhone->AsDisplayText();
    if (phone.empty()) continue;
    if (!result.empty()) result += ", ";
    result += phone;
  }
  return result;
}

// Unlike PersonPhones, every identifier adds an entry, and a missing record gives the not-found
// text. The separator is added only when the text so far is non-empty, so an empty first name with
// no phone means the next entry gets no separator.
std::string TCustomPersonsTable::PersonNamesWithPhones(const TIDs& APersons, std::string_view APersonSeparator,
                                                       std::string_view APhoneFmt) {
  std::string result;
  const TNuvraTableReadGuard read(*this);
  for (const TID& person : APersons) {
    if (!result.empty()) result += APersonSeparator;
    if (!Locate(person)) {
      result += GetLocalizedText(cRecordNotFound);
      continue;
    }
    result += FName->Value();
    const std::string phone = FPhone->AsDisplayText();
    // APhoneFmt is used as a printf format with the phone as its one argument. For example, "
    // (%s)" after the name "N" with phone "1" gives "N (1)".
    if (!phone.empty()) result += fmt::sprintf(std::string(APhoneFmt), phone);
  }
  return result;
}

}  // namespace nuvra
