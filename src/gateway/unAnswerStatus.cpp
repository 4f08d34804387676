/*
 * Maps a worker's answer to an HTTP status. The way the query ended settles the time-out,
 * no-answer and fatal cases. A ready answer is looked up by its status line in a fixed table of
 * the worker's texts. AnswerStatusLine cuts that line out of the whole answer for
 * HttpStatusOfAnswer.
 */
#include "unAnswerStatus.h"

#include <array>

namespace nuvra {

namespace {

// How a status line is recognised: the whole line, or its beginning and (optionally) its end.
struct TStatusPattern {
  std::string_view Prefix;
  std::string_view Suffix;
  // True: the line must equal Prefix exactly and Suffix is not looked at; false: the line must
  // start with Prefix and end with Suffix.
  bool WholeLine;
  int Status;
};

// The worker's own texts, in both languages where it has two.
constexpr std::array<TStatusPattern, 21> cPatterns = {{
    {"OK", "", true, 200},
    {"Invalid API-key", "", true, 403},
    {"INVALIDSESSION", "", true, 403},
    {"Неверный пароль.", "", false, 403},
    {"Неправильный логин.", "", false, 403},
    {"Пароль не может начинаться с", "", false, 403},
    {"A password may not begin with", "", false, 403},
    {"Учетная запись принадлежит другому лицу", "", true, 403},
    {"The account belongs to another person", "", true, 403},
    {"У вас нет прав", "", false, 403},
    {"Команда в запросе не задана или задана некорректно", "", true, 404},
    {"The command in the request is not specified or is not set correctly", "", true, 404},
    {"The directory for the specified database ID could not be found", "", true, 404},
    {"Не найден каталог для указанного идентификатора базы данных", "", true, 404},
    {"Команда ", " недоступна в этой версии программы", false, 501},
    {"The command ", " is not available in this version of the program", false, 501},
    {"Answer too long (", "", false, 502},
    {"The account is busy, please try again in a few seconds", "", true, 503},
    {"Учетная запись занята, повторите попытку через несколько секунд", "", true, 503},
    {"The change was not saved: ", "", false, 503},
    {"Изменение не сохранено: ", "", false, 503},
}};

bool Matches(const TStatusPattern& APattern, std::string_view ALine) {
  if (APattern.WholeLine) return ALine == APattern.Prefix;
  // The size test keeps prefix and suffix from overlapping: with Prefix "ab", Suffix "bc" and line
  // "abc", both ends fit but 3 < 4, so there is no match.
  return ALine.starts_with(APattern.Prefix) && ALine.ends_with(APattern.Suffix) &&
         ALine.size() >= APattern.Prefix.size() + APattern.Suffix.size();
}

}  // namespace

std::string_view AnswerStatusLine(std::string_view AAnswerText) {
  // Stops at the first CR or LF; a text with neither gives the whole text, and an empty text gives
  // an empty line.
  return AAnswerText.substr(0, AAnswerText.find_first_of("\r\n"));
}

int HttpStatusOfAnswer(TWorkerAnswerKind AKind, std::string_view AStatusLine) {
  switch (AKind) {
    case TWorkerAnswerKind::wakTimedOut: return 504;
    case TWorkerAnswerKind::wakNoAnswer: return 503;
    // A failed worker still gives 404 when its line is one of the unknown command or account
    // texts; any other fatal line gives 503.
    case TWorkerAnswerKind::wakFatalError:
      for (const TStatusPattern& pattern : cPatterns)
        if (pattern.Status == 404 && Matches(pattern, AStatusLine)) return 404;
      return 503;
    case TWorkerAnswerKind::wakReady:
    case TWorkerAnswerKind::wakReplaceWorker: break;
  }
  // Ready answers and worker replacements reach here; the first matching entry in table order
  // gives the status.
  for (const TStatusPattern& pattern : cPatterns)
    if (Matches(pattern, AStatusLine)) return pattern.Status;
  // A line matching no entry counts as a command's own error text.
  return 400;
}

}  // namespace nuvra
