// Leaks the leak checker should not report, in every program of the address-sanitized build (the game and the
// tests link this file): memory the system's libraries keep for the life of the process, which is not ours.
// - The GL driver (Mesa, LLVM).
// - The D-Bus library, once SDL has asked it about the desktop (with a display set, even a headless replay
//   initialises SDL).
// Elsewhere nothing calls these.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\n"
         "leak:swrast_dri\n"
         "leak:libgallium\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libglapi\n"
         "leak:libdrm\n"
         "leak:libdbus-1\n";
}

// The sanitizer runtime of GCC 12 can crash in the leak check at exit, reading a stale entry of another thread's
// dynamic TLS (whether it does depends on how the program happens to be laid out); not looking into
// __tls_get_addr's blocks keeps the check sound for everything else.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
