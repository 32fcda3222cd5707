// The slingshot page's entry: with no arguments the game plays in the canvas; arguments given by the
// page (a replay, say) run as the native command line does, with the page's folders as defaults.
#include <cstdio>

#include "app/commands.h"
#include "app/options.h"
#include "app/web_driver.h"

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "slingshot: %s\n", parsed.error.c_str());
    return 2;
  }
  app::Options options = *parsed.options;
  // The page's script packs the assets at /assets and mounts the browser's storage at /data, where the game
  // keeps the player's progress; a replay keeps to a scratch folder of its own unless it is given one.
  if (options.assetsDir.empty()) options.assetsDir = "/assets";
  if (options.dataDir.empty() && options.command != app::Command::Replay) options.dataDir = "/data";
  switch (options.command) {
    case app::Command::Replay: return app::RunReplay(options, argv[0]);
    case app::Command::Validate: return app::RunValidate(options, argv[0]);
    default: return app::PlayInPage(options, argv[0]);
  }
}
