/*
 * Builds a boot scene and level scenes in code and plays them through the real engine, store and
 * analytics client. SetUp only opens the store; a test then calls Boot, which registers the scenes
 * and loads the first. From there Press drives buttons that find their listeners by component and
 * operation name. The store observer and its log outlive a Restart, while the world is replaced.
 * Teardown runs from the user to the used: world, observer, store.
 */
#include "flow/flow_fixture.h"

#include "flow/game_analytics_events_handler.h"
#include "flow/game_manager.h"
#include "flow/in_game_manager.h"
#include "flow/init.h"
#include "flow/level_manager.h"
#include "flow/lose_view.h"
#include "flow/main_menu_view.h"
#include "flow/tutorial_view.h"
#include "flow/ui_manager.h"
#include "flow/win_view.h"
#include "runtime/services/analytics_client.h"
#include "runtime/storage/data_folder.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_rect.h"

namespace testing_support {

using namespace game;

namespace {

using rt::Ref;
using rt::SceneObject;

bool BootScene(rt::Scene& scene, std::string&) {
  scene.CreateObject("Boot")->AddComponent<init>();
  return true;
}

// The listener is found by the two strings, so they must match the component and operation names
// exactly; the compiler does not check them. The target may be another object than the button's
// own.
rt::Button* AddButton(SceneObject* o, SceneObject* target, const char* component, const char* operation) {
  o->AddComponent<rt::UIRect>();
  auto* b = o->AddComponent<rt::Button>();
  b->onClick.push_back({Ref<SceneObject>(target), component, operation});
  return b;
}

// A level scene as the designers lay it out; object order is enable order, so it is subscription order.
bool LevelScene(rt::Scene& scene, std::string&) {
  SceneObject* tutorialView = scene.CreateObject("TutorialView");
  auto* view = tutorialView->AddComponent<TutorialView>();
  SceneObject* overlay = scene.CreateObject("StartOverlay", tutorialView);
  // The raised order puts the start overlay above the other canvases, which keep their default
  // order.
  overlay->AddComponent<rt::Canvas>()->sortingOrder = 10;
  SceneObject* tap = scene.CreateObject("TapToStart", overlay);
  AddButton(tap, tutorialView, "TutorialView", "StartGame");
  tap->GetComponent<rt::UIRect>()->SetStretch(true);
  view->tutorial = overlay;

  auto* ui = scene.CreateObject("UI")->AddComponent<UIManager>();
  scene.CreateObject("Analytics")->AddComponent<GameAnalyticsEventsHandler>();
  auto* levelManager = scene.CreateObject("LevelManager")->AddComponent<LevelManager>();
  scene.CreateObject("GameManager")->AddComponent<GameManager>();

  SceneObject* inGame = scene.CreateObject("InGameCanvas");
  inGame->AddComponent<rt::Canvas>();
  SceneObject* label = scene.CreateObject("LevelLabel", inGame);
  label->AddComponent<rt::UIRect>();
  // Label() reads this text through the path InGameCanvas/LevelLabel, so both object names have to
  // stay as they are.
  levelManager->levelCountText = label->AddComponent<rt::Text>();
  SceneObject* relays = scene.CreateObject("InGame");
  relays->AddComponent<InGameManager>();
  // NextButton and RestartButton each occur under two canvases, so a test has to press them by
  // full path, such as InGameCanvas/NextButton or WinCanvas/NextButton.
  AddButton(scene.CreateObject("NextButton", inGame), relays, "InGameManager", "LoadNextLevel");
  AddButton(scene.CreateObject("RestartButton", inGame), relays, "InGameManager", "RestartLevel");

  SceneObject* win = scene.CreateObject("WinCanvas");
  win->AddComponent<rt::Canvas>();
  win->AddComponent<WinView>();
  AddButton(scene.CreateObject("NextButton", win), win, "WinView", "LoadNextLevel");
  win->SetActive(false);
  SceneObject* lose = scene.CreateObject("LoseCanvas");
  lose->AddComponent<rt::Canvas>();
  lose->AddComponent<LoseView>();
  AddButton(scene.CreateObject("RestartButton", lose), lose, "LoseView", "RestartLevel");
  lose->SetActive(false);
  SceneObject* menu = scene.CreateObject("MainMenuCanvas");
  menu->AddComponent<rt::Canvas>();
  menu->AddComponent<MainMenuView>();
  menu->SetActive(false);

  // The manager was created early to keep its place in the subscription order, but its canvases
  // exist only now, so the fields are filled last.
  ui->levelStartCanvas = overlay;
  ui->inGameCanvas = inGame;
  ui->levelClearCanvas = win;
  ui->levelFailCanvas = lose;
  ui->mainMenuCanvas = menu;
  return true;
}

// Gives each store event one line that tests can compare as text. Only integers carry their value;
// a float write shows just its key. A failed save reads differently, so it cannot pass for a good
// one.
std::string Describe(const rt::StoreEvent& e) {
  using K = rt::StoreEvent::Kind;
  switch (e.kind) {
    case K::SetInt: return "SetInt " + e.key + " " + std::to_string(e.intValue);
    case K::SetFloat: return "SetFloat " + e.key;
    case K::DeleteKey: return "DeleteKey " + e.key;
    case K::DeleteAll: return "DeleteAll";
    case K::Save: return e.saved ? "Save" : "Save failed";
  }
  return "?";
}

}  // namespace

// Does not boot, so a test can put values into the store first. If the store fails to open, the
// fatal assertion keeps the test body from running.
void FlowFixture::SetUp() {
  rt::DataFolder::Set(folder / "data");
  ASSERT_TRUE(rt::KeyValueStore::Open(folder / "store.sqlite"));
}

void FlowFixture::TearDown() {
  // The world goes first, so whatever its shutdown still writes finds the store open. The observer
  // holds a pointer to this fixture and must be removed before the fixture dies; a negative id
  // means Boot never added one.
  world.reset();
  if (storeObserver >= 0) rt::KeyValueStore::RemoveObserver(storeObserver);
  rt::KeyValueStore::Close();
  rt::DataFolder::Set({});
}

void FlowFixture::Boot(int sceneCount) {
  // Added once only: Restart comes through here again, and a second observer would log every event
  // twice.
  if (storeObserver < 0)
    storeObserver = rt::KeyValueStore::AddObserver([this](const rt::StoreEvent& e) { storeLog.push_back(Describe(e)); });
  // Drops what an earlier run wrote, including writes made while its world was shut down, so the
  // log starts with this boot.
  storeLog.clear();
  world = std::make_unique<testing_support::TestWorld>();
  rt::AnalyticsClient::SetOutboxPath(folder / "outbox.jsonl");
  std::vector<rt::SceneEntry> list{{"Boot", BootScene}};
  // The count includes the boot scene: 6 gives Level1 to Level5, and each level's number is its
  // build index.
  for (int i = 1; i < sceneCount; ++i) list.push_back({"Level" + std::to_string(i), LevelScene});
  world->engine().SetBuildList(std::move(list));
  ASSERT_TRUE(world->engine().LoadSceneNow(0));
  world->Frame();
}

void FlowFixture::Restart(int sceneCount) {
  // Released before the store closes, and before Boot makes the next world, so two worlds never
  // exist side by side.
  world.reset();
  // Closing and reopening the file makes the next boot read what was really stored, not values
  // left in memory.
  ASSERT_TRUE(rt::KeyValueStore::Close());
  ASSERT_TRUE(rt::KeyValueStore::Open(folder / "store.sqlite"));
  Boot(sceneCount);
}

std::string FlowFixture::Label() {
  auto* label = Find("InGameCanvas/LevelLabel");
  return label ? label->GetComponent<rt::Text>()->text : "<no label>";
}

void FlowFixture::Press(const std::string& path) {
  // Stamped with the time of the next frame, so the first Frame delivers the press. A load
  // requested by the listener happens in the second; with only one, scene() would still be the old
  // scene.
  world->input().Button(world->nextFrameTime(), path);
  world->Frame();
  world->Frame();
}

std::vector<std::string> FlowFixture::Analytics() const {
  std::vector<std::string> out;
  // Reads the client's events in memory, in their recorded order, not the outbox file.
  for (const auto& e : rt::AnalyticsClient::events())
    out.push_back((e.kind == rt::AnalyticsEvent::Kind::Design ? std::string("design")
                                                              : rt::ProgressionStatusName(e.status)) +
                  " " + e.name);
  return out;
}

}  // namespace testing_support
