#pragma once
// The character being dressed: every frame it takes each selector's number and shows exactly
// that part of each category, and the chosen skin material on its body. "e" leaves for the game.
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/render/mesh_renderer.h"
#include "runtime/scene/component.h"

namespace game {

class CustomizeScript : public rt::Component {
 public:
  // The selectors' numbers, copied every frame.
  int IDHair = 0;
  int IDHat = 0;
  int IDAcessories = 0;
  int IDAcessories2 = 0;
  int IDAcessories3 = 0;
  int IDGloves = 0;
  int IDShirts = 0;
  int IDBottoms = 0;
  int IDShoes = 0;
  int IDSkin = 0;

  // One object per choice.
  std::vector<rt::Ref<rt::SceneObject>> Hairs;
  std::vector<rt::Ref<rt::SceneObject>> Hats;
  std::vector<rt::Ref<rt::SceneObject>> Acessories1;
  std::vector<rt::Ref<rt::SceneObject>> Acessories2;
  std::vector<rt::Ref<rt::SceneObject>> Acessories3;
  std::vector<rt::Ref<rt::SceneObject>> Gloves;
  std::vector<rt::Ref<rt::SceneObject>> Shirts;
  std::vector<rt::Ref<rt::SceneObject>> Bottoms;
  std::vector<rt::Ref<rt::SceneObject>> Shoes;

  // The selector objects, each carrying a CustomizeID.
  rt::Ref<rt::SceneObject> HairUI;
  rt::Ref<rt::SceneObject> HatUI;
  rt::Ref<rt::SceneObject> Acessories1UI;
  rt::Ref<rt::SceneObject> Acessories2UI;
  rt::Ref<rt::SceneObject> Acessories3UI;
  rt::Ref<rt::SceneObject> GlovesUI;
  rt::Ref<rt::SceneObject> ShirtsUI;
  rt::Ref<rt::SceneObject> BottomsUI;
  rt::Ref<rt::SceneObject> ShoesUI;
  rt::Ref<rt::SceneObject> SkinUI;

  rt::Ref<rt::SceneObject> BodyObject;  // its MeshRenderer shows the skin
  std::vector<rt::Material> SkinMaterials;

  void Update() override;

  void CheckIDS();
  void ChangeHair();
  void ChangeHat();
  void ChangeAcessories();
  void ChangeAcessories2();
  void ChangeAcessories3();
  void ChangeGloves();
  void ChangeShirts();
  void ChangeBottoms();
  void ChangeShoes();
  void ChangeSkin();
};

}  // namespace game
