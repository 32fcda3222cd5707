#pragma once
// The bot's poses, one clip per animator state of its rig ("Idle", "Sitting", "Running", ...), made in code.

namespace game {

// Adds every bot pose to the runtime's pose library; again replaces them with equal ones.
void RegisterBotPoses();

}  // namespace game
