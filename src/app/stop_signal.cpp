#include "app/stop_signal.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

void AskToStop(int signal) {
  // A second signal while the run winds down ends the process at once, as the default action would.
  if (stopSignal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  stopSignal = signal;
}

}  // namespace

void InstallStopSignals() {
  std::signal(SIGINT, AskToStop);
  std::signal(SIGTERM, AskToStop);
}

int StopSignal() { return stopSignal; }

bool StopRequested() { return stopSignal != 0; }

int ExitStatusAfterStop(int status) { return stopSignal != 0 ? 128 + stopSignal : status; }

}  // namespace app
