#pragma once
// One offscreen GL window shared by the render tests; opening a context costs time.
// SDL's offscreen driver (EGL on Mesa's llvmpipe) needs no X server. Where EGL is missing, run the
// tests under xvfb-run: the offscreen window then falls back to a hidden X window.
#include <memory>

#include "runtime/render/gl_renderer.h"
#include "runtime/render/render_window.h"

namespace testing_support {

rt::RenderWindow& SharedWindow();
rt::GlRenderer& SharedRenderer();

// A small outdoor frame: camera above the ground looking down the +z axis.
rt::FrameDesc OutdoorFrame(int width = 320, int height = 240);

}  // namespace testing_support
