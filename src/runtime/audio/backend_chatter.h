#pragma once
// OpenAL Soft and the ALSA library it loads write their own lines straight to the console (a missing sound
// card, a device that cannot be opened). These lines go to the runtime log instead, at info level, so the
// console shows them only when asked for and the game's own log keeps them.

namespace rt {

// Call before the first OpenAL call. Leaves an ALSOFT_LOGLEVEL the user set alone.
void RouteAudioBackendChatterToLog();

}  // namespace rt
