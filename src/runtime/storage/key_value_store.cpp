#include "runtime/storage/key_value_store.h"

#include <cstring>

#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/storage/data_folder.h"
#include "runtime/storage/durable_storage.h"
#include "runtime/storage/store_file.h"

namespace rt {
namespace {

struct StoreState {
  bool opened = false;
  std::filesystem::path path;
  StoreFile file;
  StoreValues values;
  StoreChanges changes;  // since the last good save
  bool clearAll = false;
  // The file was out of reach at Open: its values are unknown, so nothing may overwrite them until a save
  // can read them (MergeStored).
  bool unread = false;
  // Saves keep failing while the disk is full or the folder read-only: that is said once, until a save lands.
  bool failureReported = false;
  std::vector<std::pair<int, StoreObserver>> observers;
  int nextObserver = 1;
  std::uint64_t revision = 0;  // moves at every change of `values`
};

StoreState& State() {
  static StoreState state;
  return state;
}

StoreState& Opened() {
  StoreState& state = State();
  if (!state.opened) KeyValueStore::Open(KeyValueStore::DefaultFile());
  return state;
}

void Notify(const StoreEvent& event) {
  // An observer may remove itself while being called: walk a copy.
  const auto observers = State().observers;
  for (const auto& [id, observer] : observers) observer(event);
}

void Put(std::string_view key, StoreValue value) {
  StoreState& state = Opened();
  state.values.insert_or_assign(std::string(key), value);
  state.changes.insert_or_assign(std::string(key), value);
  ++state.revision;
}

}  // namespace

std::filesystem::path KeyValueStore::DefaultFile() { return DataFolder::Location() / "store.sqlite"; }

std::filesystem::path KeyValueStore::File() {
  const StoreState& state = State();
  return state.opened ? state.path : DefaultFile();
}

bool KeyValueStore::Open(const std::filesystem::path& file) {
  StoreState& state = State();
  if (state.opened) Close();
  state.opened = true;
  ++state.revision;
  state.path = std::filesystem::absolute(file);
  state.changes.clear();
  state.clearAll = false;
  std::string error;
  const bool ok = state.file.Open(state.path, state.values, error);
  state.unread = !ok;
  if (!ok) {
    state.values.clear();
    Log::Error("Settings cannot be loaded: " + error +
               "; the game starts with empty settings and leaves the file as it is: once a save can read it, "
               "the values stored there are kept and this session's settings only fill in the keys it lacks");
  }
  return ok;
}

bool KeyValueStore::Close() {
  StoreState& state = State();
  if (!state.opened) return true;
  const bool saved = Save();
  state.file.Close();
  state.opened = false;
  state.values.clear();
  ++state.revision;
  state.changes.clear();
  state.clearAll = false;
  state.unread = false;
  state.failureReported = false;
  return saved;
}

std::uint64_t KeyValueStore::Revision() { return State().revision; }

bool KeyValueStore::HasKey(std::string_view key) {
  const StoreValues& values = Opened().values;
  return values.find(key) != values.end();
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) {
  const StoreValues& values = Opened().values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  const StoreValues& values = Opened().values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const auto* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

// Writing the value a key already holds changes nothing, so it is neither queued nor told to observers
// (some settings are written every frame).
template <class T>
static bool Holds(const StoreValues& values, std::string_view key, T value) {
  const auto it = values.find(key);
  if (it == values.end()) return false;
  const auto* held = std::get_if<T>(&it->second);
  return held && std::memcmp(held, &value, sizeof(T)) == 0;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
  if (Holds(Opened().values, key, value)) return;
  Put(key, value);
  Notify({StoreEvent::Kind::SetInt, std::string(key), value, 0.f, true});
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  if (Holds(Opened().values, key, value)) return;
  Put(key, value);
  Notify({StoreEvent::Kind::SetFloat, std::string(key), 0, value, true});
}

void KeyValueStore::DeleteKey(std::string_view key) {
  StoreState& state = Opened();
  if (const auto it = state.values.find(key); it != state.values.end()) state.values.erase(it);
  ++state.revision;
  state.changes.insert_or_assign(std::string(key), std::nullopt);
  Notify({StoreEvent::Kind::DeleteKey, std::string(key), 0, 0.f, true});
}

void KeyValueStore::DeleteAll() {
  StoreState& state = Opened();
  state.values.clear();
  ++state.revision;
  state.changes.clear();
  state.clearAll = true;
  Notify({StoreEvent::Kind::DeleteAll, {}, 0, 0.f, true});
}

bool KeyValueStore::HasUnsavedChanges() {
  const StoreState& state = Opened();
  return state.clearAll || state.unread || !state.changes.empty();
}

// The store could not be read at Open and now can: what it holds was made over earlier sessions and wins over
// what this session set without seeing it (a level counter of 19 is not set back to 5, nor wiped by a first-run
// reset); this session's values are added for the keys the file lacks.
static void MergeStored(StoreState& state, StoreValues stored) {
  StoreChanges added;
  for (const auto& [key, value] : state.values)
    if (stored.find(key) == stored.end()) added.emplace(key, value);
  const size_t kept = stored.size();
  state.values = std::move(stored);
  for (const auto& [key, value] : added) state.values.insert_or_assign(key, *value);
  ++state.revision;
  state.changes = std::move(added);
  state.clearAll = false;
  state.unread = false;
  auto count = [](size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  if (kept > 0)
    Log::Warning("Settings store '" + state.path.string() + "' could be read at last: its " +
                 count(kept, "stored value") + " are kept, and this session's settings were added for " +
                 count(state.changes.size(), "key") + " it lacked");
}

bool KeyValueStore::Save() {
  StoreState& state = Opened();
  std::string error;
  bool saved = true;
  // A store that SQLite could only read is opened again: its folder or file may be writable by now.
  if (!state.file.IsOpen() || state.file.IsReadOnly()) {
    StoreValues stored;
    saved = state.file.Open(state.path, stored, error);
    if (saved && state.unread) {
      MergeStored(state, std::move(stored));
    } else if (saved && stored.empty()) {
      // A fresh file took the place of the one read at Open (it was set aside): it needs every value.
      for (const auto& [key, value] : state.values) state.changes.insert_or_assign(key, value);
    }
    // Otherwise the file holds what was read at Open, older than what the game has shown since.
  }
  const bool changed = saved && HasUnsavedChanges();
  if (changed) saved = state.file.Write(state.clearAll, state.changes, error);
  if (saved) {
    if (changed) DurableStorage::Saved();
    state.changes.clear();
    state.clearAll = false;
    state.failureReported = false;
  } else if (!state.failureReported) {
    state.failureReported = true;
    Log::Error("Settings could not be saved in folder '" + state.path.parent_path().string() + "': " + error +
               "; they are kept and saved again at the next save");
  }
  Notify({StoreEvent::Kind::Save, {}, 0, 0.f, saved});
  return saved;
}

int KeyValueStore::AddObserver(StoreObserver observer) {
  StoreState& state = State();
  state.observers.emplace_back(state.nextObserver, std::move(observer));
  return state.nextObserver++;
}

void KeyValueStore::RemoveObserver(int id) {
  auto& observers = State().observers;
  observers.erase(std::remove_if(observers.begin(), observers.end(), [id](const auto& o) { return o.first == id; }),
                  observers.end());
}

}  // namespace rt
