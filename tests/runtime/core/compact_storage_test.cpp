#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/lean_string.h"
#include "runtime/core/owned_list.h"
#include "runtime/core/short_string.h"

namespace {

// Writes its name into a shared log when destroyed.
struct Item {
  Item(std::string n, std::vector<std::string>& log) : name(std::move(n)), log(log) {}
  ~Item() { log.push_back(name); }
  std::string name;
  std::vector<std::string>& log;
};

std::string Names(const rt::OwnedList<Item>& list) {
  std::string out;
  for (auto& item : list) out += item->name;
  return out;
}

}  // namespace

// From the single inside slot to the heap and back down: order kept, each element destroyed exactly once.
TEST(OwnedList, KeepsOrderThroughInsertsAndErasesAndDestroysEachElementOnce) {
  std::vector<std::string> destroyed;
  {
    rt::OwnedList<Item> list;
    EXPECT_TRUE(list.empty());
    list.push_back(std::make_unique<Item>("b", destroyed));
    EXPECT_EQ(Names(list), "b");
    list.insert(list.begin(), std::make_unique<Item>("a", destroyed));  // outgrows the inside slot
    list.push_back(std::make_unique<Item>("d", destroyed));
    list.insert(list.begin() + 2, std::make_unique<Item>("c", destroyed));
    for (int i = 0; i < 20; ++i) list.push_back(std::make_unique<Item>("x", destroyed));
    EXPECT_EQ(list.size(), 24u);
    EXPECT_EQ(Names(list).substr(0, 5), "abcdx");
    EXPECT_TRUE(destroyed.empty());  // growing moves elements, it never destroys them

    std::unique_ptr<Item> taken = std::move(list[1]);
    list.erase(list.begin() + 1);
    EXPECT_TRUE(destroyed.empty());  // the erased slot was empty: its item lives on outside
    list.erase(list.begin());
    EXPECT_EQ(destroyed, std::vector<std::string>{"a"});
    EXPECT_EQ(Names(list).substr(0, 3), "cdx");
    EXPECT_EQ(list.back()->name, "x");
    EXPECT_EQ(list.rbegin()->get(), list.back().get());

    list.clear();
    EXPECT_EQ(destroyed.size(), 23u);
    EXPECT_EQ(destroyed[1], "c");  // first to last
    list.push_back(std::make_unique<Item>("e", destroyed));
    EXPECT_EQ(Names(list), "e");
  }
  EXPECT_EQ(destroyed.size(), 25u);  // "b" with its handle, then "e" with the list
  EXPECT_EQ(destroyed[23], "b");
  EXPECT_EQ(destroyed[24], "e");
}

// Reserving moves the element out of the inside slot.
TEST(OwnedList, ReservingAheadKeepsTheElements) {
  std::vector<std::string> destroyed;
  rt::OwnedList<Item> list;
  list.reserve(1);
  list.push_back(std::make_unique<Item>("a", destroyed));
  list.reserve(3);
  list.push_back(std::make_unique<Item>("b", destroyed));
  list.push_back(std::make_unique<Item>("c", destroyed));
  EXPECT_EQ(Names(list), "abc");
}

// Empty text holds nothing; set text reads back as set, copies are independent.
TEST(LeanString, ReadsBackWhatWasSetAndCopiesIndependently) {
  rt::LeanString empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.view(), "");
  rt::LeanString skin = std::string("Skin0");
  rt::LeanString copy = skin;
  skin = "A material name well past any small-string buffer";
  EXPECT_EQ(copy, "Skin0");
  EXPECT_EQ(skin.str(), "A material name well past any small-string buffer");
  copy = "";
  EXPECT_TRUE(copy.empty());
  skin = skin;  // self-assignment keeps the text
  EXPECT_EQ(skin.view(), "A material name well past any small-string buffer");
}

// Around the 15 characters kept inside: each length reads back whole, through copies, moves and
// assignments from its own text.
TEST(ShortString, ReadsBackTextOfEveryLengthThroughCopiesAndMoves) {
  for (std::size_t length : {0u, 1u, 14u, 15u, 16u, 40u}) {
    SCOPED_TRACE(length);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    rt::ShortString s = text;
    EXPECT_EQ(s.size(), length);
    EXPECT_EQ(s, text);
    EXPECT_EQ(s.data()[length], '\0');
    rt::ShortString copy = s;
    rt::ShortString moved = std::move(s);
    EXPECT_EQ(moved, text);
    EXPECT_EQ(copy, text);
    EXPECT_TRUE(s.empty());  // a moved-from string is empty
    moved = moved.view().substr(length / 2);  // its own text
    EXPECT_EQ(moved, text.substr(length / 2));
    copy = rt::ShortString("x");
    EXPECT_EQ(copy + "/" + moved, "x/" + text.substr(length / 2));
  }
}
