// Writes the seed corpus of ClientRequestFuzz into the folder named by the first argument: requests a site
// and a personal account page send to the client commands (a client with every value, an edit that empties
// every value, searches by each criterion, the known clients viewed with chosen values) and hostile ones (a
// malformed date, a huge name, control characters, an unknown guardian).

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "../ClientRequestFuzzInput.h"
#include "SeedCorpus.h"

namespace nuvra::fuzz {

namespace {

// User-type values handed to EncodeClientRequest as AUserType. The views "get-minor" and
// "employees" use cEmployee; every other seed uses cVisitor.
constexpr std::size_t cEmployee = 0;
constexpr std::size_t cVisitor = 3;

// The person value keys a request may give, but for the confirmation codes and the user data values.
const std::vector<std::string> cPersonKeys = {"name",
                                              "phone",
                                              "email",
                                              "birthday",
                                              "ypostindex",
                                              "ycountry",
                                              "yregion",
                                              "ycity",
                                              "yaddress",
                                              "lpostindex",
                                              "lcountry",
                                              "lregion",
                                              "lcity",
                                              "laddress",
                                              "personaldataagreement",
                                              "passport_number",
                                              "passport_givenby",
                                              "passport_givenbycode",
                                              "passport_from",
                                              "nationality",
                                              "snils",
                                              "guardian",
                                              "iscompany",
                                              "set_company_values_from_inn",
                                              "inn",
                                              "ogrn",
                                              "kpp",
                                              "okpo",
                                              "marks",
                                              "include_marks",
                                              "exclude_marks"};

// Finds AName by a linear scan of cClientCommands. A name that is not in the list yields 0, the
// same index as the first command, so a misspelled command name writes a seed for that first
// command instead of failing.
std::size_t CommandIndex(std::string_view AName) {
  for (std::size_t i = 0; i < cClientCommands.size(); ++i)
    if (cClientCommands[i] == AName) return i;
  return 0;
}

// Writes the seed AName: the command ACommand sent by the browser user AUserType with AParams.
void WriteRequest(const std::filesystem::path& AFolder, const std::string& AName, std::string_view ACommand,
                  std::size_t AUserType, const std::vector<std::string>& AParams) {
  // The seed file AName holds only what EncodeClientRequest returns for the command's index, the
  // user type and the "key=value" strings in the order given.
  WriteSeed(AFolder, AName, EncodeClientRequest(CommandIndex(ACommand), AUserType, AParams));
}

// Sets every key of cPersonKeys once and adds info1 and info24, the two ends of the range
// EveryKeyEmpty clears. The guardian names cAdultClientID, and some values carry the {BR} and
// {QUOTE} markers and mixed-case or spaced forms.
std::vector<std::string> EveryValue() {
  return {"name=Смирнова Ольга Викторовна",
          "phone=+7 (912) 345-67-89",
          "email=Olga.Smirnova@Example.org",
          "birthday=1990-07-14",
          "ypostindex=190000",
          "ycountry=Россия",
          "yregion=Ленинградская обл.",
          "ycity=Санкт-Петербург",
          "yaddress=Невский пр., д. 1, кв. 2",
          "lpostindex=101000",
          "lcountry=Россия",
          "lregion=Москва",
          "lcity=Москва",
          "laddress=ул. Тверская, д. 7{BR}подъезд 3",
          "personaldataagreement=1",
          "passport_number=4510  123456",
          "passport_givenby=ОВД {QUOTE}Тверской{QUOTE}",
          "passport_givenbycode=770-001",
          "passport_from=15.08.2010",
          "nationality=RU",
          "snils=112-233-445 95",
          "guardian=" + std::string(cAdultClientID),
          "iscompany=false",
          "set_company_values_from_inn=0",
          "inn=7707083893",
          "ogrn=1027700132195",
          "kpp=773601001",
          "okpo=00032537",
          "info1=VIP",
          "info24=поздний заезд",
          "marks=K1,K2",
          "include_marks=K3",
          "exclude_marks=K1"};
}

// The "id" names the adult client, then each of the 31 person keys and info1 to info24 follow with
// nothing after "=". That gives 1 + 31 + 24 = 56 parameters.
std::vector<std::string> EveryKeyEmpty() {
  std::vector<std::string> params = {"id=" + std::string(cAdultClientID)};
  for (const std::string& key : cPersonKeys) params.push_back(key + "=");
  // Both bounds are inclusive, so exactly info1 to info24 are cleared, matching the two info keys
  // EveryValue sets.
  for (int i = 1; i <= 24; ++i) params.push_back("info" + std::to_string(i) + "=");
  return params;
}

// Every change is sent as cVisitor. Besides the full add and the full clear, the seeds give a
// minor a company as guardian, an impossible date (31 April), a 10000-character name, raw control
// bytes, and a guardian ID no client has.
void WriteClientChanges(const std::filesystem::path& AFolder) {
  WriteRequest(AFolder, "add-every-value", "AddClient", cVisitor, EveryValue());
  WriteRequest(AFolder, "edit-every-key-empty", "EditClient", cVisitor, EveryKeyEmpty());
  WriteRequest(AFolder, "edit-guardian", "EditClient", cVisitor,
               {"id=" + std::string(cMinorClientID), "guardian=" + std::string(cCompanyClientID), "include_marks=K1"});
  WriteRequest(AFolder, "add-malformed-dates", "AddClient", cVisitor,
               {"name=Дата", "birthday=31.04.2020", "passport_from=x", "passport_givenby=ОВД"});
  WriteRequest(AFolder, "add-huge-name", "AddClient", cVisitor,
               {"name=" + std::string(10000, 'x'), "phone=+79001112233"});
  // Holds bytes below space, DEL, a carriage return inside a value, and two bytes that are not
  // valid UTF-8. It also sends the literal texts "undefined" and "null" as a date and a guardian.
  WriteRequest(AFolder, "add-control-characters", "AddClient", cVisitor,
               {"name=\x01\x02\t\x1b[0m\x7f", "phone=\x7f", "laddress=a\rb", "yaddress=\xFF\xFE{BR}{BR}",
                "birthday=undefined", "guardian=null"});
  WriteRequest(AFolder, "add-unknown-guardian", "AddClient", cVisitor, {"name=Ребёнок", "guardian=no-such-client"});
}

// One search per criterion. The phone and email are written in different formats and letter cases
// across the seeds, and "needvalues" and "skipvalues" choose which values the answer carries.
void WriteSearches(const std::filesystem::path& AFolder) {
  WriteRequest(AFolder, "find-by-name", "FindClient", cVisitor, {"name=Иванов", "needvalues=Name,Phone,Guardian"});
  WriteRequest(AFolder, "find-by-phone", "FindClient", cVisitor, {"phone=8 900 111-22-33"});
  WriteRequest(AFolder, "find-by-email", "FindClient", cVisitor, {"email=PETR@example.org"});
  WriteRequest(AFolder, "find-by-birthday", "FindClient", cVisitor, {"birthday=17.05.1980", "skipvalues=Email"});
  WriteRequest(AFolder, "find-by-email-only", "FindClientByEmail", cVisitor, {"email=petr@example.org"});
  WriteRequest(AFolder, "find-by-phone-only", "FindClientByPhone", cVisitor, {"phone=+7 900 111 22 33"});
}

// Requests that read rather than change, keyed by the client IDs from the fuzz input header. Only
// "get-minor" and "employees" go out as cEmployee.
void WriteViews(const std::filesystem::path& AFolder) {
  WriteRequest(AFolder, "get-minor", "GetClient", cEmployee,
               {"client=" + std::string(cMinorClientID), "needvalues=Name,Birthday,Age,Guardian"});
  WriteRequest(AFolder, "view-guardian", "ViewClient", cVisitor, {"id=" + std::string(cAdultClientID)});
  WriteRequest(AFolder, "view-company", "ViewClient", cVisitor,
               {"id=" + std::string(cCompanyClientID), "skipvalues=Phone,Email"});
  WriteRequest(AFolder, "employees", "GetEmployees", cEmployee, {});
  WriteRequest(AFolder, "modules", "GetDataBaseEnabledModules", cVisitor, {"nocache=1"});
  WriteRequest(AFolder, "phone-callback", "RequestPhoneCallback", cVisitor,
               {"contact=+79001112233", "name=Анна", "notes=вечером", "url=/rooms"});
}

}  // namespace

}  // namespace nuvra::fuzz

// CorpusFolder takes the folder from the command line. The three writers share it and each seed
// has its own file name.
int main(int argc, char** argv) {
  const std::filesystem::path corpus = nuvra::fuzz::CorpusFolder(argc, argv);
  nuvra::fuzz::WriteClientChanges(corpus);
  nuvra::fuzz::WriteSearches(corpus);
  nuvra::fuzz::WriteViews(corpus);
  return 0;
}
