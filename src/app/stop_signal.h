#pragma once
// SIGINT and SIGTERM ask the run to stop: every driver looks at the request once a frame, ends the run the
// way a closed window does (the store flushed, files closed) and the process exits 128 + the signal's number.

namespace app {

// Installs the handlers; call before the window system starts, so it leaves them in place.
void InstallStopSignals();
// The signal that asked to stop, or 0.
int StopSignal();
bool StopRequested();
// The exit status for a run the signal stopped (128 + its number), or `status` when none did.
int ExitStatusAfterStop(int status);

}  // namespace app
