#pragma once
// One offscreen GL window shared by the render tests; opening a context costs time.
// SDL's offscreen driver (EGL on Mesa's llvmpipe) needs no X server. Where EGL is missing, run the
// tests under xvfb-run: the offscreen window then falls back to a hidden X window.
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/render/gl_renderer.h"
#include "runtime/render/render_window.h"

namespace testing_support {

rt::RenderWindow& SharedWindow();
rt::GlRenderer& SharedRenderer();

// A small outdoor frame: camera above the ground looking down the +z axis.
rt::FrameDesc OutdoorFrame(int width = 320, int height = 240);

// The colours and placing the outdoor scenes of the render tests share.
inline const glm::vec4 kGrass{0.42f, 0.70f, 0.36f, 1.0f};
inline const glm::vec4 kRed{0.90f, 0.12f, 0.10f, 1.0f};
inline glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

}  // namespace testing_support
