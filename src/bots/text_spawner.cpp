/*
 * Copies a text template on request, with a cooldown that Update counts and SpawnText restarts.
 */
#include "bots/text_spawner.h"

#include "runtime/assets/instantiate.h"
#include "runtime/assets/registry.h"
#include "runtime/loop/time.h"

namespace game {

RT_REGISTER_COMPONENT(TextSpawner) {
  type.Field("textPrefab", &TextSpawner::textPrefab)
      .Field("elapsedTime", &TextSpawner::elapsedTime)
      .Operation("SpawnText", &TextSpawner::SpawnText);
}

void TextSpawner::Awake() { instance = this; }

void TextSpawner::Update() {
  elapsedTime += rt::Time::deltaTime();
  // Both fields start unset, so requests in the first half second are dropped too.
  if (elapsedTime >= 0.5f) enableSpawning = true;
}

void TextSpawner::SpawnText() {
  if (!enableSpawning) return;
  rt::SceneObject* prefab = textPrefab.get();
  if (!prefab) return;
  // Reset only after the prefab check, so a missing template does not use up the cooldown.
  elapsedTime = 0;
  enableSpawning = false;
  rt::SceneObject* text = rt::Instantiate(*prefab, prefab->transform.position(), prefab->transform.rotation());
  text->transform.SetParent(transform().parent(), true);
  rt::Vec3 local = text->transform.localPosition();
  // Zeroes x against the new parent and keeps the template's height and depth.
  text->transform.SetLocalPosition({0, local.y, local.z});
  // The template waits hidden in the scene; its copies are shown.
  text->SetActive(true);
}

}  // namespace game
