/*
 * Publishes the component as the shared instance and offers scenes a review request that does
 * nothing.
 */
#include "persistence/ios_review_manager.h"

#include "runtime/assets/registry.h"

namespace game {

void IOSReviewManager::Awake() { instance = this; }

void IOSReviewManager::RequestReviewOnIOS() {}

RT_REGISTER_COMPONENT(IOSReviewManager) { type.Operation("RequestReviewOnIOS", &IOSReviewManager::RequestReviewOnIOS); }

}  // namespace game
