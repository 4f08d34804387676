/*
 * Turns a failed save into an ESaveFailed whose localized text depends only on the system error
 * code behind the cause. The cause itself, which may carry paths, goes only to the log.
 * ErrorCodeOf reads that code from an EOSError or a std::system_error, and RaiseSaveFailed maps it
 * to one of three texts.
 */
#include "unSaveFailure.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "cuLocalization.h"
#include "cuLog.h"

namespace nuvra {

namespace {

constexpr TLocalizedText cDiskFull = {"The change was not saved: there is no space left on the account's disk",
                                      "Изменение не сохранено: на диске учетной записи нет места"};
constexpr TLocalizedText cReadOnly = {"The change was not saved: the account's folder is read-only",
                                      "Изменение не сохранено: папка учетной записи доступна только для чтения"};
constexpr TLocalizedText cNotWritten = {"The change was not saved: the account's folder could not be written (%1)",
                                        "Изменение не сохранено: не удалось записать в папку учетной записи (%1)"};

// The system error behind ACause, or 0 when it carries none.
int ErrorCodeOf(const std::exception& ACause) {
  if (const auto* os = dynamic_cast<const EOSError*>(&ACause)) return os->ErrorCode();
  if (const auto* system = dynamic_cast<const std::system_error*>(&ACause)) return system->code().value();
  return 0;
}

}  // namespace

void RaiseSaveFailed(const std::exception& ACause) {
  WriteError("SaveFailed", ACause);
  const int code = ErrorCodeOf(ACause);
  // For example, ENOSPC gives the full-disk text and EACCES the read-only text. A code of 0,
  // meaning no system error, falls to the default branch, whose text names the exception's class
  // instead of a system message.
  switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: throw ESaveFailed(GetLocalizedText(cDiskFull));
    case EROFS:
    case EACCES:
    case EPERM: throw ESaveFailed(GetLocalizedText(cReadOnly));
    default:
      throw ESaveFailed(FormatLocalizedText(
          cNotWritten, {code != 0 ? std::string(std::strerror(code)) : ExceptionClassName(ACause)}));
  }
}

}  // namespace nuvra
