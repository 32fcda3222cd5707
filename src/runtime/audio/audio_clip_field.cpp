/*
 * Turns the audio clip names in scene data into clips and back. Resolve tries the registered
 * built-in clips first, then checks that the name is an allowed path, then looks in the cache and
 * reads the disk last. The cache and the asset root belong to the current engine state, and NameOf
 * searches that cache to recover a clip's path.
 */
#include "runtime/audio/audio_clip_field.h"

#include <algorithm>
#include <map>

#include "runtime/audio/audio_clip_library.h"
#include "runtime/loop/engine_state.h"

namespace rt {

struct WavCacheState {
  std::filesystem::path root = ".";
  std::map<std::string, AudioClipPtr> byName;  // scene name -> clip, so a file is read once
};

void MakePart(StatePart<WavCacheState>& part) { part = NewPart<WavCacheState>(); }

namespace {

WavCacheState& Cache() { return *EngineState::Current().wavCache; }

std::string BuiltInList() {
  std::string list;
  for (const std::string& n : AudioClipLibrary::Names()) list += (list.empty() ? "" : ", ") + n;
  return list;
}

// Only plain relative paths inside assets/: a scene must not reach other files of the machine.
bool IsAssetWavPath(const std::string& name) {
  std::filesystem::path p(name);
  // has_root_name also catches a drive-relative Windows path such as C:horn.wav, which is_absolute
  // does not. The extension test is case-sensitive.
  if (p.is_absolute() || p.has_root_name() || p.extension() != ".wav") return false;
  auto it = p.begin();
  if (it == p.end() || *it != "assets") return false;
  for (const auto& part : p)
    if (part == ".." || part == ".") return false;
  return std::distance(p.begin(), p.end()) >= 2;
}
}  // namespace

AudioClipPtr AudioClipNames::Resolve(const std::string& name, std::string& error) {
  if (AudioClipPtr builtIn = AudioClipLibrary::Find(name)) return builtIn;
  if (!IsAssetWavPath(name)) {
    error = "a built-in audio clip (" + BuiltInList() + ") or a WAV file path under assets/, not '" + name + "'";
    return nullptr;
  }
  WavCacheState& cache = Cache();
  auto found = cache.byName.find(name);
  if (found != cache.byName.end()) return found->second;
  const std::filesystem::path file = cache.root / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "an existing WAV file, not '" + name + "'";
    return nullptr;
  }
  AudioClipPtr clip = AudioClip::LoadWav(file.string());
  if (!clip) {
    error = "a readable 16-bit PCM WAV file at '" + name + "'";
    return nullptr;
  }
  // Only successful loads are stored, so a name that failed is tried again on the next call.
  cache.byName.emplace(name, clip);
  return clip;
}

// A clip from assets/sounds/pop.wav is itself named just "pop", which does not lead back to the
// file, so the cache is searched by pointer for the full path.
std::string AudioClipNames::NameOf(const AudioClipPtr& clip) {
  for (const auto& [name, c] : Cache().byName)
    if (c == clip) return name;
  return clip ? clip->Name() : std::string();
}

void AudioClipNames::SetAssetRoot(const std::filesystem::path& root) {
  Cache().root = root.empty() ? std::filesystem::path(".") : root;
  // Cached names are relative to the old root and could now mean other files.
  Cache().byName.clear();
}

std::filesystem::path AudioClipNames::AssetRoot() { return Cache().root; }

}  // namespace rt
