#include "bots/bots_manager.h"

#include "runtime/assets/registry.h"

void BotsManager::Awake() { instance = this; }

RT_REGISTER_COMPONENT(BotsManager) {
  type.Field("botsRigidbody", &BotsManager::botsRigidbody).Field("haveBotsRleased", &BotsManager::haveBotsRleased);
}
