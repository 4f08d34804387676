/*
 * Lists the commands the worker answers by walking three command tables in their dispatch order.
 * Only the first row of each name is kept. The list is then rendered as JSON, with the parameter
 * list split on commas and the login flags turned into letters.
 */
#include "unCommandCatalogue.h"

#include <algorithm>
#include <string>

#include "cuText.h"
#include "unNuvraBookingWebPublic2.h"

namespace nuvra {

namespace {

// This is a linear scan per row. A later row whose name matches an earlier one in any letter case
// is dropped.
void AddUnlessAnswered(std::vector<TCatalogueCommand>& ACatalogue, TCatalogueCommand ACommand) {
  const bool answered = std::ranges::any_of(
      ACatalogue, [&ACommand](const TCatalogueCommand& AEntry) { return SameAsciiText(AEntry.Name, ACommand.Name); });
  if (!answered) ACatalogue.push_back(ACommand);
}

// For example, "a,,b" gives ["a", "", "b"], while "a," gives ["a"] because the loop stops once the
// rest is empty. An empty list gives [].
nlohmann::ordered_json ParamsJson(std::string_view AParams) {
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  while (!AParams.empty()) {
    const std::size_t comma = AParams.find(',');
    params.push_back(std::string(AParams.substr(0, comma)));
    AParams = comma == std::string_view::npos ? std::string_view() : AParams.substr(comma + 1);
  }
  return params;
}

nlohmann::ordered_json LoginsJson(const TCommandLogins& ALogins) {
  nlohmann::ordered_json logins = nlohmann::ordered_json::array();
  // The letters go out in the fixed order E, P, C.
  if (ALogins.Employee) logins.push_back("E");
  if (ALogins.Partner) logins.push_back("P");
  if (ALogins.Client) logins.push_back("C");
  return logins;
}

}  // namespace

std::vector<TCatalogueCommand> CommandCatalogue() {
  std::vector<TCatalogueCommand> catalogue;
  for (const auto& row : TNuvraBookingWebPublic2::Commands2())
    AddUnlessAnswered(catalogue, {row.Name, "widget2", row.Params, row.Logins, row.Run != nullptr, row.Summary,
                                  CommandRowWrites(row)});
  // First-generation rows carry no logins, so they are listed with an empty "logins".
  for (const auto& row : TNuvraBookingWebPublic1::WidgetCommands())
    AddUnlessAnswered(catalogue,
                      {row.Name, "widget1", row.Params, {}, row.Run != nullptr, row.Summary, CommandRowWrites(row)});
  for (const auto& row : TCustomWebPublicQuery::Commands())
    AddUnlessAnswered(catalogue, {row.Name, "public", row.Params, row.Logins, row.Run != nullptr, row.Summary,
                                  CommandRowWrites(row)});
  return catalogue;
}

nlohmann::ordered_json CommandCatalogueJson() {
  nlohmann::ordered_json commands = nlohmann::ordered_json::array();
  for (const TCatalogueCommand& command : CommandCatalogue())
    commands.push_back({{"name", command.Name},
                        {"table", command.Table},
                        {"params", ParamsJson(command.Params)},
                        {"logins", LoginsJson(command.Logins)},
                        {"available", command.Available},
                        {"writes", command.Writes},
                        {"summary", command.Summary}});
  return {{"commands", commands}};
}

}  // namespace nuvra
