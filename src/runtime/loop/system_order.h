#pragma once
// Every system the engine steps, ranked in one table: within each phase of Engine::RunFrame the lower rank runs
// first, and systems of one rank run in the order they registered (Engine::AddSystem).
namespace rt {

enum class SystemOrder : int {
  Physics = -7001,           // fixed step: the world steps right after the fixed-step callbacks
  BeforeCameraBrain = -101,  // late work: what moves cameras before the brain shows one (the game's clearance)
  CameraBrain = -100,        // late work: cameras settle before ropes and the interface read them
  Default = 0,               // the tween runner, the review client, the audio output, screenshots
  Interface = 100,           // late work: layout and pointer after the cameras, so the interface is drawn last
  Recorder = 500,            // tools that watch the frame (the flight recorder), after the physics step
  Renderer = 1000,           // render: after every other system's render work
};

}  // namespace rt
