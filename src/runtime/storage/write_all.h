#pragma once
// Writes every byte to a file descriptor, through short writes and interrupted calls.
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace rt {

// False with errno set when the file takes no more (a full disk, a size limit) or fails.
inline bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace rt
