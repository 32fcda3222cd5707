#pragma once
// The settings store's SQLite file: opening with damage checks, loading, and
// writing a batch of changes in one durable transaction.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace rt {

using StoreValue = std::variant<std::int32_t, float>;
using StoreValues = std::map<std::string, StoreValue, std::less<>>;
// A value to write, or nothing for a key to delete.
using StoreChanges = std::map<std::string, std::optional<StoreValue>, std::less<>>;

class StoreFile {
 public:
  StoreFile() = default;
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // Opens or creates the store and reads every value into `values`. A damaged
  // file, or a link to a file outside the store's folder, is moved aside (one log
  // line) and an empty store takes its place.
  // False, with the reason in `error`, when no store could be opened at all.
  bool Open(const std::filesystem::path& file, StoreValues& values, std::string& error);
  bool IsOpen() const { return db_ != nullptr; }
  // Open, but SQLite could only read the file (a read-only mount, a file without write permission).
  bool IsReadOnly() const;
  // All of it lands or none of it: clears the store first when `clearAll`.
  bool Write(bool clearAll, const StoreChanges& changes, std::string& error);
  void Close();

 private:
  enum class Outcome { Loaded, Damaged, Unavailable };
  Outcome TryOpen(const std::filesystem::path& file, StoreValues& values, std::string& reason);

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace rt
