#pragma once
// A small tmpfs of the test's own, which can be filled up or turned read-only. Mounting needs root (or the
// right to mount); where it cannot be had, `reason()` says why and the test skips.
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace testing_support {

class SmallDisk {
 public:
  explicit SmallDisk(long kilobytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const std::filesystem::path& path() const { return dir_.path(); }

  // Writes a filler file until no byte more fits; `Free` removes it.
  void Fill();
  void Free();
  bool MakeReadOnly();

 private:
  testing_support::TempFolder dir_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace testing_support
