/*
 * Only registers the component type, with no fields or operations.
 */
#include "flow/main_menu_view.h"

#include "runtime/assets/registry.h"

namespace game {

RT_REGISTER_COMPONENT(MainMenuView) {}

}  // namespace game
