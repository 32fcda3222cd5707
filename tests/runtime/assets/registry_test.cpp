/*
 * Registers a small component and reaches it through the registry: fields are read from and
 * written to JSON by name, operations are called by name, and a cloned hierarchy is checked for
 * copied values and references. The reading code gets a context that carries the current path for
 * error messages and a function that finds objects.
 */
#include "runtime/assets/registry.h"

#include <gtest/gtest.h>

#include "runtime/assets/instantiate.h"
#include "support/test_world.h"

using namespace rt;

namespace {

enum class Mood { Calm, Happy };

// The last two members are plain counters and are not registered, so scene data cannot name them.
class Sample : public Component {
 public:
  int count = 3;
  float speed = 1.5f;
  Mood mood = Mood::Calm;
  std::vector<Vec3> points;
  Ref<SceneObject> target;
  Ref<Sample> partner;
  int pokes = 0;
  int awakes = 0;
  void Poke() { ++pokes; }
  void Awake() override { ++awakes; }
};

RT_REGISTER_COMPONENT(Sample) {
  type.Field("count", &Sample::count)
      .Field("speed", &Sample::speed)
      .Field("mood", &Sample::mood)
      .Field("points", &Sample::points)
      .Field("target", &Sample::target)
      .Field("partner", &Sample::partner)
      .Operation("Poke", &Sample::Poke);
}

}  // namespace

// The names stand in the order of the enumerators. They serve for reading, for writing and for the
// list in the error message.
template <>
struct rt::EnumNames<Mood> {
  static inline const std::vector<std::string> names{"Calm", "Happy"};
};

TEST(Registry, ReadsFieldsAndReportsWhereAValueIsWrong) {
  testing_support::TestWorld world;
  SceneObject* o = world.Object("o");
  SceneObject* t = world.Object("t");
  auto* s = o->AddComponent<Sample>();
  // The partner field is given as an object path, so the object found there needs a Sample of its
  // own.
  t->AddComponent<Sample>();
  const ComponentType* type = Registry::Get().Find("Sample");
  ASSERT_NE(type, nullptr);

  FieldContext ctx;
  ctx.resolve = [&](const std::string& path) { return world.scene().Find(path); };
  Json data = Json::parse(R"({"count": 7, "mood": "Happy", "points": [[1,2,3]], "target": "t", "partner": "t"})");
  for (auto& [key, value] : data.items()) {
    // Errors begin with this pointer, so it is set anew for each field.
    ctx.pointer = "/" + key;
    ASSERT_TRUE(type->FindField(key)->read(*s, value, ctx)) << ctx.error;
  }
  EXPECT_EQ(s->count, 7);
  EXPECT_EQ(s->mood, Mood::Happy);
  EXPECT_EQ(s->points.at(0), Vec3(1, 2, 3));
  EXPECT_EQ(s->target.get(), t);
  EXPECT_EQ(s->partner.get(), t->GetComponent<Sample>());
  EXPECT_EQ(type->FindField("mood")->write(*s), "Happy");

  struct Bad {
    const char* field;
    const char* json;
    const char* expected;
  } cases[] = {
      {"count", "1.5", "/count: expected an integer"},
      {"speed", "\"fast\"", "/speed: expected a number"},
      {"mood", "\"Grumpy\"", "/mood: expected one of Calm, Happy"},
      {"points", "[[1,2]]", "/points/0: expected [x, y, z]"},
      {"target", "\"nowhere\"", "/target: expected an existing object path, not 'nowhere'"},
  };
  for (const Bad& b : cases) {
    // A fresh context for each case keeps an earlier error from being compared.
    FieldContext bad;
    bad.resolve = ctx.resolve;
    bad.pointer = std::string("/") + b.field;
    EXPECT_FALSE(type->FindField(b.field)->read(*s, Json::parse(b.json), bad));
    EXPECT_EQ(bad.error, b.expected);
  }
}

TEST(Registry, OperationsAreCalledByName) {
  testing_support::TestWorld world;
  auto* s = world.Object("o")->AddComponent<Sample>();
  EXPECT_TRUE(Registry::Get().Call(*s, "Poke"));
  EXPECT_EQ(s->pokes, 1);
  EXPECT_FALSE(Registry::Get().Call(*s, "Nope"));
  EXPECT_TRUE(world.log().Contains("No operation 'Nope' on Sample"));
}

TEST(Registry, CloneRepointsReferencesInsideTheCopy) {
  testing_support::TestWorld world;
  SceneObject* outside = world.Object("outside");
  SceneObject* root = world.Object("root");
  root->transform.SetPosition({1, 0, 0});
  SceneObject* child = world.Object("child", root);
  auto* a = root->AddComponent<Sample>();
  auto* b = child->AddComponent<Sample>();
  // The references cover both kinds: child and b lie inside the copied tree and must be repointed,
  // while outside does not and must stay the same.
  a->target = Ref<SceneObject>(child);
  a->partner = Ref<Sample>(b);
  b->target = Ref<SceneObject>(outside);
  a->count = 9;

  SceneObject* copy = Instantiate(*root, Vec3(0, 5, 0), Identity());
  auto* ca = copy->GetComponent<Sample>();
  auto* cb = copy->Find("child")->GetComponent<Sample>();
  EXPECT_EQ(ca->count, 9);
  EXPECT_EQ(ca->target.get(), copy->Find("child"));
  EXPECT_EQ(ca->partner.get(), cb);
  EXPECT_EQ(cb->target.get(), outside);
  // The copy takes over a's counter and adds its own Awake, so 1 would become 2.
  EXPECT_EQ(ca->awakes, a->awakes + 1);  // the copy runs its own creation step
  EXPECT_TRUE(Approximately(copy->transform.position(), {0, 5, 0}));
  // Two originals and two copies.
  EXPECT_EQ(world.scene().FindObjectsOfType<Sample>().size(), 4u);
}
