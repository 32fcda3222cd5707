#pragma once
// Puts away whatever tutorial is showing: the start tutorial and the swerve tutorial, each only if the scene has it.

namespace game {

void HideTutorials();

}  // namespace game
