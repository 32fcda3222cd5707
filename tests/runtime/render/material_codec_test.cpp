/*
 * Checks that a material converts to and from JSON, and that a failed read reports where the fault
 * lies without changing the target.
 */
#include "runtime/render/material_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

TEST(MaterialCodecTest, AMaterialReadsItsNameAndColourAndWritesThemBack) {
  Material material;
  FieldContext context;
  ASSERT_TRUE(FieldCodec<Material>::Read(Json::parse(R"({"name":"Skin2","color":[0.5,0.25,0]})"), material, context))
      << context.error;
  EXPECT_EQ(material.name, "Skin2");
  // Three colour components are enough to read; alpha then becomes 1. Writing gives all four, and
  // 0.5 and 0.25 are exact in binary, so the JSON numbers compare equal.
  EXPECT_EQ(material.color, Color(0.5f, 0.25f, 0, 1));
  EXPECT_EQ(FieldCodec<Material>::Write(material), Json::parse(R"({"name":"Skin2","color":[0.5,0.25,0.0,1.0]})"));
}

TEST(MaterialCodecTest, AFaultNamesThePlaceAndLeavesTheMaterialAlone) {
  struct Case {
    const char* json;
    const char* place;
  } cases[] = {
      {R"("Skin2")", "/SkinMaterials/1"},
      {R"({"name":"Skin2","colour":[1,0,0]})", "/SkinMaterials/1"},
      {R"({"name":"Skin2","color":[1,0]})", "/SkinMaterials/1/color"},
  };
  for (const Case& c : cases) {
    Material material{"Kept", {0, 1, 0, 1}};
    FieldContext context;
    // The caller's pointer is the prefix of the reported place; a fault inside a member adds its
    // key, as in "/color".
    context.pointer = "/SkinMaterials/1";
    EXPECT_FALSE(FieldCodec<Material>::Read(Json::parse(c.json), material, context)) << c.json;
    EXPECT_EQ(context.error.rfind(std::string(c.place) + ": expected", 0), 0u) << context.error;
    // The last case has a valid name before its bad colour, so this also catches a read that
    // stores members as it goes.
    EXPECT_EQ(material.name, "Kept");
  }
}

}  // namespace
}  // namespace rt
