// Frame cost at 1280x720 offscreen: a full scene of ~300 primitives with UI, against an empty frame.
#include <benchmark/benchmark.h>

#include "clear_and_swap.h"

#include <epoxy/gl.h>

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/render/gl_renderer.h"
#include "runtime/render/render_window.h"

namespace {

// The window is declared before the renderer because members are built in that order and the
// renderer's initialiser uses the window.
struct Bench {
  rt::RenderWindow window{[] {
    rt::WindowDesc d;
    d.width = 1280;
    d.height = 720;
    d.mode = rt::WindowMode::Offscreen;
    return d;
  }()};
  rt::GlRenderer renderer{window};
};

// Built on the first call and shared by the benchmarks here, which call it before their timed
// loops so that set-up is not measured.
Bench& Shared() {
  static Bench* bench = new Bench();  // kept to exit: the driver dislikes being torn down early
  return *bench;
}

rt::FrameDesc Frame() {
  rt::FrameDesc f;
  f.size = {1280, 720};
  f.camera.position = {0, 6, -14};
  f.camera.rotation = glm::angleAxis(glm::radians(18.0f), glm::vec3(1, 0, 0));
  return f;
}

// The scale applies first and the move second, so p is in world units whatever s is.
glm::mat4 At(glm::vec3 p, glm::vec3 s) {
  return glm::scale(glm::translate(glm::mat4(1.0f), p), s);
}

void DrawScene(rt::Renderer& r, float time) {
  r.DrawMesh(rt::Primitive::Plane, At({0, 0, 60}, {12, 1, 14}), {0.45f, 0.72f, 0.38f, 1});
  r.DrawWater(At({0, -0.4f, 150}, {30, 1, 6}), {0.15f, 0.45f, 0.85f, 0.7f});
  const rt::Primitive shapes[] = {rt::Primitive::Box, rt::Primitive::Sphere,
                                  rt::Primitive::Capsule, rt::Primitive::Cylinder};
  // Fills a grid 16 wide: x runs from -22.5 to 22.5 in steps of 3, and z grows by 6 per row. The
  // 296 shapes make 18 full rows and one of 8, the last at z = 108.
  for (int i = 0; i < 296; ++i) {
    const float x = static_cast<float>(i % 16) * 3.0f - 22.5f;
    const float z = static_cast<float>(i / 16) * 6.0f;
    // The sines are mapped into 0 to 1. Every tenth shape, 30 in all, is half transparent, so
    // blending is part of the load.
    const glm::vec4 colour(0.5f + 0.5f * std::sin(i * 0.7f), 0.5f + 0.5f * std::sin(i * 1.3f),
                           0.5f + 0.5f * std::sin(i * 2.1f), i % 10 == 0 ? 0.5f : 1.0f);
    r.DrawMesh(shapes[i % 4], At({x, 0.5f, z}, glm::vec3(0.9f)), colour);
  }
  r.DrawLine({{-1, 1, 0}, {0, 0.8f, -1}, {1, 1, 0}}, 0.05f, {0.1f, 0.1f, 0.1f, 1});
  r.DrawRect({{20, 660}, {400, 40}, 12}, {0, 0, 0, 0.4f});
  // The fill swings between 0.1 and 0.9 with time, so the bar changes from frame to frame.
  r.DrawImageFill({{30, 670}, {380, 20}, 10}, {1, 0.8f, 0.2f, 1}, 0.5f + 0.4f * std::sin(time));
  r.DrawText("LEVEL 12", {640, 650}, 48, {1, 1, 1, 1}, rt::TextAlign::Centre, rt::FontStyle::Bold);
  r.DrawText("Coins 1 250", {1260, 670}, 28, {1, 0.9f, 0.3f, 1}, rt::TextAlign::Right);
  r.DrawText("Drag down to pull, let go to launch", {640, 40}, 24, {1, 1, 1, 1},
             rt::TextAlign::Centre);
}

void BM_ClearAndSwap(benchmark::State& state) { bench::ClearAndSwap(state, Shared().window); }
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) {
    b.renderer.BeginFrame(Frame());
    b.renderer.EndFrame();
    b.renderer.Present();
    // Waits for GL to finish the frame's work, so its cost falls inside this iteration.
    glFinish();
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_Scene300WithUi(benchmark::State& state) {
  Bench& b = Shared();
  float time = 0.0f;
  for (auto _ : state) {
    rt::FrameDesc f = Frame();
    // Advances by a fixed sixtieth of a second per iteration, so the animation does not depend on
    // how fast frames are drawn.
    f.time = time += 1.0f / 60.0f;
    b.renderer.BeginFrame(f);
    DrawScene(b.renderer, time);
    b.renderer.EndFrame();
    b.renderer.Present();
    glFinish();
  }
}
BENCHMARK(BM_Scene300WithUi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
