#pragma once
// The game's content the runtime plays but does not own: the bot's poses, the animator presets and the sound
// set. Registered once at start, before any scene loads.

namespace game {

// Safe to call again: later calls do nothing.
void RegisterGameContent();

}  // namespace game
