// The standing loop of TWeb: the worker keeps the account loaded and answers the queries a front end hands
// over one after another through the shared block.

#include <algorithm>
#include <chrono>
#include <exception>

#include "cuException.h"
#include "cuLog.h"
#include "cuLogSecrets.h"
#include "cuScopeGuard.h"
#include "unCommandRunner.h"
#include "unNuvraDataBase.h"
#include "unTransportText.h"
#include "unWeb.h"

namespace nuvra {

namespace {

constexpr int cDefaultPollInterval = 300;  // milliseconds

std::string ResultText(const std::vector<std::string>& ALines) {
  std::string text;
  for (const auto& line : ALines) text += line + "\r\n";
  return text;
}

// The query text as the log shows it: unchanged, unless a parameter holds a secret, which is masked.
std::string LoggedTransportText(const std::string& AText, const std::vector<std::string>& AParams) {
  if (std::none_of(AParams.begin(), AParams.end(),
                   [](const std::string& AParam) { return MaskSecretParam(AParam) != AParam; }))
    return AText;
  std::vector<std::string> masked;
  for (const auto& param : AParams) masked.push_back(MaskSecretParam(param));
  return JoinTransportText(masked);
}

}  // namespace

void TWeb::ExecuteQueries() {
  WriteLog("ExecuteQueries.Begin " + FMemoryMappedFileName);
  if (!FStartError.empty()) {
    WriteLog("StartError " + FStartError);
    FTransportBuffer->SetText(FStartError.substr(0, TWebMemoryMappedFile::MaxTextLength));
    FTransportBuffer->SetExecutorState(TWebMMFExecutorState::wesFatalError);
    FTransportBuffer->SetServerState(TWebMMFServerState::wssTakeIt);
    WriteLog("ExecuteQueries.End");
    return;
  }
  const auto pollInterval =
      std::chrono::milliseconds(std::max(1, FIniFile->ReadInteger("Settings", "PollInterval", cDefaultPollInterval)));
  // Between two looks the worker sleeps on the block's futex: a front end that wakes it is served at once,
  // one that only sets the state byte within the poll interval, as before.
  while (true) {
    if (!FNeedTerminate && FTransportBuffer->ServerState() == TWebMMFServerState::wssWaitForResult) ServeQuery();
    if (FTransportBuffer->ServerState() == TWebMMFServerState::wssNeedTerminate) break;
    if (FNeedTerminate)
      FTransportBuffer->AwaitServerState({TWebMMFServerState::wssNeedTerminate}, pollInterval);
    else
      FTransportBuffer->AwaitServerState({TWebMMFServerState::wssWaitForResult, TWebMMFServerState::wssNeedTerminate},
                                         pollInterval);
    if (FTransportBuffer->ServerState() == TWebMMFServerState::wssNeedTerminate) break;
  }
  WriteLog("ExecuteQueries.End");
}

// One query: refresh from new transaction files, run the query text, write the answer, then the executor
// state, then hand over (in that order, so the front end may read the text as soon as it sees wssTakeIt).
void TWeb::ServeQuery() {
  WriteLog("=============================");
  std::string answer = ResultText(RefreshAndAnswer());
  // A save that failed, or a change given up, left tables that no longer equal the files: this query is
  // answered, and the next one goes to a new worker.
  if (FDataBase && FDataBase->TablesDiffer()) FNeedTerminate = true;
  if (answer.size() > TWebMemoryMappedFile::MaxTextLength) {
    const std::string error = "Answer too long (" + std::to_string(answer.size()) + " bytes)";
    WriteError(error);
    answer = error + "\r\n";
  }
  FTransportBuffer->SetText(answer);
  FTransportBuffer->SetExecutorState(FNeedTerminate ? TWebMMFExecutorState::wesNeedTerminate
                                                    : TWebMMFExecutorState::wesReady);
  if (!FTransportBuffer->HandOver()) WriteLog("ExecuteQueries.TerminateDuringQuery");
}

std::vector<std::string> TWeb::RefreshAndAnswer() {
  try {
    FTransactions->CheckLocalFilesChanged(*this);
  } catch (const std::exception& E) {
    // The query is not run on tables that may lack changes; the refresh is tried again at the next query.
    return {FailureStatusLine(E)};
  }
  return AnswerTransportText();
}

// The answer lines of the query in the block; a length outside the block is refused before anything is read.
std::vector<std::string> TWeb::AnswerTransportText() {
  const std::optional<std::string> text = FTransportBuffer->Text();
  if (!text) {
    WriteError("TransportBuffer invalid length " + std::to_string(FTransportBuffer->TextLength()));
    return {"Invalid query length"};
  }
  const std::vector<std::string> params = SplitTransportText(*text);
  WriteLog("TransportBuffer " + LoggedTransportText(*text, params));
  std::vector<std::string> result;
  RunCommands(FQueryClass, params, result);
  return result;
}

const std::vector<std::string>& TWeb::HeldTransactionFiles() { return FDataBase->HeldTransactionFiles(); }

bool TWeb::FullReloadPending() const { return FDataBase->FullReloadPending(); }

// Brings the loaded database up to date with the transaction files that changed on disk, then takes the
// general settings again, since "Gen" or the general values may have changed with them (also after a
// reload that failed partway, for what it did apply). After a reload that succeeded the browser user's
// rights are taken again too, since the users record or the employee's marks may have changed.
void TWeb::Reload(bool AClear, const std::vector<std::string>& AFiles) {
  const TScopeExit settings([this] { ApplyGeneralSettings(); });
  FDataBase->Reload(AClear, AFiles);
  ResolveBrowserUser();
}

}  // namespace nuvra
