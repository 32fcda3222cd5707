#pragma once
// OpenAL and the OpenAL Soft extensions the device uses. The browser's OpenAL (over Web Audio) has no
// extension header and no loopback device: the names are declared here so the device compiles there,
// and its check for the loopback extension finds none.
#include <AL/al.h>
#include <AL/alc.h>

#if defined(__EMSCRIPTEN__)
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_MONO_SOFT 0x1500
#define ALC_FLOAT_SOFT 0x1406
#define ALC_HRTF_SOFT 0x1992
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#define AL_FORMAT_MONO_FLOAT32 0x10010
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#else
#include <AL/alext.h>
#endif
