/*
 * Mounts a size-limited tmpfs over a temporary folder, so that a test can meet a full or read-only
 * disk. Only the destructor and MakeReadOnly look at mounted_, so callers check mounted() before
 * Fill, which would otherwise write into the file system under the folder.
 */
#include "reliability/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace testing_support {

SmallDisk::SmallDisk(long kilobytes) {
  if (::geteuid() != 0) {
    reason_ = "mounting a small disk needs root; run the tests as root to include the full-disk cases";
    return;
  }
  const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
  if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
    reason_ = std::string("a small tmpfs cannot be mounted here: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  // The detaching unmount works even while a file there is open. dir_ is destroyed after this
  // body, once the mount is gone.
  if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
  const int fd = ::open((path() / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  std::vector<char> block(4096, 'x');
  // Whole blocks first, then single bytes into the last partial page.
  for (size_t size : {block.size(), size_t{1}})
    while (::write(fd, block.data(), size) > 0) {
    }
  ::close(fd);
}

void SmallDisk::Free() {
  // With an error code, a missing filler does not throw.
  std::error_code ec;
  std::filesystem::remove(path() / ".filler", ec);
}

bool SmallDisk::MakeReadOnly() {
  return mounted_ && ::mount("tmpfs", path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace testing_support
