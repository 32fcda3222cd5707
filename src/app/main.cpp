// The slingshot executable: parses the command line and hands over to the chosen command.
#include <cstdio>

#include "app/commands.h"
#include "app/options.h"
#include "app/save_loop.h"
#include "app/survey.h"
#include "app/stop_signal.h"
#include "runtime/core/log.h"

namespace {

int RunCommand(const app::Options& options, const char* executable) {
  switch (options.command) {
    case app::Command::Help: std::fputs(app::UsageText(), stdout); return 0;
    case app::Command::Version: std::printf("slingshot %s\n", SLINGSHOT_VERSION); return 0;
    case app::Command::Validate: return app::RunValidate(options, executable);
    case app::Command::Survey: return app::RunSurvey(options, executable);
    case app::Command::Replay: return app::RunReplay(options, executable);
    case app::Command::Play: return app::RunPlay(options, executable);
    case app::Command::SaveLoop: return app::RunSaveLoop(options);
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "slingshot: %s\n\n%s", parsed.error.c_str(), app::UsageText());
    return 2;
  }
  const app::Options& options = *parsed.options;
  // Before anything starts SDL, which would otherwise take the two signals for a quit event nobody reads.
  app::InstallStopSignals();
  rt::Log::SetStderrLevel(options.verbose ? rt::LogLevel::Info : rt::LogLevel::Warning);
  return app::ExitStatusAfterStop(RunCommand(options, argv[0]));
}
