#pragma once
// The tests' one way to the engine-only members of the runtime's classes, declared here so that those classes
// can name it a friend. It is defined with the tests (tests/support/engine_door.h); the program never uses it.

namespace testing_support {
struct EngineDoor;
}  // namespace testing_support
