#pragma once
// The floor a drawn frame is measured against: a frame that only clears and swaps.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "runtime/render/render_window.h"

namespace bench {

inline void ClearAndSwapOnce(rt::RenderWindow& window) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window.size().x, window.size().y);
  glClearColor(0.5f, 0.7f, 0.9f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  window.Swap();
  glFinish();
}

inline void ClearAndSwap(benchmark::State& state, rt::RenderWindow& window) {
  for (auto _ : state) ClearAndSwapOnce(window);
}

}  // namespace bench
