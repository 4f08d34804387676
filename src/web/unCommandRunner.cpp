#include "unCommandRunner.h"

#include "cuID.h"
#include "cuLog.h"
#include "cuText.h"

namespace nuvra {

namespace {

constexpr std::string_view CCommandsKey = "commands=";
constexpr std::string_view CResultStart = "<Result";
constexpr std::string_view CResultEnd = "</Result>";

// Creates an executor for AParams and runs it into AResult. An executor that cannot be created (a parameters
// file that cannot be read, say) answers with its error as the status line, as a failing command does.
void RunOneQuery(const TCustomWebQueryClass& AQueryClass, const std::vector<std::string>& AParams,
                 std::vector<std::string>& AResult) {
  std::unique_ptr<TCustomWebQuery> query;
  try {
    query = AQueryClass(AParams);
  } catch (const std::exception& E) {
    WriteError(E);
    AResult.assign(1, ErrorStatusLine(E));
    return;
  }
  query->Execute(AResult);
}

// "command=" + ACommand, then every parameter "ACommand.x" as "x", in order.
std::vector<std::string> ParamsOfCommand(const std::string& ACommand, const std::vector<std::string>& AParams) {
  std::vector<std::string> params{"command=" + ACommand};
  const std::string prefix = ACommand + ".";
  for (const std::string& param : AParams)
    if (param.starts_with(prefix)) params.push_back(param.substr(prefix.size()));
  return params;
}

// The result element of one command renamed after it: "<Result" becomes "<" + ACommand and a closing
// "</Result>" becomes "</" + ACommand + ">".
std::string RenameResultElement(std::string AElement, const std::string& ACommand) {
  if (AElement.starts_with(CResultStart)) AElement.replace(0, CResultStart.size(), "<" + ACommand);
  if (AElement.ends_with(CResultEnd))
    AElement.replace(AElement.size() - CResultEnd.size(), CResultEnd.size(), "</" + ACommand + ">");
  return AElement;
}

// The element ACommand contributes to the combined answer, or false with AError when it failed.
bool CombinedPartOf(const std::string& ACommand, const std::vector<std::string>& AResult, std::string& APart,
                    std::string& AError) {
  if (AResult.size() > 1 && AResult[0] == "OK") {
    APart = RenameResultElement(Trim(AResult[1]), ACommand);
    return true;
  }
  if (AResult.size() == 1 && AResult[0] == "OK") {
    APart = "<" + ACommand + "/>";
    return true;
  }
  AError = AResult.empty() ? "Empty" : AResult[0];
  return false;
}

void RunMultipleCommands(const TCustomWebQueryClass& AQueryClass, const std::vector<std::string>& AParams,
                         std::string_view ACommandList, std::vector<std::string>& AResult) {
  const std::vector<std::string> commands = DelimitedTextToStrings(ACommandList, ',');
  WriteLog("MultiCommands " + IDsToCommaText(commands));
  std::string combined;
  for (const std::string& command : commands) {
    WriteLog("Command " + command);
    std::vector<std::string> result;
    RunOneQuery(AQueryClass, ParamsOfCommand(command, AParams), result);
    std::string part;
    std::string error;
    if (!CombinedPartOf(command, result, part, error)) {
      WriteLog("ErrorResult " + error);
      AResult.assign(1, error);
      return;
    }
    combined += part;
  }
  AResult.assign({"OK", "<Result>" + combined + "</Result>"});
}

}  // namespace

void RunCommands(const TCustomWebQueryClass& AQueryClass, const std::vector<std::string>& AParams,
                 std::vector<std::string>& AResult) {
  for (const std::string& param : AParams) {
    if (param.starts_with(CCommandsKey)) {
      RunMultipleCommands(AQueryClass, AParams, std::string_view(param).substr(CCommandsKey.size()), AResult);
      return;
    }
  }
  WriteLog("SingleCommand");
  RunOneQuery(AQueryClass, AParams, AResult);
}

}  // namespace nuvra
