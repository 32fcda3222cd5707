#pragma once
// One offscreen GL window shared by the render tests; opening a context costs time.
// SDL's offscreen driver (EGL on Mesa's llvmpipe) needs no X server. Where EGL is missing, run the
// tests under xvfb-run: the offscreen window then falls back to a hidden X window.
#include <memory>

#include "runtime/render/gl_renderer.h"
#include "runtime/render/render_window.h"

namespace rt::test {

RenderWindow& SharedWindow();
GlRenderer& SharedRenderer();

// A small outdoor frame: camera above the ground looking down the +z axis.
FrameDesc OutdoorFrame(int width = 320, int height = 240);

}  // namespace rt::test
