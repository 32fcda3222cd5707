/*
 * Steps one outfit number within its category's bounds and keeps the stored copy in line with it.
 * The flags pick which rows of the category table apply; Start loads the number, the two step
 * methods change it, and Update writes it back when it differs. The step methods test the
 * character's copy of the number rather than ID, so they depend on the character having copied it.
 */
#include "customization/customize_id.h"

#include "customization/customize_categories.h"
#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/storage/key_value_store.h"

namespace game {

void CustomizeID::Start() {
  // With nothing stored the number becomes 0, whatever the scene gave it.
  for (const CustomizeCategory& category : CustomizeCategories())
    if (this->*category.flag) ID = rt::KeyValueStore::GetInt(category.key, 0);
}

void CustomizeID::Update() {
  bool changed = false;
  for (const CustomizeCategory& category : CustomizeCategories()) {
    if (!(this->*category.flag)) continue;
    // ~ID differs from ID, so a missing key or one of the other type reads as a change.
    if (rt::KeyValueStore::GetInt(category.key, ~ID) == ID) continue;
    rt::KeyValueStore::SetInt(category.key, ID);
    changed = true;
  }
  // A choice is written through at once, so a crash keeps it.
  if (changed) rt::KeyValueStore::Save();
}

void CustomizeID::_Next() {
  if (!myreference) {
    rt::Log::Warning("CustomizeID has no myreference (the character); next does nothing", &object());
    return;
  }
  for (const CustomizeCategory& category : CustomizeCategories()) {
    if (!(this->*category.flag)) continue;
    const int chosen = myreference.get()->*category.chosen;
    // With five parts, 4 may step to 5, which matches no part, and 5 steps no further. For the
    // skin the same bound ends on the last material, since number 5 shows entry 4.
    if (chosen < static_cast<int>(ChoiceCount(*myreference, category))) ++ID;
  }
}

void CustomizeID::_Previous() {
  if (!myreference) {
    rt::Log::Warning("CustomizeID has no myreference (the character); previous does nothing", &object());
    return;
  }
  for (const CustomizeCategory& category : CustomizeCategories()) {
    if (!(this->*category.flag)) continue;
    if (myreference.get()->*category.chosen > 0) --ID;
  }
}

RT_REGISTER_COMPONENT(CustomizeID) {
  type.Field("ID", &CustomizeID::ID)
      .Field("Hair", &CustomizeID::Hair)
      .Field("Hat", &CustomizeID::Hat)
      .Field("Acessories1", &CustomizeID::Acessories1)
      .Field("Acessories2", &CustomizeID::Acessories2)
      .Field("Acessories3", &CustomizeID::Acessories3)
      .Field("Gloves", &CustomizeID::Gloves)
      .Field("Shirts", &CustomizeID::Shirts)
      .Field("Bottoms", &CustomizeID::Bottoms)
      .Field("Shoes", &CustomizeID::Shoes)
      .Field("SkinColor", &CustomizeID::SkinColor)
      .Field("myreference", &CustomizeID::myreference)
      .Operation("_Next", &CustomizeID::_Next)
      .Operation("_Previous", &CustomizeID::_Previous);
}

}  // namespace game
