#pragma once
// Spawns the praise text on the interface, at most one every half second; requests in between are dropped.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class TextSpawner : public rt::Component {
 public:
  static inline rt::Ref<TextSpawner> instance;

  rt::Ref<rt::SceneObject> textPrefab;  // the praise text template, carrying an AwesomeText
  float elapsedTime = 0;                // scaled seconds since the last spawn

  void Awake() override;
  void Update() override;
  void SpawnText();

  bool spawningEnabled() const { return enableSpawning; }

 private:
  bool enableSpawning = false;
};

}  // namespace game
