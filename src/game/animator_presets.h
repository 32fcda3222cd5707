#pragma once
// The animator controllers the scenes name: "BotRig" (a state per bot pose), "CameraFieldOfView" (the camera's
// field-of-view kicks) and "SettingsPanel" (the settings panel's slide).

namespace game {

// Adds the presets to the runtime's list; the bot's poses must be registered first.
void RegisterAnimatorPresets();

}  // namespace game
