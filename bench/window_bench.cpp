// Frame cost at 1280x720 offscreen: a level drawn through the scene renderer (meshes from the live camera,
// ropes, the interface), against a frame that only clears and swaps, in the same run.
// The level is the build list's first level when the shipped scenes have one, else one built here.
#include <benchmark/benchmark.h>

#include "clear_and_swap.h"

#include <epoxy/gl.h>

#include <filesystem>
#include <memory>

#include "runtime/assets/scene_file.h"
#include "runtime/camera/camera.h"
#include "runtime/loop/engine.h"
#include "runtime/render/gl_renderer.h"
#include "runtime/render/mesh_renderer.h"
#include "runtime/render/render_window.h"
#include "runtime/render/scene_renderer.h"
#include "runtime/rope/rope_solver.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect.h"

namespace {

rt::MeshRenderer* Piece(rt::Scene& s, const char* name, rt::Vec3 at, rt::Vec3 size, rt::Color colour,
                        rt::MeshKind kind = rt::MeshKind::Box, rt::SceneObject* parent = nullptr) {
  rt::SceneObject* o = s.CreateObject(name, parent);
  o->transform.SetLocalPosition(at);
  auto* m = o->AddComponent<rt::MeshRenderer>();
  m->mesh = kind;
  m->size = size;
  m->color = colour;
  return m;
}

// A course like the shipped ones: ground and water below, pads, glass, posts, a slingshot with ropes,
// a vehicle with three seated bots of eleven bones each, and a level label with a progress bar.
void BuildLevel(rt::Scene& s) {
  rt::SceneObject* cam = s.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform.SetPosition({0, 24, -16});
  cam->transform.SetRotation(rt::Euler(18, 0, 0));
  cam->AddComponent<rt::Camera>();
  Piece(s, "Ground", {0, -16.5f, 120}, {50, 1, 260}, {0.36f, 0.62f, 0.32f, 1});
  rt::MeshRenderer* water = Piece(s, "Water", {0, -19, 150}, {80, 1, 60}, {0.15f, 0.45f, 0.85f, 0.75f});
  water->water = true;
  Piece(s, "Landing", {0, -16, 220}, {14, 0.2f, 14}, {0.95f, 0.85f, 0.2f, 1});
  for (int i = 0; i < 12; ++i) {
    const float z = 20.0f + 14.0f * i;
    Piece(s, "Pad", {(i % 3 - 1) * 4.0f, 18, z}, {4, 0.3f, 6}, {1, 0.55f, 0.1f, 1});
    Piece(s, "Glass", {(i % 2) * 6.0f - 3, 22, z + 7}, {5, 4, 0.2f}, {0.7f, 0.9f, 1, 0.45f});
    Piece(s, "Post", {-9, 8, z}, {1, 20, 1}, {0.5f, 0.5f, 0.55f, 1}, rt::MeshKind::Cylinder);
    Piece(s, "Post", {9, 8, z}, {1, 20, 1}, {0.5f, 0.5f, 0.55f, 1}, rt::MeshKind::Cylinder);
  }
  Piece(s, "Left", {-4, 20, 0}, {0.6f, 6, 0.6f}, {0.4f, 0.25f, 0.1f, 1}, rt::MeshKind::Cylinder);
  Piece(s, "Right", {4, 20, 0}, {0.6f, 6, 0.6f}, {0.4f, 0.25f, 0.1f, 1}, rt::MeshKind::Cylinder);
  rt::MeshRenderer* vehicle = Piece(s, "Vehicle", {0, 20, -1}, {3, 1.2f, 4}, {0.9f, 0.15f, 0.1f, 1});
  for (int b = 0; b < 3; ++b) {
    rt::MeshRenderer* body = Piece(s, "Bot", {b - 1.0f, 1.2f, 0}, {0.5f, 0.8f, 0.35f}, {0.2f, 0.6f, 0.9f, 1},
                                   rt::MeshKind::Capsule, &vehicle->object());
    Piece(s, "Head", {0, 0.6f, 0}, {0.4f, 0.4f, 0.4f}, {1, 0.85f, 0.7f, 1}, rt::MeshKind::Sphere, &body->object());
    for (int limb = 0; limb < 9; ++limb)
      Piece(s, "Limb", {(limb % 3 - 1) * 0.3f, -0.3f * (limb / 3), 0}, {0.15f, 0.4f, 0.15f}, {0.2f, 0.6f, 0.9f, 1},
            rt::MeshKind::Capsule, &body->object());
  }
  auto* ropes = s.CreateObject("Ropes")->AddComponent<rt::RopeSolver>();
  ropes->ropeDescs.push_back({rt::Ref<rt::SceneObject>(s.Find("Left")), rt::Ref<rt::SceneObject>(s.Find("Vehicle")), 8, 0});
  ropes->ropeDescs.push_back({rt::Ref<rt::SceneObject>(s.Find("Right")), rt::Ref<rt::SceneObject>(s.Find("Vehicle")), 8, 0});

  rt::SceneObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<rt::Canvas>();
  rt::SceneObject* label = s.CreateObject("Level", canvas);
  auto* r = label->AddComponent<rt::UIRect>();
  r->anchor = r->pivot = {0.5f, 1};
  r->size = {600, 120};
  label->AddComponent<rt::Text>()->text = "LEVEL 12";
  rt::SceneObject* bar = s.CreateObject("Progress", canvas);
  auto* br = bar->AddComponent<rt::UIRect>();
  br->anchor = br->pivot = {0.5f, 0.9f};
  br->size = {700, 40};
  bar->AddComponent<rt::UIImage>()->SetFillAmount(0.6f);
}

struct Bench {
  rt::Engine engine;
  rt::RenderWindow window{[] {
    rt::WindowDesc d;
    d.width = 1280;
    d.height = 720;
    d.mode = rt::WindowMode::Offscreen;
    return d;
  }()};
  rt::GlRenderer renderer{window};
  rt::SceneRenderer scene{renderer, {1280, 720}};
  std::string level;

  Bench() {
    const std::filesystem::path list = std::filesystem::path(SLINGSHOT_SOURCE_DIR) / "assets" / "build_list.json";
    std::vector<rt::SceneEntry> entries;
    if (rt::LoadBuildList(list, entries).ok && entries.size() > 1) {
      level = entries[1].name;
      engine.SetBuildList(std::move(entries));
      if (!engine.LoadSceneNow(1)) level.clear();
    }
    if (level.empty()) {
      level = "built in code";
      BuildLevel(engine.UseEmptyScene("Bench level"));
    }
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);  // ropes settle, cameras arrive
  }
};

Bench& Shared() {
  static Bench* bench = new Bench();  // kept to exit: the driver dislikes being torn down early
  return *bench;
}

void BM_ClearAndSwap(benchmark::State& state) { bench::ClearAndSwap(state, Shared().window); }
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond);

void BM_DrawLevel(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) {
    b.scene.DrawFrame();
    b.renderer.Present();
    glFinish();
  }
  state.SetLabel(b.level + ", " + std::to_string(b.renderer.drawList().meshes.size()) + " meshes");
}
BENCHMARK(BM_DrawLevel)->Unit(benchmark::kMillisecond);

// The whole frame: game logic, late work and the draw.
void BM_LevelFrame(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) {
    b.engine.RunFrame(1.0f / 60.0f);
    b.renderer.Present();
    glFinish();
  }
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
