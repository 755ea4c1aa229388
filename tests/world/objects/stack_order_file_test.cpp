#include "world/objects/stack_order_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "support/temp_dir.h"

namespace {

template <class Body>
std::string Output(Body&& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

// (kind, index, mark) of a cell's stack, top first.
using Stack = std::vector<std::tuple<int, int, int>>;

Stack StackAt(const CGQMap& map, int x, int y) {
  Stack stack;
  for (const CGQMapEntry* e = map.GetTop(x, y, 0); e && stack.size() < 20;
       e = e->next ? map.GetEntry(e->next) : nullptr)
    stack.emplace_back(e->kind, e->index, e->mark);
  return stack;
}

constexpr int kWidth = 6, kHeight = 6;

// A map's four object lists, placed on an object map in the order the map
// set-up applies them: locations, items, vehicles, creatures.
class StackOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("save/Default1");
    for (CVPList** list : {&creatures_, &vehicles_, &locations_, &items_}) {
      *list = new CVPList;
      (*list)->Init(8);
    }
  }
  void TearDown() override {
    FreeCreatureList(creatures_);
    FreeVehicleList(vehicles_);
    FreeLocationList(locations_);
    FreeItemList(items_);
  }

  CGCreature* Creature(int position, int x, int y) {
    auto* creature = new CGCreature;
    creature->head.x = static_cast<int16_t>(x);
    creature->head.y = static_cast<int16_t>(y);
    creatures_->Set(position, creature);
    return creature;
  }
  template <class T>
  T* Headed(CVPList* list, int position, int x, int y) {
    T* object = new T;
    object->head.x = static_cast<int16_t>(x);
    object->head.y = static_cast<int16_t>(y);
    list->Set(position, object);
    return object;
  }
  CGItem* Item(int position, int x, int y) {
    auto* item = new CGItem;
    item->x = static_cast<int16_t>(x);
    item->y = static_cast<int16_t>(y);
    items_->Set(position, item);
    return item;
  }

  // The demo of every case: a creature on an item, two items the player
  // restacked, a vehicle on a location, a TEMPDEF creature and one switched
  // off on items, and an item alone.
  void PlaceAll() {
    Creature(1, 2, 2);
    Item(1, 2, 2);
    Item(2, 4, 1);
    Item(3, 4, 1);
    Headed<CGVehicle>(vehicles_, 1, 0, 3);
    Headed<CGLocation>(locations_, 1, 0, 3);
    Creature(2, 5, 5)->flags2 = kCreatureTempDef;
    Item(4, 5, 5);
    Creature(3, 1, 0)->head.state = 1;
    Item(5, 1, 0);
    Item(6, 3, 3);
  }

  void Apply(CGQMap* map) {
    ASSERT_EQ(map->Create(kWidth, kHeight, 16), 1);
    struct Pass {
      CVPList* list;
      uint16_t kind;
    } passes[] = {{locations_, kQMapLocation}, {items_, kQMapItem}, {vehicles_, kQMapVehicle},
                  {creatures_, kQMapCreature}};
    for (const Pass& pass : passes)
      for (int position = 1; position <= pass.list->GetSize(); ++position) {
        void* object = pass.list->GetAt(position - 1);
        if (!object) continue;
        int x = 0, y = 0;
        if (pass.kind == kQMapItem) {
          x = static_cast<CGItem*>(object)->x;
          y = static_cast<CGItem*>(object)->y;
        } else {
          // CGCreature, CGVehicle and CGLocation all start with their head.
          const CGObject& head = pass.kind == kQMapCreature   ? static_cast<CGCreature*>(object)->head
                                 : pass.kind == kQMapVehicle ? static_cast<CGVehicle*>(object)->head
                                                             : static_cast<CGLocation*>(object)->head;
          x = head.x;
          y = head.y;
        }
        ASSERT_TRUE(map->AddObject(x, y, pass.kind, static_cast<uint16_t>(position)));
      }
  }

  CStackOrderLists Lists() const { return {creatures_, vehicles_, locations_, items_}; }
  std::string Path() const { return dir_.Native("save/Default1/qmstack7.dat"); }

  TempDir dir_;
  CVPList* creatures_ = nullptr;
  CVPList* vehicles_ = nullptr;
  CVPList* locations_ = nullptr;
  CVPList* items_ = nullptr;
};

constexpr const char* kSaved =
    "STACK: 2 2\nE: 1 1 1\nE: 4 1 0\n"
    "STACK: 0 3\nE: 2 1 0\nE: 3 1 0\n"
    "STACK: 4 1\nE: 4 2 0\nE: 4 3 0\n";

TEST_F(StackOrderTest, RoundTripGivesTheSameBytesAndTheSavedOrder) {
  PlaceAll();
  CGQMap played;
  ASSERT_NO_FATAL_FAILURE(Apply(&played));
  played.FindObject(2, 2, kQMapCreature, 1, nullptr)->mark = 1;  // a MOVEEFFECT creature
  ASSERT_NE(played.MoveObject(4, 1, 4, 1, kQMapItem, 2), 0);     // the player put item 2 on top
  ASSERT_EQ(SaveQMapStackOrder(1, 7, &played, Lists()), 1);
  EXPECT_EQ(ReadBytes(Path()), kSaved);

  // The next map set-up applies the lists afresh, then reads the order back.
  CGQMap loaded;
  ASSERT_NO_FATAL_FAILURE(Apply(&loaded));
  EXPECT_EQ(StackAt(loaded, 4, 1), (Stack{{4, 3, 0}, {4, 2, 0}}));
  std::vector<std::tuple<int, int, int, int>> shown;
  auto show = [&](int x, int y, uint16_t kind, uint16_t index) {
    shown.emplace_back(x, y, kind, index);
    return 1;
  };
  EXPECT_EQ(Output([&] { EXPECT_EQ(LoadQMapStackOrder(1, 7, &loaded, show), 1); }), "");
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) EXPECT_EQ(StackAt(loaded, x, y), StackAt(played, x, y)) << x << "," << y;
  EXPECT_EQ(shown, (std::vector<std::tuple<int, int, int, int>>{{2, 2, 1, 1}, {0, 3, 2, 1}, {4, 1, 4, 2}}));
  // Each object keeps its own entry: a move by kind and index still finds it.
  EXPECT_NE(loaded.MoveObject(4, 1, 4, 2, kQMapItem, 3), 0);
  EXPECT_EQ(StackAt(loaded, 4, 1), (Stack{{4, 2, 0}}));
  ASSERT_NE(loaded.MoveObject(4, 2, 4, 1, kQMapItem, 3), 0);
  ASSERT_NE(loaded.MoveObject(4, 1, 4, 1, kQMapItem, 2), 0);

  ASSERT_EQ(SaveQMapStackOrder(1, 7, &loaded, Lists()), 1);
  EXPECT_EQ(ReadBytes(Path()), kSaved);
}

TEST_F(StackOrderTest, NothingStackedLeavesNoFile) {
  Item(1, 0, 0);
  Creature(1, 1, 1);
  Headed<CGVehicle>(vehicles_, 2, 2, 2);
  CGQMap map;
  ASSERT_NO_FATAL_FAILURE(Apply(&map));
  ASSERT_EQ(SaveQMapStackOrder(1, 7, &map, Lists()), 1);
  EXPECT_FALSE(std::filesystem::exists(Path()));
  // Nor one left from an earlier save.
  WriteBytes(Path(), kSaved);
  ASSERT_EQ(SaveQMapStackOrder(1, 7, &map, Lists()), 1);
  EXPECT_FALSE(std::filesystem::exists(Path()));
  // No file to read is nothing to do.
  EXPECT_EQ(Output([&] { EXPECT_EQ(LoadQMapStackOrder(1, 7, &map, nullptr), 1); }), "");

  // A missing list writes nothing and keeps the old file.
  WriteBytes(Path(), kSaved);
  CStackOrderLists partial = Lists();
  partial.locations = nullptr;
  EXPECT_EQ(Output([&] { EXPECT_EQ(SaveQMapStackOrder(1, 7, &map, partial), 0); }),
            "ERROR (SaveQMapStackOrder): List cannot be NULL\n");
  EXPECT_EQ(ReadBytes(Path()), kSaved);
}

// A block is taken only when it names exactly the objects on its cell, for
// example not from a save older than the buffered list the cell was filled from.
TEST_F(StackOrderTest, AStaleBlockIsIgnoredWithAWarning) {
  PlaceAll();
  struct Case {
    const char* name;
    const char* block;
  } cases[] = {
      {"an object the cell does not hold", "STACK: 4 1\nE: 4 2 0\nE: 4 6 0\n"},
      {"the same object twice", "STACK: 4 1\nE: 4 2 0\nE: 4 2 0\n"},
      {"the right index of another kind", "STACK: 4 1\nE: 1 2 0\nE: 4 3 0\n"},
      {"fewer entries than the cell", "STACK: 4 1\nE: 4 2 0\n"},
      {"more entries than the cell", "STACK: 4 1\nE: 4 2 0\nE: 4 3 0\nE: 4 1 0\n"},
      {"no entries", "STACK: 4 1\n"},
      {"an empty cell", "STACK: 3 4\nE: 4 2 0\nE: 4 3 0\n"},
      {"a cell off the map", "STACK: 9 1\nE: 4 2 0\nE: 4 3 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGQMap map;
    ASSERT_NO_FATAL_FAILURE(Apply(&map));
    Stack applied = StackAt(map, 4, 1);
    // The good block after the stale one is still taken.
    WriteBytes(Path(), std::string(c.block) + "STACK: 0 3\nE: 3 1 4\nE: 2 1 0\n");
    int shown = 0;
    std::string output = Output([&] {
      EXPECT_EQ(LoadQMapStackOrder(1, 7, &map, [&](int, int, uint16_t, uint16_t) { return ++shown; }), 1);
    });
    EXPECT_NE(output.find("WARNING (LoadQMapStackOrder): Stack at "), std::string::npos) << output;
    EXPECT_NE(output.find("does not match the objects on the cell; ignored"), std::string::npos);
    EXPECT_EQ(StackAt(map, 4, 1), applied);
    EXPECT_EQ(StackAt(map, 0, 3), (Stack{{3, 1, 4}, {2, 1, 0}}));
    EXPECT_EQ(shown, 1);
  }
}

TEST_F(StackOrderTest, AMalformedFileFailsTheLoad) {
  PlaceAll();
  // A file that is there is damaged when it holds no block: the writer
  // leaves no file for a map with nothing stacked.
  const std::string damaged = "ERROR: Could not load the saved game: save\\Default1\\qmstack7.dat: ";
  struct Case {
    const char* name;
    const char* text;  // null: a directory stands there
    std::string printed;
    bool failsShowing = false;
  } cases[] = {
      {"a cell without its row", "STACK: 4\n", damaged + "a damaged stack order\n"},
      {"an entry before any cell", "E: 4 2 0\nSTACK: 4 1\nE: 4 2 0\nE: 4 3 0\n", damaged + "a damaged stack order\n"},
      {"an entry short of its mark", "STACK: 4 1\nE: 4 2\nE: 4 3 0\n", damaged + "a damaged stack order\n"},
      {"empty", "", damaged + "no STACK: line\n"},
      {"garbage", "\x01\x02 not a stack file \xff\n", damaged + "no STACK: line\n"},
      {"a directory", nullptr, damaged + "Not a regular file\n"},
      {"the top object cannot be shown", "STACK: 4 1\nE: 4 2 0\nE: 4 3 0\n",
       "ERROR (LoadQMapStackOrder): Load of stack order save file failed\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGQMap map;
    ASSERT_NO_FATAL_FAILURE(Apply(&map));
    std::filesystem::remove_all(Path());
    if (c.text) WriteBytes(Path(), c.text);
    else std::filesystem::create_directory(Path());
    bool fails = c.failsShowing;
    EXPECT_EQ(Output([&] {
                EXPECT_EQ(LoadQMapStackOrder(1, 7, &map, [fails](int, int, uint16_t, uint16_t) { return fails ? 0 : 1; }),
                          0);
              }),
              c.printed);
    // The file stays as it was.
    if (c.text) {
      EXPECT_EQ(ReadBytes(Path()), c.text);
    }
  }
  std::filesystem::remove_all(Path());
  // Other keywords, comments and Windows line ends are passed over.
  CGQMap map;
  ASSERT_NO_FATAL_FAILURE(Apply(&map));
  WriteBytes(Path(), "# saved\r\nNOTE: 1\r\nSTACK: 4 1\r\nE: 4 2 0\r\nE: 4 3 0\r\n");
  EXPECT_EQ(LoadQMapStackOrder(1, 7, &map, nullptr), 1);
  EXPECT_EQ(StackAt(map, 4, 1), (Stack{{4, 2, 0}, {4, 3, 0}}));
}

}  // namespace
