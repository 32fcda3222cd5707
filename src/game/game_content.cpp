#include "game/game_content.h"

#include "bots/bot_poses.h"
#include "feedback/sound_set.h"
#include "game/animator_presets.h"

namespace game {

void RegisterGameContent() {
  static const bool registered = [] {
    RegisterBotPoses();
    RegisterAnimatorPresets();  // the bot rig has a state per pose
    // The sound set is made here once, so no level load pays for it.
    SoundSet::Shared().Register();
    return true;
  }();
  (void)registered;
}

}  // namespace game
