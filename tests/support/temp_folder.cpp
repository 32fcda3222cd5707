/*
 * Gives tests scratch folders on disk, whole-file byte access and a scope in which permission bits
 * bind even root. The scope edits the calling thread's effective capabilities through raw capget
 * and capset calls, leaving the permitted set alone so its destructor can raise them again. Folder
 * cleanup ignores errors.
 */
#include "support/temp_folder.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testing_support {
namespace {

// Capabilities 1 and 2 give the mask 0b110, which fits in data[0]; version 3 splits the 64 bits
// over two structs.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool GetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool SetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "slingshot-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The root must be readable before the iterator can open it; below it, each directory is opened
  // up before increment() descends into it.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  // Give back any permission a test took away so the folder can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

PermissionsEnforced::PermissionsEnforced() {
  __user_cap_data_struct data[2]{};
  // With neither bit effective, lowered_ stays false and the destructor changes nothing.
  if (!GetCaps(data) || (data[0].effective & kOverrides) == 0) return;
  data[0].effective &= ~kOverrides;
  lowered_ = SetCaps(data);
}

PermissionsEnforced::~PermissionsEnforced() {
  if (!lowered_) return;
  __user_cap_data_struct data[2]{};
  if (!GetCaps(data)) return;
  // Masked by permitted, since capset refuses effective bits outside that set.
  data[0].effective |= kOverrides & data[0].permitted;
  SetCaps(data);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testing_support
