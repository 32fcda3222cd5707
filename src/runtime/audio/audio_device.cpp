/*
 * Plays clips as voices held in reusable slots, over an OpenAL output device, an OpenAL loopback
 * device or a silent simulation. The constructor opens the backend once and falls back to the
 * simulation when that fails. Start takes a slot and, with OpenAL, an uploaded buffer and a
 * source, and returns a handle that later calls look up through Impl::Find. Update has to be
 * called regularly: it moves time on for the loopback and silent backends, gives back the slots of
 * ended voices and deletes buffers whose clip is gone.
 */
#include "runtime/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <unordered_map>

#include "runtime/audio/al_api.h"
#include "runtime/audio/audio_player.h"
#include "runtime/audio/backend_chatter.h"
#include "runtime/core/log.h"

namespace rt {
namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 16.f;
constexpr float kMaxGain = 16.f;  // OpenAL clamps a source to AL_MAX_GAIN (1 by default); one-shots may exceed 1
constexpr int kRenderChunk = 4096;

// OpenAL needs a pitch above zero, so 0 becomes 0.01. NaN and infinity give normal speed.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.f; }
// NaN and infinity both give silence, so an infinite gain does not become the maximum of 16.
float ClampGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.f, kMaxGain) : 0.f; }

std::string AlErrorText(ALenum e) {
  const ALchar* s = alGetString(e);
  return s ? s : ("0x" + std::to_string(e));
}

}  // namespace

const char* AudioBackendName(AudioBackend backend) {
  switch (backend) {
    case AudioBackend::OpenAL: return "OpenAL";
    case AudioBackend::Loopback: return "OpenAL loopback";
    case AudioBackend::Null: return "null";
  }
  return "null";
}

struct AudioDevice::Impl {
  // One slot. It is reused after its voice ends, and the generation tells the old voice's handles
  // from the new one's.
  struct Voice {
    std::uint32_t generation = 1;
    bool active = false;
    AudioClipPtr clip;
    // Stays 0 on the Null backend; the setters and Position use that to tell whether there is a
    // source to talk to.
    ALuint source = 0;
    float gain = 1, pitch = 1;
    bool loop = false;
    double position = 0;  // Null: seconds into the clip
    std::uint64_t startOrder = 0;
  };
  // An uploaded clip. The weak pointer lets the clip die while its buffer is cached; PruneBuffers
  // then deletes the buffer.
  struct BufferEntry {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  AudioDeviceDesc desc;
  AudioBackend backend = AudioBackend::Null;
  std::string deviceName = "null";
  int sampleRate = 44100;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  bool floatBuffers = false;
  float masterGain = 1.f;

  std::vector<Voice> voices;
  std::vector<std::uint32_t> freeSlots;
  std::vector<ALuint> freeSources;
  // Sources created so far, both in use and free. It never falls, since sources are kept for reuse
  // until the device is destroyed.
  int sourceCount = 0;
  std::uint64_t startCounter = 0;
  std::unordered_map<const AudioClip*, BufferEntry> buffers;
  // Not owned. The destructor writes through these pointers, so a player that dies first must have
  // been detached.
  std::vector<AudioPlayer*> players;

  double pendingFrames = 0;  // Loopback: the part of a frame that Update has not rendered yet
  bool capture = false;
  std::vector<float> captured;
  std::vector<float> scratch;

  bool UsesAl() const { return backend != AudioBackend::Null; }

  // The current OpenAL context is shared by the process, so another device may have made its own
  // current. Methods that make AL calls bind first or rely on a caller that did.
  void Bind() const {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // A failure may leave the device open without a context; Open then cleans up through CloseAl.
  bool OpenOutput() {
    const char* name = desc.deviceName.empty() ? nullptr : desc.deviceName.c_str();
    device = alcOpenDevice(name);
    if (!device) {
      Log::Warning("AudioDevice: no audio output device" + (name ? " '" + desc.deviceName + "'" : std::string()) +
                   "; sounds are silent");
      return false;
    }
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      Log::Warning("AudioDevice: cannot create an OpenAL context; sounds are silent");
      return false;
    }
    const ALCchar* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName = specifier ? specifier : "OpenAL";
    ALCint freq = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &freq);
    if (freq > 0) sampleRate = freq;
    return true;
  }

  bool OpenLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      Log::Error("AudioDevice: OpenAL has no ALC_SOFT_loopback; using the null backend");
      return false;
    }
    // Extension functions are not guaranteed to be exported by the library, so they are fetched by
    // name at run time and each is checked before use.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isFormatSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !isFormatSupported || !renderSamples) {
      Log::Error("AudioDevice: OpenAL loopback functions are missing; using the null backend");
      return false;
    }
    device = openLoopback(nullptr);
    if (!device) {
      Log::Error("AudioDevice: cannot open the OpenAL loopback device; using the null backend");
      return false;
    }
    sampleRate = desc.sampleRate > 0 ? desc.sampleRate : 44100;
    if (!isFormatSupported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
      Log::Error("AudioDevice: loopback cannot render mono float at " + std::to_string(sampleRate) + " Hz");
      return false;
    }
    // Mono float, no limiter and no HRTF: the rendered mix is the plain sum of the voices, which tests rely on.
    const ALCint attrs[] = {ALC_FREQUENCY, sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                            ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                            ALC_HRTF_SOFT, ALC_FALSE, 0};
    context = alcCreateContext(device, attrs);
    if (!context || !alcMakeContextCurrent(context)) {
      Log::Error("AudioDevice: cannot create the loopback context; using the null backend");
      return false;
    }
    deviceName = "loopback";
    return true;
  }

  // Copes with a half-opened backend, where only the device exists. The context goes first: it
  // must not be current when destroyed, and a device cannot be closed while it still has contexts.
  void CloseAl() {
    if (context) {
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
      context = nullptr;
    }
    if (device) {
      alcCloseDevice(device);
      device = nullptr;
    }
  }

  void Open() {
    if (desc.mode != AudioDeviceDesc::Mode::Null) RouteAudioBackendChatterToLog();
    bool ok = false;
    if (desc.mode == AudioDeviceDesc::Mode::Auto) {
      ok = OpenOutput();
      if (ok) backend = AudioBackend::OpenAL;
    } else if (desc.mode == AudioDeviceDesc::Mode::Loopback) {
      ok = OpenLoopback();
      if (ok) backend = AudioBackend::Loopback;
    }
    if (!ok) {
      CloseAl();
      backend = AudioBackend::Null;
      deviceName = "null";
      // The silent fallback keeps the requested loopback rate, so Render still covers the same
      // time: at 22050 Hz, Render(22050) advances voices by one second.
      sampleRate = desc.mode == AudioDeviceDesc::Mode::Loopback && desc.sampleRate > 0 ? desc.sampleRate : 44100;
      return;
    }
    floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
    alDistanceModel(AL_NONE);  // game audio is not positional: no attenuation by distance
    alListenerf(AL_GAIN, masterGain);
  }

  // Returns null for a stale handle. If slot 3 is at generation 5, releasing it moves it to 6, so
  // the handle {3, 5} no longer matches even when a new voice fills the slot. The pointer must not
  // be kept across Start, which may grow the vector.
  Voice* Find(VoiceId id) {
    if (!id.IsValid() || id.index >= voices.size()) return nullptr;
    Voice& v = voices[id.index];
    return v.active && v.generation == id.generation ? &v : nullptr;
  }
  const Voice* Find(VoiceId id) const { return const_cast<Impl*>(this)->Find(id); }

  bool SourcePlaying(const Voice& v) const {
    // Preset to stopped, so a query that fails and writes nothing makes the voice count as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
  }

  // An OpenAL voice can end between two updates while its slot is still marked active, so the
  // source is asked directly.
  bool Playing(const Voice& v) const {
    if (!v.active) return false;
    if (!UsesAl()) return true;  // Null voices end in Advance
    Bind();
    return SourcePlaying(v);
  }

  // Ends a voice and returns its slot and source to the free lists. A second call does nothing, so
  // neither can be listed twice. The voice must be an element of voices, because its index comes
  // from its address; the vector is not resized, so callers may release while iterating over it.
  void Release(Voice& v) {
    if (!v.active) return;
    if (v.source) {
      Bind();
      alSourceStop(v.source);
      // Detaches the buffer, because OpenAL refuses to delete one that a source still holds.
      alSourcei(v.source, AL_BUFFER, 0);
      freeSources.push_back(v.source);
      v.source = 0;
    }
    v.active = false;
    v.clip.reset();
    // Generation 0 means no voice, so a wrapped counter skips to 1.
    if (++v.generation == 0) v.generation = 1;
    freeSlots.push_back(static_cast<std::uint32_t>(&v - voices.data()));
  }

  void SweepEnded() {
    if (!UsesAl()) return;
    Bind();
    for (Voice& v : voices)
      if (v.active && !SourcePlaying(v)) Release(v);
  }

  // An active voice owns its clip, so an expired clip has no voice left and its buffer is attached
  // to no source.
  void PruneBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        Bind();
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Uploads a clip once and shares the buffer among its voices; returns 0 if the upload fails. The
  // caller must have bound the context.
  ALuint BufferFor(const AudioClipPtr& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      // The key is a bare address, so the weak pointer confirms that it still means the same clip.
      if (it->second.clip.lock() == clip) return it->second.buffer;
      alDeleteBuffers(1, &it->second.buffer);  // a dead clip's address reused: its voices are gone with it
      buffers.erase(it);
    }
    ALuint buffer = 0;
    // Clears any earlier error, so the check after the upload sees only errors raised here.
    alGetError();
    alGenBuffers(1, &buffer);
    const auto size = static_cast<ALsizei>(clip->Samples().size());
    if (floatBuffers) {
      alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, clip->Samples().data(), size * static_cast<ALsizei>(sizeof(float)),
                   clip->SampleRate());
    } else {
      // Without float support, samples are converted to 16 bits: 0.5 becomes 16384, and 1.5 is
      // clamped to 1 and becomes 32767.
      std::vector<std::int16_t> pcm(clip->Samples().size());
      for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(clip->Samples()[i], -1.f, 1.f) * 32767.f));
      alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), size * 2, clip->SampleRate());
    }
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
      Log::Error("AudioDevice: cannot upload clip '" + clip->Name() + "': " + AlErrorText(e));
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers[clip.get()] = BufferEntry{clip, buffer};
    return buffer;
  }

  // Creates a source only when none is free and the voice limit allows it, and returns 0 if it has
  // none to give. The fixed settings are made once, as they survive reuse; gain, pitch, loop and
  // buffer are set by Start.
  ALuint TakeSource() {
    if (freeSources.empty() && sourceCount < desc.maxVoices) {
      ALuint s = 0;
      alGetError();
      alGenSources(1, &s);
      if (alGetError() == AL_NO_ERROR) {
        ++sourceCount;
        // Relative to the listener at distance zero, so moving the listener would not change the
        // sound.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        alSourcef(s, AL_MAX_GAIN, kMaxGain);
        alGetError();  // an implementation that caps AL_MAX_GAIN at 1 keeps its cap
        return s;
      }
    }
    if (freeSources.empty()) return 0;
    ALuint s = freeSources.back();
    freeSources.pop_back();
    return s;
  }

  void StealOldest() {
    Voice* oldest = nullptr;
    for (Voice& v : voices)
      if (v.active && (!oldest || v.startOrder < oldest->startOrder)) oldest = &v;
    if (oldest) {
      Log::WarningOnce("AudioDevice: more than " + std::to_string(desc.maxVoices) + " voices; the oldest is cut");
      Release(*oldest);
    }
  }

  int ActiveCount() const {
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.active; }));
  }

  // Moves the silent voices on by clip time. With a 2 s looping clip at 1.9 s and pitch 2, a step
  // of 0.1 s reaches 2.1 and wraps to 0.1; without the loop flag the voice is released. The length
  // test keeps fmod from dividing by zero.
  void Advance(double seconds) {
    for (Voice& v : voices) {
      if (!v.active) continue;
      const double length = v.clip->Length();
      v.position += seconds * v.pitch;
      if (v.position < length) continue;
      if (v.loop && length > 0) v.position = std::fmod(v.position, length);
      else Release(v);
    }
  }

  void RenderInto(float* out, int frames) {
    Bind();
    renderSamples(device, out, frames);
  }
};

AudioDevice::AudioDevice(const AudioDeviceDesc& desc) : impl_(std::make_unique<Impl>()) {
  impl_->desc = desc;
  impl_->desc.maxVoices = std::max(1, desc.maxVoices);
  impl_->Open();
  Log::Info(std::string("AudioDevice: ") + AudioBackendName(impl_->backend) + " backend (" + impl_->deviceName + ")");
}

AudioDevice::~AudioDevice() {
  // Done before anything is freed, so no player keeps a pointer to a dead device.
  for (AudioPlayer* p : impl_->players) p->device_ = nullptr;  // players outliving the device turn silent
  if (impl_->UsesAl()) {
    impl_->Bind();
    // The order matters: releasing the voices detaches the buffers and puts every source in
    // freeSources, then sources and buffers are deleted while the context still exists.
    for (auto& v : impl_->voices) impl_->Release(v);
    for (ALuint s : impl_->freeSources) alDeleteSources(1, &s);
    for (auto& [clip, entry] : impl_->buffers) alDeleteBuffers(1, &entry.buffer);
  }
  impl_->CloseAl();
}

AudioBackend AudioDevice::Backend() const { return impl_->backend; }
const std::string& AudioDevice::DeviceName() const { return impl_->deviceName; }
int AudioDevice::SampleRate() const { return impl_->sampleRate; }

VoiceId AudioDevice::Start(const AudioClipPtr& clip, const VoiceDesc& desc) {
  if (!clip || clip->Samples().empty()) return {};
  Impl& m = *impl_;
  // Ended voices hold their slots until swept, so they are cleared first and a sounding voice is
  // cut only if the limit is still reached.
  if (m.ActiveCount() >= m.desc.maxVoices) m.SweepEnded();
  if (m.ActiveCount() >= m.desc.maxVoices) m.StealOldest();

  ALuint source = 0;
  if (m.UsesAl()) {
    m.Bind();
    ALuint buffer = m.BufferFor(clip);
    if (!buffer) return {};
    source = m.TakeSource();
    if (!source) {
      // Ended voices may still hold sources that can be reused, so one sweep is made before giving
      // up.
      m.SweepEnded();
      source = m.TakeSource();
    }
    if (!source) {
      Log::WarningOnce("AudioDevice: OpenAL has no free source; a sound is dropped");
      return {};
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, ClampGain(desc.gain));
    alSourcef(source, AL_PITCH, ClampPitch(desc.pitch));
    alSourcei(source, AL_LOOPING, desc.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
  }

  std::uint32_t index;
  if (!m.freeSlots.empty()) {
    index = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m.voices.size());
    m.voices.emplace_back();
  }
  // The slot's generation is left alone here: Release has already raised it, and a new slot starts
  // at 1.
  Impl::Voice& v = m.voices[index];
  v.active = true;
  v.clip = clip;
  v.source = source;
  v.gain = ClampGain(desc.gain);
  v.pitch = ClampPitch(desc.pitch);
  v.loop = desc.loop;
  v.position = 0;
  v.startOrder = ++m.startCounter;
  return VoiceId{index, v.generation};
}

void AudioDevice::Stop(VoiceId voice) {
  if (Impl::Voice* v = impl_->Find(voice)) impl_->Release(*v);
}

void AudioDevice::StopAll() {
  for (auto& v : impl_->voices) impl_->Release(v);
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
  const Impl::Voice* v = impl_->Find(voice);
  return v && impl_->Playing(*v);
}

void AudioDevice::SetGain(VoiceId voice, float gain) {
  Impl::Voice* v = impl_->Find(voice);
  if (!v) return;
  v->gain = ClampGain(gain);
  if (v->source) {
    impl_->Bind();
    alSourcef(v->source, AL_GAIN, v->gain);
  }
}

void AudioDevice::SetPitch(VoiceId voice, float pitch) {
  Impl::Voice* v = impl_->Find(voice);
  if (!v) return;
  v->pitch = ClampPitch(pitch);
  if (v->source) {
    impl_->Bind();
    alSourcef(v->source, AL_PITCH, v->pitch);
  }
}

void AudioDevice::SetLoop(VoiceId voice, bool loop) {
  Impl::Voice* v = impl_->Find(voice);
  if (!v) return;
  v->loop = loop;
  if (v->source) {
    impl_->Bind();
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

float AudioDevice::Position(VoiceId voice) const {
  const Impl::Voice* v = impl_->Find(voice);
  if (!v || !impl_->Playing(*v)) return 0.f;
  // No source means the Null backend, where Advance keeps the position.
  if (!v->source) return static_cast<float>(v->position);
  impl_->Bind();
  ALfloat seconds = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

int AudioDevice::PlayingVoiceCount() const {
  int n = 0;
  for (const auto& v : impl_->voices) n += impl_->Playing(v) ? 1 : 0;
  return n;
}

void AudioDevice::SetMasterGain(float gain) {
  impl_->masterGain = ClampGain(gain);
  if (impl_->UsesAl()) {
    impl_->Bind();
    alListenerf(AL_GAIN, impl_->masterGain);
  }
}

float AudioDevice::MasterGain() const { return impl_->masterGain; }

void AudioDevice::Update(float dtSeconds) {
  Impl& m = *impl_;
  // Written as a negated test so that NaN also becomes 0. Sweeping and pruning still happen with a
  // zero step.
  if (!(dtSeconds > 0)) dtSeconds = 0;
  switch (m.backend) {
    case AudioBackend::Null:
      m.Advance(dtSeconds);
      break;
    case AudioBackend::Loopback: {
      // Keeps the fraction of a frame for the next call, so rounding does not drift from game
      // time. At 44100 Hz a step of 1/64 s is 689.0625 frames: 689 are rendered and 0.0625 is
      // kept, which adds one frame every 16 updates.
      m.pendingFrames += static_cast<double>(dtSeconds) * m.sampleRate;
      int frames = static_cast<int>(m.pendingFrames);
      m.pendingFrames -= frames;
      // Rendered in pieces to bound the scratch buffer: 10000 frames go as 4096, 4096 and 1808.
      while (frames > 0) {
        int n = std::min(frames, kRenderChunk);
        m.scratch.resize(static_cast<std::size_t>(n));
        m.RenderInto(m.scratch.data(), n);
        if (m.capture) m.captured.insert(m.captured.end(), m.scratch.begin(), m.scratch.end());
        frames -= n;
      }
      m.SweepEnded();
      break;
    }
    case AudioBackend::OpenAL:
      m.SweepEnded();
      break;
  }
  m.PruneBuffers();
}

// Moves time on independently of Update: pendingFrames is untouched and the samples are not added
// to the capture. In loopback, voices that end here keep their slots until the next sweep.
std::vector<float> AudioDevice::Render(int frames) {
  Impl& m = *impl_;
  if (frames <= 0) return {};
  switch (m.backend) {
    case AudioBackend::Loopback: {
      std::vector<float> out(static_cast<std::size_t>(frames));
      m.RenderInto(out.data(), frames);
      return out;
    }
    case AudioBackend::Null:
      m.Advance(static_cast<double>(frames) / m.sampleRate);
      return std::vector<float>(static_cast<std::size_t>(frames), 0.f);
    case AudioBackend::OpenAL:
      Log::WarningOnce("AudioDevice: Render needs the loopback or null backend; the output device plays by itself");
      return {};
  }
  return {};
}

// Turning capture off keeps what was already recorded until TakeCaptured hands it over and leaves
// the store empty.
void AudioDevice::SetCapture(bool capture) { impl_->capture = capture; }

std::vector<float> AudioDevice::TakeCaptured() { return std::exchange(impl_->captured, {}); }

void AudioDevice::Attach(AudioPlayer* player) { impl_->players.push_back(player); }

void AudioDevice::Detach(AudioPlayer* player) {
  auto& p = impl_->players;
  p.erase(std::remove(p.begin(), p.end(), player), p.end());
}

}  // namespace rt
