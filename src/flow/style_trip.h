#pragma once
// The way to the style screen and back. STYLE on a level's start screen remembers that level; the style
// screen's PLAY goes back to it, so a player who dressed their bot first still plays their own next level.
// Reached any other way (after the last level of the loop), PLAY goes on to the scene after the style screen.
#include <string>

#include "runtime/scene/component.h"

namespace game {

class StyleTrip : public rt::Component {
 public:
  std::string styleScene = "Customization";  // the scene STYLE opens

  // STYLE: remembers the level being played, then opens the style screen.
  void Leave();
  // PLAY on the style screen.
  void Return();

  // The level STYLE was pressed on, or -1; kept across scene loads, forgotten by Return.
  static int rememberedLevel();
  static void Forget();
};

}  // namespace game
