#pragma once
// Every system the engine steps, ranked in one table: within each phase of Engine::RunFrame the lower rank runs
// first, and systems of one rank run in the order they registered. The engine's own systems (marked "engine")
// are there from the engine's start to its end, registered by the engine in the order of kEngineSystems
// (engine_systems.h); the others register themselves through Engine::AddSystem.
//
// In frame order:
//   fixed step   Physics, Recorder
//   tweens       Tweens
//   late work    BeforeCameraBrain, CameraBrain, Interface
//   render       Renderer
//   end of frame Default (the review client, the audio output, screenshots)
namespace rt {

enum class SystemOrder : int {
  Physics = -7001,           // engine: the world steps right after the fixed-step callbacks
  BeforeCameraBrain = -101,  // game: what moves cameras before the brain shows one (the camera clearance)
  CameraBrain = -100,        // engine: cameras settle before ropes and the interface read them
  Default = 0,               // app: the review client, the audio output, screenshots
  Tweens = 0,                // engine: the live tweens, alone in their phase
  Interface = 100,           // engine: layout and pointer after the cameras, so the interface is drawn last
  Recorder = 500,            // app: tools that watch the frame (the flight recorder), after the physics step
  Renderer = 1000,           // app: after every other system's render work
};

}  // namespace rt
