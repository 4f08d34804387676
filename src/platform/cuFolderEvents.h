#pragma once
// TFolderEvents: the files added to and removed from one folder, as the kernel reports them (inotify), so
// that a caller who keeps a folder's listing can bring it up to date without reading the whole folder again.

#include <string>
#include <vector>

namespace nuvra {

// One added or removed entry of the watched folder (not a sub-folder), by name without the folder.
struct TFolderChange {
  enum class TKind : unsigned char { fcAdded, fcRemoved };
  TKind Kind;
  std::string Name;
  bool operator==(const TFolderChange&) const = default;
};

// Owns one inotify instance watching one folder. Only folders on local file systems are watched: a
// network file system does not report the changes other machines make, so there the caller must list.
class TFolderEvents {
 public:
  explicit TFolderEvents(const std::string& AFolder);
  ~TFolderEvents();
  TFolderEvents(const TFolderEvents&) = delete;
  TFolderEvents& operator=(const TFolderEvents&) = delete;

  // Whether changes are reported: false when the folder is not on a local file system, when notifications
  // are not available, and for good once the watched folder itself was removed or moved.
  bool Watching() const { return FHandle >= 0; }
  // Appends the changes since the previous call, in their order. False when changes may have been lost
  // (the kernel's queue overflowed, the folder went): the caller must list the folder again.
  bool ReadChanges(std::vector<TFolderChange>& AChanges);

  // Whether AFolder lies on a file system that reports every change made to it on this machine.
  static bool IsLocalFileSystem(const std::string& AFolder);

 private:
  void Close();

  int FHandle = -1;
};

}  // namespace nuvra
