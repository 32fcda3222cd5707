#include "runtime/storage/set_aside.h"

#include <algorithm>
#include <system_error>

namespace rt {
namespace fs = std::filesystem;

std::optional<fs::path> MoveAside(const fs::path& file, std::string_view tag, std::string& error) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    // Piece by piece: GCC 12 warns falsely about the inlined copies of a joined temporary in Release.
    std::string suffix = ".";
    suffix += tag;
    suffix += '-';
    suffix += std::to_string(n);
    fs::path aside = file;
    aside += suffix;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    fs::rename(file, aside, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    return aside;
  }
}

std::optional<fs::path> LinkLeavingFolder(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(file, ec))) return std::nullopt;
  fs::path target = fs::read_symlink(file, ec);
  if (ec) return fs::path("(a link that cannot be read)");
  if (target.is_relative()) target = file.parent_path() / target;
  const fs::path folder = fs::weakly_canonical(fs::absolute(file.parent_path(), ec), ec);
  const fs::path resolved = fs::weakly_canonical(target, ec);
  // A loop of links resolves nowhere: it is not followed either.
  if (ec) return target;
  const auto [folderEnd, resolvedAt] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
  const bool inside = folderEnd == folder.end() && resolvedAt != resolved.end();
  if (inside) return std::nullopt;
  return resolved;
}

}  // namespace rt
