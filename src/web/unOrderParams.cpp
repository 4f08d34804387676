/*
 * Builds a TOrderValues from the parameters of a web request. For each key present in the request
 * it copies the value into its field and adds the matching flag to SetValues, so a caller can tell
 * an absent key from one given empty. A private reader wraps the query and the values being
 * filled, and OrderValuesFromParams calls it once per key in a fixed order. The marks to include
 * and exclude are read without any flag.
 */
#include "unOrderParams.h"

#include <string>
#include <string_view>

#include "cuCurrencyText.h"
#include "cuNumberText.h"
#include "unCustomWebQuery.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

using enum TOrderValuesFlag;

// Reads the present keys of a request into the flags and values they set.
class TOrderParamsReader {
 public:
  // The reader holds references only, so the query and the values must outlive it.
  // OrderValuesFromParams keeps both on its own stack, which meets this.
  TOrderParamsReader(const TCustomWebQuery& AQuery, TOrderValues& AValues) : FQuery(AQuery), FValues(AValues) {}

  // Returns whether AName was present, and sets AFlag only then. Several keys share one flag (all
  // three agent keys set ovPromouter), so the flag alone does not say which key was given.
  bool Read(std::string_view AName, TOrderValuesFlag AFlag, std::string& AValue) {
    if (!FQuery.FindParamByName(AName, AValue)) return false;
    FValues.SetValues.Include(AFlag);
    return true;
  }

 private:
  const TCustomWebQuery& FQuery;
  TOrderValues& FValues;
};

}  // namespace

TOrderValues OrderValuesFromParams(const TCustomWebQuery& AQuery) {
  TOrderValues values;
  TOrderParamsReader reader(AQuery, values);
  std::string text;
  // A state that is present but not numeric, such as "abc", gives 0 through StrToIntDef while
  // ovState is still set.
  if (reader.Read("state", ovState, text)) values.State = StrToIntDef(text, 0);
  reader.Read("customer", ovCustomer, values.Customer);
  reader.Read("promouter_employee", ovPromouter, values.PromouterEmployee);
  // "promouter" is consulted only when "promouter_partner" is absent. A request with
  // "promouter_partner=5" and "promouter=7" therefore gives PromouterPartner "5".
  if (!reader.Read("promouter_partner", ovPromouter, values.PromouterPartner))
    reader.Read("promouter", ovPromouter, values.PromouterPartner);
  reader.Read("promouter_client", ovPromouter, values.PromouterClient);
  // The raw text stays in SummText, and the parsed amount goes to Summ with a default-constructed
  // TCurrency passed as the second argument.
  if (reader.Read("summ", ovSumm, values.SummText)) values.Summ = TextToCurrency(values.SummText, TCurrency());
  reader.Read("notes", ovNotes, values.Notes);
  if (reader.Read("marks", ovMarks, text)) values.Marks = ParamToIDs(text);
  // ParamByName is used here instead of the reader, so neither list gets a flag and both are
  // filled whether or not the key is present.
  values.IncludeMarks = ParamToIDs(AQuery.ParamByName("include_marks"));
  values.ExcludeMarks = ParamToIDs(AQuery.ParamByName("exclude_marks"));
  return values;
}

}  // namespace nuvra
