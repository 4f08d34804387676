/*
 * Reports files added to or removed from one folder through inotify, but only on the listed local
 * file systems. ReadChanges answers true only when it has read every pending event. It answers
 * false when there is no watch, when the watch has ended, or when events were lost.
 */
#include "cuFolderEvents.h"

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace nuvra {

namespace {

// File systems whose changes all pass through this machine's kernel (statfs f_type values).
constexpr auto cLocalFileSystems = std::to_array<long>({
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // xfs
    0x9123683E,  // btrfs
    0x01021994,  // tmpfs
    0x858458F6,  // ramfs
    0x794C7630,  // overlayfs
    0x2FC12FC1,  // zfs
    0xF2F52010,  // f2fs
    0x52654973,  // reiserfs
    0x3153464A,  // jfs
    0x3434,      // nilfs
    0xCA451A4E,  // bcachefs
});

constexpr std::uint32_t cWatchedEvents =
    IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// The events after which the watch no longer reports the folder.
constexpr std::uint32_t cWatchEnded = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

}  // namespace

TFolderEvents::TFolderEvents(const std::string& AFolder) {
  if (!IsLocalFileSystem(AFolder)) return;
  FHandle = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // A failed watch, for instance on a path that is not a folder (IN_ONLYDIR), closes the handle
  // and leaves no watch.
  if (FHandle >= 0 && inotify_add_watch(FHandle, AFolder.c_str(), cWatchedEvents) < 0) Close();
}

TFolderEvents::~TFolderEvents() { Close(); }

void TFolderEvents::Close() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
}

bool TFolderEvents::IsLocalFileSystem(const std::string& AFolder) {
  struct statfs info {};
  if (::statfs(AFolder.c_str(), &info) != 0) return false;
  return std::find(cLocalFileSystems.begin(), cLocalFileSystems.end(), static_cast<long>(info.f_type)) !=
         cLocalFileSystems.end();
}

bool TFolderEvents::ReadChanges(std::vector<TFolderChange>& AChanges) {
  if (!Watching()) return false;
  alignas(inotify_event) char buffer[64 * 1024];
  while (true) {
    // Reads until the non-blocking handle has nothing more; EINTR just retries.
    const ssize_t length = ::read(FHandle, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length < 0) return errno == EAGAIN;  // EAGAIN: nothing more has happened
    bool complete = true;
    for (ssize_t offset = 0; offset < length;) {
      inotify_event event;
      // Copied out of the buffer rather than cast. event.len counts the name with its terminator
      // and padding, so the next event starts right after it.
      std::memcpy(&event, buffer + offset, sizeof event);
      const char* name = buffer + offset + sizeof event;
      offset += static_cast<ssize_t>(sizeof event + event.len);
      if ((event.mask & IN_Q_OVERFLOW) != 0) complete = false;
      if ((event.mask & cWatchEnded) != 0) {
        Close();
        return false;
      }
      // Events of subfolders are skipped, and len 0 marks an event of the folder itself or the
      // overflow event.
      if ((event.mask & IN_ISDIR) != 0 || event.len == 0) continue;
      // Every other event, a deletion or a move away, counts as a removal.
      const bool added = (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0;
      AChanges.push_back({added ? TFolderChange::TKind::fcAdded : TFolderChange::TKind::fcRemoved, name});
    }
    // Events already appended stay in AChanges, which is never cleared here.
    if (!complete) return false;
  }
}

}  // namespace nuvra
