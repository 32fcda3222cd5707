#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/core/ref.h"

using rt::Ref;

namespace {
struct Thing : rt::Trackable {
  int id = 0;
};
}  // namespace

// Handles taken, dropped and taken again, copied and moved, outliving their target, and a copy of the target.
TEST(WeakReference, ReadsAsItsTargetUntilTheTargetGoes) {
  auto thing = std::make_unique<Thing>();
  {
    Ref<Thing> first(thing.get());
    EXPECT_EQ(first.get(), thing.get());
  }  // the last handle gone: the next one starts afresh
  Ref<Thing> again(thing.get());
  Ref<Thing> copy = again;
  Ref<Thing> moved = std::move(copy);
  std::vector<Ref<Thing>> many(50, again);
  EXPECT_EQ(moved.get(), thing.get());
  EXPECT_EQ(many.back().get(), thing.get());

  auto twin = std::make_unique<Thing>(*thing);  // a copy is another thing
  Ref<Thing> toTwin(twin.get());
  thing.reset();
  EXPECT_EQ(again.get(), nullptr);
  EXPECT_EQ(moved.get(), nullptr);
  EXPECT_EQ(many.front().get(), nullptr);
  EXPECT_FALSE(again);
  EXPECT_EQ(toTwin.get(), twin.get());
  many.clear();
  again.reset();
  EXPECT_EQ(toTwin.get(), twin.get());
  twin.reset();
  EXPECT_EQ(toTwin.get(), nullptr);
}

// A target holding a handle to itself lets it go as it is destroyed.
TEST(WeakReference, ATargetMayHoldAHandleToItself) {
  struct Selfish : rt::Trackable {
    Ref<Selfish> self;
  };
  auto s = std::make_unique<Selfish>();
  s->self = Ref<Selfish>(s.get());
  Ref<Selfish> outside(s.get());
  s.reset();
  EXPECT_EQ(outside.get(), nullptr);
}
