#pragma once
// Files the game will not use are moved aside under a new name, never deleted or written over.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Renames `file` to "<file>.<tag>-<n>", the first n not yet taken (a link itself moves, not what it points
// to). The new name, or nothing with the reason in `error`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view tag,
                                               std::string& error);

// Where a symbolic link at `file` leads when that is outside `file`'s own folder: the store and the outbox
// are never written through such a link. Nothing for a regular file, a missing one, or a link that stays
// inside the folder.
std::optional<std::filesystem::path> LinkLeavingFolder(const std::filesystem::path& file);

}  // namespace rt
