#pragma once
// The main menu's marker component; the menu's controls are scene data.
#include "runtime/scene/component.h"

namespace game {

class MainMenuView : public rt::Component {};

}  // namespace game
