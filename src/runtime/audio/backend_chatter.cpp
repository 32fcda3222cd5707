#include "runtime/audio/backend_chatter.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "runtime/core/log.h"

namespace rt {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// alsa-lib's error handler: file, line, function, error number, then a printf format and its values.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void AlsaLineToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = std::string("ALSA: ") + text;
  if (err != 0) message += " (error " + std::to_string(err) + ")";
  (void)file;
  (void)line;
  (void)function;
  Log::Info(message);
}

void RouteAlsa() {
  // OpenAL Soft opens the same shared library later on, so the handler set here is the one it meets.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!alsa) return;  // no ALSA on this machine: nothing to quieten
  auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&AlsaLineToLog);
}
#else
void RouteAlsa() {}
#endif

}  // namespace

void RouteAudioBackendChatterToLog() {
  static bool done = false;
  if (done) return;
  done = true;
  // OpenAL Soft's own log: off unless the user asked for it; the device's state reaches the log through
  // AudioDevice's own lines.
  setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
  RouteAlsa();
}

}  // namespace rt
