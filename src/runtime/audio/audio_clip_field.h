#pragma once
// Audio clips in scene data, by name: a built-in clip the game registered (audio_clip_library.h) or the path of
// a 16-bit WAV file under assets/ ("assets/sounds/horn.wav"), read relative to the asset root.
#include <filesystem>
#include <string>

#include "runtime/assets/field_codec.h"
#include "runtime/audio/audio_clip.h"

namespace rt {

class AudioClipNames {
 public:
  // The clip a scene names; null with `error` set to what was expected when there is no such clip.
  static AudioClipPtr Resolve(const std::string& name, std::string& error);
  // The name a scene uses for `clip`: its WAV path when it came from one, else the clip's own name.
  static std::string NameOf(const AudioClipPtr& clip);

  // The folder that holds assets/ (the working folder unless set).
  static void SetAssetRoot(const std::filesystem::path& root);
  static std::filesystem::path AssetRoot();
};

template <>
struct FieldCodec<AudioClipPtr> {
  static bool Read(const Json& j, AudioClipPtr& v, FieldContext& c) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string()) return c.Fail("an audio clip name or null");
    std::string error;
    AudioClipPtr clip = AudioClipNames::Resolve(j.get<std::string>(), error);
    if (!clip) return c.Fail(error);
    v = std::move(clip);
    return true;
  }
  static Json Write(const AudioClipPtr& v) { return v ? Json(AudioClipNames::NameOf(v)) : Json(nullptr); }
  static void Remap(AudioClipPtr&, const RemapContext&) {}
};

}  // namespace rt
