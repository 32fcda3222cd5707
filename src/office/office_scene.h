#pragma once
// The office finale: the workers are surprised, a cue plays, and the bots that rode the vehicle are
// gathered up and handed the office chairs in turn.
#include <vector>

#include "bots/bot.h"
#include "runtime/animation/animator.h"
#include "runtime/assets/registry.h"
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class OfficeScene : public rt::Component {
 public:
  static inline rt::Ref<OfficeScene> instance;

  std::vector<rt::Ref<rt::Animator>> officeBotAnimators;  // the office workers
  std::vector<rt::Ref<Bot>> playerBots;                   // in the order chairs are handed out
  std::vector<rt::Ref<rt::SceneObject>> targetChairs;     // each chair is the seat a bot sits on

  static constexpr float kSurpriseDelay = 1;
  static constexpr float kGatherDelay = 3;

  void Awake() override;
  void Start() override;

  void SupriseEveryOneInOffice();
  void PlaySFX();
  void MakeCharactersSitOnChairs();
  // The next chair, or nullptr once every chair is taken.
  rt::SceneObject* CheckAvailableChairs();

  int chairsHandedOut() const { return chairIndex; }

  static void Describe(rt::TypeBuilder<OfficeScene>& type);

 private:
  int chairIndex = 0;  // only grows
};

}  // namespace game
