#pragma once

// Puts away whatever tutorial is showing: the start tutorial and the swerve tutorial, each only if the scene has it.
void HideTutorials();
