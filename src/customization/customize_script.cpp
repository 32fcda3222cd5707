/*
 * Dresses the character each frame from the numbers its selectors hold. Update first copies those
 * numbers into the character's fields through the category table, then the Change methods apply
 * them: parts by switching scene objects on and off, the skin by setting a material on the body.
 * As everything is applied anew each frame, a changed number needs no notification. The selectors
 * read the copied numbers back when they decide whether they may step.
 */
#include "customization/customize_script.h"

#include <algorithm>
#include <cstddef>

#include "customization/customize_categories.h"
#include "customization/customize_id.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/input/input.h"
#include "runtime/loop/engine.h"
#include "runtime/render/material_codec.h"

namespace game {

namespace {

// Shows exactly part `chosen`; a number past the end shows none. Every part is switched on and
// then the others off, so their enable and disable steps run each frame.
void ShowOnly(const std::vector<rt::Ref<rt::SceneObject>>& parts, int chosen) {
  for (const auto& part : parts)
    if (part && !part->activeInHierarchy()) part->SetActive(true);
  // With three parts, chosen 1 switches off parts 0 and 2, while 3 or -1 matches no index and
  // switches off all of them. A null entry is skipped but keeps its index, so the parts after it
  // do not shift.
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i] && parts[i]->activeInHierarchy() && static_cast<int>(i) != chosen) parts[i]->SetActive(false);
}

}  // namespace

void CustomizeScript::Update() {
  // The load takes effect next frame; this frame's steps still run.
  if (rt::Input::GetKeyDown(rt::KeyCode::E)) rt::Engine::Current().LoadScene("GameSceneExample");
  // Comes before the Change steps, which would otherwise show the numbers of the frame before.
  CheckIDS();
  ChangeHair();
  ChangeHat();
  ChangeAcessories();
  ChangeAcessories2();
  ChangeAcessories3();
  ChangeGloves();
  ChangeShirts();
  ChangeBottoms();
  ChangeShoes();
  ChangeSkin();
}

void CustomizeScript::CheckIDS() {
  for (const CustomizeCategory& category : CustomizeCategories()) {
    const rt::Ref<rt::SceneObject>& selector = this->*category.selector;
    const CustomizeID* id = selector ? selector->GetComponent<CustomizeID>() : nullptr;
    if (!id) {
      rt::Log::WarningOnce(std::string("CustomizeScript: the selector for ") + category.key +
                               " is missing or has no CustomizeID; its number stays as it is",
                           &object());
      // One missing selector costs only its own category; the others are still copied.
      continue;
    }
    this->*category.chosen = id->ID;
  }
}

// A part's number is its index in the list, so reordering a list changes what a stored number
// shows.
void CustomizeScript::ChangeHair() { ShowOnly(Hairs, IDHair); }
void CustomizeScript::ChangeHat() { ShowOnly(Hats, IDHat); }
void CustomizeScript::ChangeAcessories() { ShowOnly(Acessories1, IDAcessories); }
void CustomizeScript::ChangeAcessories2() { ShowOnly(Acessories2, IDAcessories2); }
void CustomizeScript::ChangeAcessories3() { ShowOnly(Acessories3, IDAcessories3); }
void CustomizeScript::ChangeGloves() { ShowOnly(Gloves, IDGloves); }
void CustomizeScript::ChangeShirts() { ShowOnly(Shirts, IDShirts); }
void CustomizeScript::ChangeBottoms() { ShowOnly(Bottoms, IDBottoms); }
void CustomizeScript::ChangeShoes() { ShowOnly(Shoes, IDShoes); }

// IDSkin is raised to at least 0 before the cast, since a negative value would turn into a huge
// size_t and select the whole list. With four materials, 2 gives a count of 2, 9 gives 4 and -1
// gives 0.
void CustomizeScript::ChangeSkin() {
  // Skin k shows material k - 1; 0 keeps the body's last material. A number past the list
  // (stored before the list was shortened) shows the last material.
  const size_t count = std::min(static_cast<size_t>(std::max(IDSkin, 0)), SkinMaterials.size());
  // Leaving here first means a missing body is reported only once there is a skin to show.
  if (count == 0) return;
  rt::MeshRenderer* body = BodyObject ? BodyObject->GetComponent<rt::MeshRenderer>() : nullptr;
  if (!body) {
    rt::Log::WarningOnce("CustomizeScript: BodyObject is missing or has no MeshRenderer; the skin is not shown",
                         &object());
    return;
  }
  // The last material set is the one that stays: a count of 2 sets entries 0 and 1 and ends on
  // entry 1.
  for (size_t i = 0; i < count; ++i) body->SetMaterial(SkinMaterials[i]);
}

RT_REGISTER_COMPONENT(CustomizeScript) {
  type.Field("Hairs", &CustomizeScript::Hairs)
      .Field("Hats", &CustomizeScript::Hats)
      .Field("Acessories1", &CustomizeScript::Acessories1)
      .Field("Acessories2", &CustomizeScript::Acessories2)
      .Field("Acessories3", &CustomizeScript::Acessories3)
      .Field("Gloves", &CustomizeScript::Gloves)
      .Field("Shirts", &CustomizeScript::Shirts)
      .Field("Bottoms", &CustomizeScript::Bottoms)
      .Field("Shoes", &CustomizeScript::Shoes)
      .Field("HairUI", &CustomizeScript::HairUI)
      .Field("HatUI", &CustomizeScript::HatUI)
      .Field("Acessories1UI", &CustomizeScript::Acessories1UI)
      .Field("Acessories2UI", &CustomizeScript::Acessories2UI)
      .Field("Acessories3UI", &CustomizeScript::Acessories3UI)
      .Field("GlovesUI", &CustomizeScript::GlovesUI)
      .Field("ShirtsUI", &CustomizeScript::ShirtsUI)
      .Field("BottomsUI", &CustomizeScript::BottomsUI)
      .Field("ShoesUI", &CustomizeScript::ShoesUI)
      .Field("SkinUI", &CustomizeScript::SkinUI)
      .Field("BodyObject", &CustomizeScript::BodyObject)
      .Field("SkinMaterials", &CustomizeScript::SkinMaterials);
}

}  // namespace game
