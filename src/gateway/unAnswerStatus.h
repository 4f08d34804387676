#pragma once
// The HTTP status of a worker's answer: from how the query ended and the answer's status line.

#include <string_view>

#include "unStandingWorker.h"

namespace nuvra {

// The answer's first line, without its line break.
std::string_view AnswerStatusLine(std::string_view AAnswerText);

// 200 for "OK"; 403 for a refused API key, session or login; 404 for an unknown command or account;
// 501 for a command not available in this version; 400 for every other error text of a command;
// 503 when the account was busy (another process kept its write lock), a change could not be saved (a full
// or read-only disk), or the worker failed (start error, ended without answering, no worker free); 504 on
// the time-out.
int HttpStatusOfAnswer(TWorkerAnswerKind AKind, std::string_view AStatusLine);

}  // namespace nuvra
