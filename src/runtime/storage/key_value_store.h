#pragma once
// Settings: 32-bit ints and floats under string keys, kept in memory and written
// to an SQLite file at each Save, all changes in one transaction. A damaged file
// never stops the game: it is moved aside and the store starts empty.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

struct StoreEvent {
  enum class Kind { SetInt, SetFloat, DeleteKey, DeleteAll, Save };
  Kind kind = Kind::Save;
  std::string key;           // empty for DeleteAll and Save
  std::int32_t intValue = 0;  // SetInt
  float floatValue = 0.f;     // SetFloat
  bool saved = true;          // Save: whether the changes reached the file
};

using StoreObserver = std::function<void(const StoreEvent&)>;

class KeyValueStore {
 public:
  // Uses `file` from now on (closing the one in use). False when it could not be
  // opened: the store then runs in memory and each Save tries the file again; the
  // first one that can read it keeps the values stored there and adds this
  // session's only for the keys the file lacks.
  static bool Open(const std::filesystem::path& file);
  // Saves and lets the file go; the app calls it at normal exit.
  static bool Close();
  // store.sqlite in the data folder, which the first use opens if Open was not called.
  static std::filesystem::path DefaultFile();
  // The file in use, or the one the first use will open.
  static std::filesystem::path File();

  static bool HasKey(std::string_view key);
  // A key holding the other type reads as the default.
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Moves whenever a value may have changed: a write of a new value, a delete, the store opened or closed. While
  // it stays, every key holds what it held.
  static std::uint64_t Revision();
  // Writes every change since the last good save; on failure the changes stay
  // in memory (one error line naming the folder) and the next Save tries again,
  // opening a file that could only be read once more.
  static bool Save();
  static bool HasUnsavedChanges();

  // Sees every write and every save, e.g. to record a replay trace.
  static int AddObserver(StoreObserver observer);
  static void RemoveObserver(int id);
};

}  // namespace rt
