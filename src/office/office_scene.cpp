/*
 * One second after Start the workers play their surprise and the sound cue goes off; at three
 * seconds the bots flagged as having sat on the vehicle are gathered. Each of them with a handler
 * draws the next chair and is passed on to that HandleOfficeTimeSituation, which does the moving
 * and sitting. Chairs go out in playerBots order through one counter that is not reset, so a
 * second gathering continues where the first stopped.
 */
#include "office/office_scene.h"

#include "feedback/audio_manager.h"
#include "game/manager_lookup.h"
#include "office/handle_office_time_situation.h"
#include "runtime/core/log.h"
#include "runtime/core/random.h"

namespace game {

GAME_REACHES_MANAGERS(OfficeScene, AudioManager);

void OfficeScene::Describe(rt::TypeBuilder<OfficeScene>& type) {
  type.Field("officeBotAnimators", &OfficeScene::officeBotAnimators)
      .Field("playerBots", &OfficeScene::playerBots)
      .Field("targetChairs", &OfficeScene::targetChairs)
      .Operation("SupriseEveryOneInOffice", &OfficeScene::SupriseEveryOneInOffice)
      .Operation("PlaySFX", &OfficeScene::PlaySFX)
      .Operation("MakeCharactersSitOnChairs", &OfficeScene::MakeCharactersSitOnChairs);
}

RT_REGISTER_COMPONENT(OfficeScene) { OfficeScene::Describe(type); }

void OfficeScene::Awake() { instance = this; }

void OfficeScene::Start() {
  Invoke(&OfficeScene::SupriseEveryOneInOffice, kSurpriseDelay);
  Invoke(&OfficeScene::PlaySFX, kSurpriseDelay);
  Invoke(&OfficeScene::MakeCharactersSitOnChairs, kGatherDelay);
}

void OfficeScene::SupriseEveryOneInOffice() {
  for (auto& ref : officeBotAnimators) {
    rt::Animator* worker = ref.get();
    if (!worker) continue;
    worker->SetFloat("offset", rt::Random::Range(0.f, 1.f));
    worker->Play("Surprise");
  }
}

void OfficeScene::PlaySFX() {
  if (auto* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::surprise);
}

void OfficeScene::MakeCharactersSitOnChairs() {
  int withoutChair = 0;
  for (auto& ref : playerBots) {
    Bot* bot = ref.get();
    if (!bot || !bot->wasSittingOnVehicle) continue;
    auto* handler = bot->object().GetComponent<HandleOfficeTimeSituation>();
    if (!handler) {
      rt::Log::Error("Bot '" + bot->object().Path() + "' came to the office without a HandleOfficeTimeSituation",
                     &bot->object());
      continue;
    }
    // Drawn only after the handler check, so a bot that is skipped uses up no chair.
    rt::SceneObject* chair = CheckAvailableChairs();
    if (!chair) ++withoutChair;
    // A null chair is passed on too, since the handler still has to gather the bot.
    handler->RunTowardsChairs(chair);
  }
  if (withoutChair > 0)
    rt::Log::Warning("OfficeScene on '" + object().Path() + "' has " + std::to_string(targetChairs.size()) +
                         " chairs; " + std::to_string(withoutChair) +
                         " more bots came off the vehicle and stay where they lie",
                     &object());
}

rt::SceneObject* OfficeScene::CheckAvailableChairs() {
  // With 3 chairs the calls see 0, 1 and 2, then 3 and above give nullptr.
  const int index = chairIndex++;
  if (index < 0 || index >= static_cast<int>(targetChairs.size())) return nullptr;
  return targetChairs[index].get();
}

}  // namespace game
