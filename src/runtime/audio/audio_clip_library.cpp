/*
 * Keeps the registered clips in one process-wide list, which is searched linearly by exact name.
 */
#include "runtime/audio/audio_clip_library.h"

#include <utility>

namespace rt {
namespace {

std::vector<AudioClipPtr>& Clips() {
  static std::vector<AudioClipPtr> clips;
  return clips;
}

}  // namespace

void AudioClipLibrary::Register(AudioClipPtr clip) {
  if (!clip) return;
  // Replacing in place keeps the clip's position in Names and its name unique, so Find has at most
  // one match. A null clip never enters the list, so the loops can dereference each entry.
  for (AudioClipPtr& c : Clips())
    if (c->Name() == clip->Name()) {
      c = std::move(clip);
      return;
    }
  Clips().push_back(std::move(clip));
}

AudioClipPtr AudioClipLibrary::Find(std::string_view name) {
  for (const AudioClipPtr& c : Clips())
    if (c->Name() == name) return c;
  return nullptr;
}

std::vector<std::string> AudioClipLibrary::Names() {
  std::vector<std::string> names;
  for (const AudioClipPtr& c : Clips()) names.push_back(c->Name());
  return names;
}

}  // namespace rt
