/*
 * Builds a character with selectors in a test world and checks how choices move between the
 * selectors, the script, the scene and the key-value store. Each test calls Build, runs a frame so
 * that the components act, then usually presses a selector's operation by name and looks at the
 * parts shown, the body's material or the stored number. Stored choices have to be set before the
 * first frame, because that is where the script picks them up. Member pointers in the category
 * table let one loop cover every category.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customization/customize_categories.h"
#include "customization/customize_id.h"
#include "customization/customize_script.h"
#include "runtime/assets/registry.h"
#include "runtime/render/mesh_renderer.h"
#include "runtime/storage/key_value_store.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace game {
namespace {

using rt::KeyValueStore;
using rt::Ref;
using rt::SceneObject;

// Counts its object's switch-on and switch-off steps.
struct SwitchProbe : rt::Component {
  int enables = 0;
  int disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// The member order and the constructor and destructor bodies matter together. The folder exists
// before the store file is opened in it, and the store is closed before the members, the folder
// among them, are destroyed.
class CustomizeTest : public ::testing::Test {
 protected:
  CustomizeTest() { KeyValueStore::Open(folder / "store.sqlite"); }
  ~CustomizeTest() override { KeyValueStore::Close(); }

  // A character with `parts` parts in every object category, `materials` skins, and the ten selectors.
  void Build(int parts, int materials) {
    SceneObject* character = world.Object("Character");
    script = character->AddComponent<CustomizeScript>();
    SceneObject* body = character->CreateChild("Body");
    bodyRenderer = body->AddComponent<rt::MeshRenderer>();
    script->BodyObject = body;
    for (int m = 0; m < materials; ++m)
      script->SkinMaterials.push_back({"Skin" + std::to_string(m), {0.1f * static_cast<float>(m), 0, 0, 1}});
    for (const CustomizeCategory& category : CustomizeCategories()) {
      // A category with a null `parts` pointer has no part objects, yet it still gets a selector
      // below.
      if (category.parts)
        for (int p = 0; p < parts; ++p)
          (script->*category.parts).push_back(character->CreateChild(std::string(category.key) + "Part" + std::to_string(p)));
      SceneObject* ui = world.Object(std::string(category.key) + "UI");
      auto* id = ui->AddComponent<CustomizeID>();
      // Each selector object has just its own category's flag set, which ties the shared
      // CustomizeID component to one category.
      id->*category.flag = true;
      id->myreference = script;
      script->*category.selector = ui;
    }
  }

  const CustomizeCategory& Category(const std::string& key) {
    for (const CustomizeCategory& c : CustomizeCategories())
      if (key == c.key) return c;
    // An unknown key throws, so a mistyped category fails the test instead of yielding a reference
    // to nothing.
    throw std::runtime_error("no category " + key);
  }
  // Needs Build first, since both `script` and the selector object are made there.
  CustomizeID& Selector(const std::string& key) { return *(script->*Category(key).selector)->GetComponent<CustomizeID>(); }
  // Which parts of a category are shown.
  std::vector<bool> Shown(const std::string& key) {
    std::vector<bool> out;
    // Visibility is read through the hierarchy, so a part that is active itself but sits under an
    // inactive parent counts as not shown.
    for (const Ref<SceneObject>& part : script->*Category(key).parts) out.push_back(part->activeInHierarchy());
    return out;
  }
  // The selector's control, pressed by its operation's name, then a frame.
  void Press(const std::string& key, const char* operation) {
    // A failed assertion leaves only this helper: the frame is skipped, but the calling test goes
    // on to its own checks.
    ASSERT_TRUE(rt::Registry::Get().Call(Selector(key), operation));
    world.Frame();
  }

  testing_support::TempFolder folder;
  testing_support::TestWorld world;
  CustomizeScript* script = nullptr;
  rt::MeshRenderer* bodyRenderer = nullptr;
};

TEST_F(CustomizeTest, AFirstRunShowsPartZeroOfEveryCategoryAndKeepsTheBodysOwnMaterial) {
  Build(2, 3);
  // A colour unlike that of any skin Build makes, so a skin applied by mistake would show up in
  // the last check.
  bodyRenderer->color = {0.5f, 0.5f, 0.5f, 1};
  world.Frames(2);
  for (const CustomizeCategory& category : CustomizeCategories()) {
    if (category.parts) {
      EXPECT_EQ(Shown(category.key), (std::vector<bool>{true, false})) << category.key;
    }
    EXPECT_EQ(script->*category.chosen, 0) << category.key;
    EXPECT_TRUE(KeyValueStore::HasKey(category.key)) << category.key;
    // The default of -1 keeps a missing key from passing as a stored zero.
    EXPECT_EQ(KeyValueStore::GetInt(category.key, -1), 0) << category.key;
  }
  EXPECT_EQ(bodyRenderer->materialName, "");
  EXPECT_EQ(bodyRenderer->color, rt::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(CustomizeTest, StoredChoicesComeBackForEveryCategory) {
  for (const CustomizeCategory& category : CustomizeCategories()) KeyValueStore::SetInt(category.key, 1);
  Build(3, 3);
  world.Frames(2);
  for (const CustomizeCategory& category : CustomizeCategories()) {
    EXPECT_EQ(script->*category.chosen, 1) << category.key;
    if (category.parts) {
      EXPECT_EQ(Shown(category.key), (std::vector<bool>{false, true, false})) << category.key;
    }
  }
  // Skin choices are shifted by one against the list: choice 1 shows SkinMaterials[0], while
  // choice 1 of a part category shows part 1. Choice 0 is left to mean that no skin is applied.
  EXPECT_EQ(bodyRenderer->materialName, "Skin0");
}

TEST_F(CustomizeTest, NextThreeTimesOnTwoPartsStopsAtTwoWhichShowsNoneAndIsStored) {
  Build(2, 2);
  world.Frame();
  std::vector<int> ids;
  for (int press = 0; press < 3; ++press) {
    Press("HairID", "_Next");
    ids.push_back(Selector("HairID").ID);
  }
  // With two parts, 0 and 1 pick a part and 2, the part count, picks none. The presses give 1,
  // then 2, and the third stays at 2.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(Shown("HairID"), (std::vector<bool>{false, false}));
  EXPECT_EQ(Shown("HatID"), (std::vector<bool>{true, false})) << "other categories are untouched";
  EXPECT_EQ(KeyValueStore::GetInt("HairID"), 2);
  EXPECT_FALSE(KeyValueStore::HasUnsavedChanges()) << "a choice reaches the file at once";
}

TEST_F(CustomizeTest, PreviousAtZeroKeepsZero) {
  Build(2, 2);
  world.Frame();
  Press("ShoesID", "_Previous");
  EXPECT_EQ(Selector("ShoesID").ID, 0);
  EXPECT_EQ(Shown("ShoesID"), (std::vector<bool>{true, false}));
}

// The stored 2 shows Skin1, and the first step down to 1 shows Skin0. The second step reaches 0,
// which applies no material, so Skin0 stays on the body and its own look does not return.
TEST_F(CustomizeTest, SteppingSkinDownFromTwoShowsMaterialZeroAndKeepsItAtZero) {
  KeyValueStore::SetInt("SkinID", 2);
  Build(1, 3);
  world.Frame();
  EXPECT_EQ(bodyRenderer->materialName, "Skin1");
  Press("SkinID", "_Previous");
  EXPECT_EQ(bodyRenderer->materialName, "Skin0");
  Press("SkinID", "_Previous");
  EXPECT_EQ(Selector("SkinID").ID, 0);
  EXPECT_EQ(bodyRenderer->materialName, "Skin0");
  EXPECT_EQ(bodyRenderer->color, script->SkinMaterials[0].color);
}

TEST_F(CustomizeTest, SkinStepsUpToTheLastMaterialAndNoFurther) {
  Build(1, 2);
  world.Frame();
  for (int press = 0; press < 3; ++press) Press("SkinID", "_Next");
  EXPECT_EQ(Selector("SkinID").ID, 2);
  EXPECT_EQ(bodyRenderer->materialName, "Skin1");
}

// A stored 7 with three materials is held to the last one, Skin2. Parts differ: a choice past
// their list shows none.
TEST_F(CustomizeTest, AStoredSkinPastTheMaterialsShowsTheLastMaterial) {
  KeyValueStore::SetInt("SkinID", 7);
  Build(1, 3);
  world.Frame();
  EXPECT_EQ(bodyRenderer->materialName, "Skin2");
}

TEST_F(CustomizeTest, AStoredPartPastAShortenedListShowsNoneUntilSteppedBack) {
  KeyValueStore::SetInt("GlovesID", 5);
  Build(2, 1);
  world.Frame();
  EXPECT_EQ(Shown("GlovesID"), (std::vector<bool>{false, false}));
  Press("GlovesID", "_Next");
  // The stored 5 is already past the two parts, so Next neither raises it nor pulls it back into
  // range.
  EXPECT_EQ(Selector("GlovesID").ID, 5);
  // Four steps go 5, 4, 3, 2, 1. Only the last lands on an existing part, the second.
  for (int press = 0; press < 4; ++press) Press("GlovesID", "_Previous");
  EXPECT_EQ(Selector("GlovesID").ID, 1);
  EXPECT_EQ(Shown("GlovesID"), (std::vector<bool>{false, true}));
}

// Hats[1] is not chosen, as the choice starts at 0. The test pins down that each frame switches it
// on and then off, so components on unchosen parts get OnEnable and OnDisable every frame.
TEST_F(CustomizeTest, UnchosenPartsAreSwitchedOnAndOffAgainEveryFrame) {
  Build(2, 1);
  auto* probe = (script->Hats[1])->AddComponent<SwitchProbe>();
  world.Frame();
  // Clears what adding the probe and the first frame counted, leaving exactly the five frames
  // below.
  probe->enables = probe->disables = 0;
  world.Frames(5);
  EXPECT_EQ(probe->enables, 5);
  EXPECT_EQ(probe->disables, 5);
  EXPECT_FALSE(script->Hats[1]->activeSelf());
}

TEST_F(CustomizeTest, ThePartOfAHiddenParentIsSwitchedOnButStaysUnseen) {
  Build(2, 1);
  SceneObject* holder = script->object().CreateChild("Holder");
  script->Shirts[1]->transform.SetParent(&holder->transform);
  holder->SetActive(false);
  world.Frame();
  // Shirts[1] is unchosen like the hat above, yet its own active flag is still on after the frame;
  // only the hidden parent keeps it out of sight.
  EXPECT_TRUE(script->Shirts[1]->activeSelf());
  EXPECT_FALSE(script->Shirts[1]->activeInHierarchy());
}

TEST_F(CustomizeTest, KeyELoadsTheGameSceneNextFrameAfterThisFramesSteps) {
  world.engine().SetBuildList({{"Customize", [](rt::Scene&, std::string&) { return true; }},
                               {"GameSceneExample", [](rt::Scene&, std::string&) { return true; }}});
  ASSERT_TRUE(world.engine().LoadSceneNow(0));
  Build(2, 1);
  world.Frame();
  world.input().Key(world.nextFrameTime(), rt::KeyCode::E);
  // Sets the number directly, without an operation, so the part can change only if the key press
  // frame still carries out its usual steps.
  Selector("HatID").ID = 1;
  world.Frame();
  EXPECT_EQ(Shown("HatID"), (std::vector<bool>{false, true})) << "the frame of the key press still applies";
  // The key only requests the load in this frame; the active scene changes in the following one.
  EXPECT_EQ(world.engine().activeScene().name(), "Customize");
  world.Frame();
  EXPECT_EQ(world.engine().activeScene().name(), "GameSceneExample");
}

}  // namespace
}  // namespace game
