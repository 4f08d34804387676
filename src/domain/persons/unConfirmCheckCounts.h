#pragma once
// TConfirmCheckCounts: the wrong guesses of each confirmation code, kept in a file of the account folder so
// that every worker process of the account counts them together (a worker answering one query counts the
// guesses of the workers before it).

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "cuID.h"

namespace nuvra {

// The guesses by code record. With a folder, the file "ConfirmCodeGuesses.txt" in it holds one line
// "<code record> <count>" per code guessed wrongly; it is replaced whole (written beside it, then renamed)
// under an exclusive lock of "ConfirmCodeGuesses.lock", so concurrent workers never lose a guess. Without a
// folder (a database without files) the counts live in this object only.
class TConfirmCheckCounts {
 public:
  explicit TConfirmCheckCounts(std::string AFolder) : FFolder(std::move(AFolder)) {}

  // The wrong guesses of code ACode.
  int Count(const TID& ACode) const;
  // Counts one more wrong guess of ACode and forgets the codes that are not among AKeptCodes (the codes
  // table's records).
  void AddWrongGuess(const TID& ACode, const TIDs& AKeptCodes);
  // Forgets the guesses of ACode.
  void Forget(const TID& ACode);

 private:
  using TCounts = std::map<TID, int>;
  // Changes the counts by AChange: under the lock, from the file and back into it, with a folder; a file that
  // cannot be locked or written raises ESaveFailed.
  void Change(const std::function<void(TCounts&)>& AChange);
  // The same on the file of the folder; EOSError when it cannot be locked or written.
  void ChangeFile(const std::function<void(TCounts&)>& AChange);
  TCounts Read() const;
  void Write(const TCounts& ACounts) const;
  std::string FileName() const;

  std::string FFolder;
  TCounts FMemory;  // without a folder
};

}  // namespace nuvra
