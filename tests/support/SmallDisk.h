#pragma once
// TSmallDisk: a folder of a test moved onto a small file system of its own (a tmpfs mounted over it), which
// the test can fill up, free again, or remount read-only, to see how programs behave when a disk fails them.
// It needs the right to mount (root with CAP_SYS_ADMIN); a test that cannot mount fails, it does not skip.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace nuvra::test {

// Owns the mount: the folder's files are copied onto the tmpfs at the start and back when it ends.
class TSmallDisk {
 public:
  explicit TSmallDisk(const std::string& AFolder, std::size_t ABytes = 4 << 20) : FFolder(AFolder) {
    namespace fs = std::filesystem;
    FSaved = FFolder + ".before-small-disk";
    fs::rename(FFolder, FSaved);
    fs::create_directory(FFolder);
    const std::string options = "size=" + std::to_string(ABytes) + ",mode=0775";
    if (::mount("tmpfs", FFolder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      const int error = errno;
      fs::remove(FFolder);
      fs::rename(FSaved, FFolder);
      throw std::runtime_error("cannot mount a tmpfs on " + FFolder + ": " + std::strerror(error));
    }
    fs::copy(FSaved, FFolder, fs::copy_options::recursive);
  }
  ~TSmallDisk() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    SetReadOnly(false);
    fs::remove(Filler(), ignored);
    const std::string kept = FSaved + ".after";
    fs::copy(FFolder, kept, fs::copy_options::recursive, ignored);
    ::umount2(FFolder.c_str(), MNT_DETACH);
    fs::remove_all(FFolder, ignored);
    fs::rename(kept, FFolder, ignored);
    fs::remove_all(FSaved, ignored);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  // Takes every byte left with a filler file (a hidden name that no program reads).
  void Fill() const {
    const int handle = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (handle < 0) throw std::runtime_error("cannot create " + Filler() + ": " + std::strerror(errno));
    const std::vector<char> bytes(1 << 20, 'x');
    for (std::size_t chunk = bytes.size(); chunk > 0; chunk /= 2)
      while (::write(handle, bytes.data(), chunk) == static_cast<ssize_t>(chunk)) {
      }
    ::close(handle);
  }
  // Gives the space of the filler back.
  void Free() const { std::filesystem::remove(Filler()); }
  void SetReadOnly(bool AReadOnly) const {
    const unsigned long flags = MS_REMOUNT | (AReadOnly ? MS_RDONLY : 0);
    if (::mount("tmpfs", FFolder.c_str(), "tmpfs", flags, nullptr) != 0)
      throw std::runtime_error("cannot remount " + FFolder + ": " + std::strerror(errno));
  }

 private:
  std::string Filler() const { return FFolder + "/.disk-filler"; }

  std::string FFolder;
  std::string FSaved;
};

}  // namespace nuvra::test
