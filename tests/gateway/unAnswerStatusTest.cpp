/*
 * Checks how a worker's answer kind and status line map to an HTTP status, and that
 * AnswerStatusLine takes the answer's first line. Each case is traced by its line, so a failure
 * names the message that mapped wrongly.
 */
#include "unAnswerStatus.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

using enum TWorkerAnswerKind;

struct TStatusCase {
  TWorkerAnswerKind Kind;
  std::string_view Line;
  int Status;
};

TEST(AnswerStatusTest, StatusLineAndEndOfTheQueryGiveTheHttpStatus) {
  // Only an exact "OK" gives 200, since "OKAY" gives 400. Russian and English forms of one message
  // give the same status. Under wakFatalError the text decides between 404 and 503. wakNoAnswer
  // gives 503 and wakTimedOut gives 504 for the lines shown.
  const TStatusCase cases[] = {
      {wakReady, "OK", 200},
      {wakReplaceWorker, "OK", 200},
      {wakReady, "OKAY", 400},
      {wakReady, "Invalid API-key", 403},
      {wakReady, "INVALIDSESSION", 403},
      {wakReady, "Неверный пароль. Учетная запись с таким логином существует, но пароль введен неверно", 403},
      {wakReady, "Неправильный логин. Пользователь с таким логином не существует в базе данных", 403},
      {wakReady, "A password may not begin with \"[ENCODEDPSW]:\"", 403},
      {wakReady, "У вас нет прав на просмотр таблицы Клиенты", 403},
      {wakReady, "Команда в запросе не задана или задана некорректно", 404},
      {wakReady, "The command in the request is not specified or is not set correctly", 404},
      {wakReady, "Команда AddTask недоступна в этой версии программы", 501},
      {wakReady, "The command AddTask is not available in this version of the program", 501},
      {wakReady, "Адрес e-mail имеет неправильный формат.", 400},
      {wakReady, "INVALIDDATE", 400},
      {wakReady, "Answer too long (6000000 bytes)", 502},
      {wakReady, "The account is busy, please try again in a few seconds", 503},
      {wakReady, "Учетная запись занята, повторите попытку через несколько секунд", 503},
      {wakReplaceWorker, "The change was not saved: there is no space left on the account's disk", 503},
      {wakReplaceWorker, "Изменение не сохранено: папка учетной записи доступна только для чтения", 503},
      {wakFatalError, "The directory for the specified database ID could not be found", 404},
      {wakFatalError, "Не найден каталог для указанного идентификатора базы данных", 404},
      {wakFatalError, "Invalid database identifier", 503},
      {wakNoAnswer, "the worker ended without answering (signal 9)", 503},
      {wakTimedOut, "no answer within the time-out", 504},
  };
  for (const TStatusCase& c : cases) EXPECT_EQ(HttpStatusOfAnswer(c.Kind, c.Line), c.Status) << c.Line;
}

// The line ends at the first CRLF. With no line break the whole text is the line, and an empty
// answer gives an empty line.
TEST(AnswerStatusTest, StatusLineIsTheFirstLine) {
  EXPECT_EQ(AnswerStatusLine("OK\r\n<Result/>\r\n"), "OK");
  EXPECT_EQ(AnswerStatusLine("Invalid API-key"), "Invalid API-key");
  EXPECT_EQ(AnswerStatusLine(""), "");
}

}  // namespace
}  // namespace nuvra
