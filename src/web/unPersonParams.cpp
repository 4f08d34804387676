/*
 * Turns request parameters into a TPersonValues. Every key is looked up after the caller's prefix,
 * and a value's flag is set in SetValues only when its key is present, so a later edit can tell an
 * absent value from one given empty. TPersonParamsReader holds the query, the prefix and the
 * values being built. ReadAddress maps five address keys onto five consecutive flags. Dates pass
 * through WebDate, which throws on text that does not read as a date.
 */
#include "unPersonParams.h"

#include <string>

#include "cuException.h"
#include "cuLocalization.h"
#include "cuText.h"
#include "unCustomWebQuery.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

using enum TPersonValuesFlag;

// The English text comes first and the Russian second; %1 receives the text that failed.
constexpr TLocalizedText cInvalidDate = {"The date \"%1\" has an invalid format.",
                                         "Дата \"%1\" имеет неправильный формат."};

// Reads the request's values, each key after a prefix.
class TPersonParamsReader {
 public:
  TPersonParamsReader(const TCustomWebQuery& AQuery, std::string_view APrefix, TPersonValues& AValues)
      : FQuery(AQuery), FPrefix(APrefix), FValues(AValues) {}

  bool Find(std::string_view AKey, std::string& AValue) const {
    // With prefix "related_" and key "name" the lookup is "related_name"; with an empty prefix the
    // key is used as is.
    return FQuery.FindParamByName(FPrefix + std::string(AKey), AValue);
  }
  void Text(std::string_view AKey, TPersonValuesFlag AFlag, std::string& ATarget) {
    if (Find(AKey, ATarget)) FValues.SetValues.Include(AFlag);
  }
  void Date(std::string_view AKey, TPersonValuesFlag AFlag, TDateTime& ATarget) {
    std::string text;
    if (!Find(AKey, text)) return;
    ATarget = WebDate(text);
    FValues.SetValues.Include(AFlag);
  }
  void Boolean(std::string_view AKey, TPersonValuesFlag AFlag, bool& ATarget) {
    std::string text;
    if (!Find(AKey, text)) return;
    ATarget = WebStrToBool(text);
    FValues.SetValues.Include(AFlag);
  }
  // An empty text is no date; any other text must be one.
  static TDateTime WebDate(const std::string& AText) {
    const TDateTime date = WebStrToDate(AText);
    // A result of 0 from text that is not blank counts as unreadable. So "" or "  " passes as date
    // 0, while any other text giving 0 throws.
    if (date == 0 && !Trim(AText).empty()) throw Exception(FormatLocalizedText(cInvalidDate, {AText}));
    return date;
  }

 private:
  const TCustomWebQuery& FQuery;
  std::string FPrefix;
  TPersonValues& FValues;
};

// Relies on the five flags after AFirstFlag following the order postindex, country, region, city,
// address. For example, 'y' with pvYPostIndex reads "ycity" into City under flag pvYPostIndex + 3.
void ReadAddress(TPersonParamsReader& AReader, char AKind, TPersonValuesFlag AFirstFlag, TPersonAddressValues& AAddr) {
  const std::string kind(1, AKind);
  // The flag is stepped through int because the enum has no arithmetic of its own.
  const auto flag = [AFirstFlag](int AOffset) {
    return static_cast<TPersonValuesFlag>(static_cast<int>(AFirstFlag) + AOffset);
  };
  AReader.Text(kind + "postindex", flag(0), AAddr.PostIndex);
  AReader.Text(kind + "country", flag(1), AAddr.Country);
  AReader.Text(kind + "region", flag(2), AAddr.Region);
  AReader.Text(kind + "city", flag(3), AAddr.City);
  AReader.Text(kind + "address", flag(4), AAddr.Address);
}

}  // namespace

TPersonValues CreateFromParams(const TCustomWebQuery& AQuery, std::string_view APrefix) {
  TPersonValues values;
  TPersonParamsReader reader(AQuery, APrefix, values);
  reader.Text("name", pvName, values.Name);
  reader.Text("phone", pvPhone, values.Phone);
  reader.Text("phoneconfirmcode", pvPhoneConfirmCode, values.PhoneConfirmCode);
  reader.Text("email", pvEmail, values.Email);
  reader.Text("emailconfirmcode", pvEmailConfirmCode, values.EmailConfirmCode);
  reader.Date("birthday", pvBirthday, values.Birthday);
  ReadAddress(reader, 'y', pvYPostIndex, values.YAddr);
  ReadAddress(reader, 'l', pvLPostIndex, values.LAddr);
  reader.Boolean("personaldataagreement", pvPersonalDataAgreement, values.PersonalDataAgreement);
  reader.Text("passport_number", pvPassport, values.PassportNumber);
  // The three values of who gave the document are taken together when any is given.
  std::string from;
  // Find is used instead of Text so these keys set no flag of their own. Both results are kept so
  // that the date key below is always looked up as well.
  const bool givenBy = reader.Find("passport_givenby", values.PassportGivenBy);
  const bool givenByCode = reader.Find("passport_givenbycode", values.PassportGivenByCode);
  // "passport_from" is the first operand, so it is read even when the other two are present. If
  // only "passport_givenby" is given, from stays empty, WebDate("") returns 0 without throwing,
  // and PassportFrom becomes 0.
  if (reader.Find("passport_from", from) || givenBy || givenByCode) {
    values.PassportFrom = TPersonParamsReader::WebDate(from);
    values.SetValues.Include(pvPassportGiven);
  }
  reader.Text("nationality", pvNationality, values.Nationality);
  reader.Text("snils", pvSNILS, values.SNILS);
  reader.Text("guardian", pvGuardian, values.Guardian);
  reader.Boolean("iscompany", pvIsCompany, values.IsCompany);
  std::string text;
  // True only when the key is present and reads as true; no SetValues flag is involved.
  values.SetCompanyValuesFromINN = reader.Find("set_company_values_from_inn", text) && WebStrToBool(text);
  reader.Text("inn", pvINN, values.INN);
  reader.Text("ogrn", pvOGRN, values.OGRN);
  reader.Text("kpp", pvKPP, values.KPP);
  reader.Text("okpo", pvOKPO, values.OKPO);
  // The index i runs from 0 while the keys run from 1: i = 0 reads "info1". SetInfos records the
  // presence of each info separately.
  for (int i = 0; i < cPersonInfoCount; ++i)
    values.SetInfos[i] = reader.Find("info" + std::to_string(i + 1), values.Infos[i]);
  if (reader.Find("marks", text)) {
    values.Marks = ParamToIDs(text);
    values.SetValues.Include(pvMarks);
  }
  // text is reused from the reads above. An absent key gives an empty list, and neither list sets
  // a flag.
  values.IncludeMarks = reader.Find("include_marks", text) ? ParamToIDs(text) : TIDs();
  values.ExcludeMarks = reader.Find("exclude_marks", text) ? ParamToIDs(text) : TIDs();
  return values;
}

}  // namespace nuvra
