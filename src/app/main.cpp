// The slingshot executable: parses the command line and hands over to the chosen command.
#include <cstdio>

#include "app/commands.h"
#include "app/options.h"
#include "app/save_loop.h"
#include "app/survey.h"

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "slingshot: %s\n\n%s", parsed.error.c_str(), app::UsageText());
    return 2;
  }
  const app::Options& options = *parsed.options;
  switch (options.command) {
    case app::Command::Help: std::fputs(app::UsageText(), stdout); return 0;
    case app::Command::Version: std::printf("slingshot %s\n", SLINGSHOT_VERSION); return 0;
    case app::Command::Validate: return app::RunValidate(options, argv[0]);
    case app::Command::Survey: return app::RunSurvey(options, argv[0]);
    case app::Command::Replay: return app::RunReplay(options, argv[0]);
    case app::Command::Play: return app::RunPlay(options, argv[0]);
    case app::Command::SaveLoop: return app::RunSaveLoop(options);
  }
  return 2;
}
