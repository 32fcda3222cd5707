#pragma once
// The engine's own systems. Each lives in its module's part of the engine's state, so it is made with the
// engine and goes with it, and does nothing while it has nothing to step (no bodies, no tweens, no brain
// switched on, no interface). The engine registers them when it is made, in this order, which is their
// order in SystemOrder.
namespace rt {

class EngineState;
class EngineSystem;

EngineSystem& PhysicsSystem(EngineState& state);      // the physics world's fixed step
EngineSystem& CameraBrainSystem(EngineState& state);  // every camera brain switched on, in the order they were
EngineSystem& TweenSystem(EngineState& state);        // the live tweens and their completions
EngineSystem& InterfaceSystem(EngineState& state);    // interface layout, pointer and scripted button presses

using SystemOfState = EngineSystem& (*)(EngineState& state);
inline constexpr SystemOfState kEngineSystems[] = {&PhysicsSystem, &CameraBrainSystem, &TweenSystem,
                                                   &InterfaceSystem};

}  // namespace rt
