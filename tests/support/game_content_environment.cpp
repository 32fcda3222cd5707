// Every test runs with the game's content registered, as the game registers it at start: the bot's poses and
// the sound set.
#include <gtest/gtest.h>

#include "game/game_content.h"

namespace {

class GameContentEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { game::RegisterGameContent(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GameContentEnvironment);

}  // namespace
