/*
 * Tests the user's own order for listing the inventory, a list of item definition IDs in which 0
 * marks an open position. The order is created from the definitions, read from and written to a
 * text line, checked and repaired in place, and edited through a dialogue driven by scripted keys.
 * Its length comes from the number of defined items, not from the size of the definition list.
 * Small helpers turn vectors into order lists and back, so that expectations can be written as
 * plain ID sequences.
 */
#include "gamedata/character/inventory_order.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data_file_dir.h"
#include "framework/files/text_cursor.h"
#include "framework/files/data_file_readers.h"
#include "framework/text_test_fixture.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/objects/word_lists.h"

namespace {

// Item definitions in a list of the given size, defined at the given IDs.
struct ItemDefs {
  // Size and IDs are given apart so that a list can have gaps: ItemDefs(6, {1, 2, 5}) leaves 3, 4
  // and 6 undefined. An ID is also the index in the list, so it must not exceed the size.
  ItemDefs(int size, const std::vector<int>& ids, const std::vector<const char*>& names = {}) {
    list->Init(size);
    for (size_t i = 0; i < ids.size(); ++i) {
      auto* def = new CGItemDef;
      def->head.id = static_cast<uint16_t>(ids[i]);
      // A definition without a given name is called after its ID, such as "Item5". That text is a
      // temporary, so its pointer is valid only during this call.
      def->head.SetName(i < names.size() ? names[i] : ("Item" + std::to_string(ids[i])).c_str());
      list->Set(ids[i], def);
    }
  }
  // The definitions go with the list, so anything that points to them has to be declared after
  // this object and thus destroyed before it.
  ~ItemDefs() { FreeItemDefList(list); }
  CVPList* list = new CVPList;
};

// Starts at 1 because 0 is no item in an order list but an open position.
std::vector<int> AllIDs(int n) {
  std::vector<int> ids;
  for (int id = 1; id <= n; ++id) ids.push_back(id);
  return ids;
}

// Values are written straight into the list without any check, which lets the tests build orders
// with duplicates, zeros and IDs out of range.
std::unique_ptr<CWORDList> Order(const std::vector<int>& ids) {
  auto order = std::make_unique<CWORDList>();
  order->Init(static_cast<int>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) order->GetValues()[i] = static_cast<uint16_t>(ids[i]);
  return order;
}

// Zeros are copied too, so an expectation shows the open positions and the full length of the
// list.
std::vector<int> Values(const CWORDList& order) {
  return std::vector<int>(order.GetValues(), order.GetValues() + order.GetCount());
}

TEST(InvOrderTest, CreatedListHoldsTheDefinedIDsAscending) {
  // Three of the eight slots are defined, and the created order has three entries, not eight.
  ItemDefs defs(8, {7, 2, 5});
  std::unique_ptr<CWORDList> order(CreateInvOrderList(defs.list));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(Values(*order), (std::vector<int>{2, 5, 7}));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CreateInvOrderList(nullptr), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR (CreateInvOrderList): Missing param(s)\n");
}

// One run of the check: the order put in, the expected return value, the list as it stands
// afterwards, and the exact text printed.
struct CheckCase {
  std::vector<int> order;
  int result;
  std::vector<int> repaired;
  std::string messages;
};

// Bad entries are cleared first, then the defined IDs that are missing fill the open positions in
// ascending order. {3, 3, 0} becomes {3, 0, 0} and then {3, 1, 2}; ID 4 finds no room, so the
// check stops there with one message and returns 0. With twelve positions for ten IDs the last two
// stay 0, which is no error.
TEST(InvOrderTest, CheckRepairsTheListInPlace) {
  const CheckCase cases[] = {
      {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, ""},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 11},
       1,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       "ERROR (CheckInvOrderList): Item ID 11 invalid (out of range 0-10); removing from order\n"},
      {{3, 3, 0},
       0,
       {3, 1, 2},
       "WARNING (CheckInvOrderList): Item ID 3 order already defined; removing duplicate entry from order\n"
       "ERROR (CheckInvOrderList): No open positions in the order list to automatically define item ID 4\n"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}, ""},
  };
  ItemDefs defs(10, AllIDs(10));
  for (const CheckCase& c : cases) {
    std::unique_ptr<CWORDList> order = Order(c.order);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CheckInvOrderList(order.get(), defs.list), c.result);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.messages);
    EXPECT_EQ(Values(*order), c.repaired);
  }
}

TEST(InvOrderTest, CheckDropsUndefinedIDs) {
  ItemDefs defs(6, {1, 2, 5});
  // ID 4 is within the range but has no definition, so its position opens: {0, 5, 0}. The missing
  // 1 and 2 fill the gaps around 5, which keeps its place.
  std::unique_ptr<CWORDList> order = Order({4, 5, 0});
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CheckInvOrderList(order.get(), defs.list), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERROR (CheckInvOrderList): Item ID 4 undefined; removing from order\n");
  EXPECT_EQ(Values(*order), (std::vector<int>{1, 5, 2}));
}

TEST(InvOrderTest, CheckRefusesWhatItCannotWorkOn) {
  ItemDefs defs(3, AllIDs(3));
  CVPList none;
  CWORDList noValues;
  std::unique_ptr<CWORDList> empty = Order({});
  std::unique_ptr<CWORDList> order = Order({1, 2, 3});
  // No order at all counts as success, since a user need not have one; the unusable arguments
  // below give 0.
  EXPECT_EQ(CheckInvOrderList(nullptr, defs.list), 1);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CheckInvOrderList(order.get(), nullptr), 0);
  // A list that was never initialised and one initialised to size 0 are told apart by their
  // messages.
  EXPECT_EQ(CheckInvOrderList(&noValues, defs.list), 0);
  EXPECT_EQ(CheckInvOrderList(empty.get(), defs.list), 0);
  EXPECT_EQ(CheckInvOrderList(order.get(), &none), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERROR (CheckInvOrderList): Missing parameter(s)\n"
            "ERROR (CheckInvOrderList): Missing order list\n"
            "ERROR (CheckInvOrderList): Invalid order list size 0\n"
            "ERROR (CheckInvOrderList): Invalid definitions list size 0\n");
}

// Googletest does not allow TEST and TEST_F in the same suite, so the tests that need files get a
// fixture name of their own.
class InvOrderFileTest : public DataFileDirTest {};

// save.dat's line read back and written again gives the same bytes.
TEST_F(InvOrderFileTest, OrderLineRoundTripsByteForByte) {
  // Five IDs are defined, which matches the five values on the line. The 0 in the middle and the
  // absent ID 2 come back as they were: loading does not repair the order.
  ItemDefs defs(6, {1, 2, 3, 5, 6});
  const std::string line = "INVORDER: 6 1 0 5 3 \n";
  Write("save.dat", std::string(kDataFileHeader) + "\nFOOD: 4\n" + line + "TURN: 3\n");
  CTextCursor in;
  ASSERT_EQ(in.OpenText("save.dat"), 1);
  // This leaves the cursor behind the keyword, where LoadInvOrder expects the values to start.
  ASSERT_EQ(FindKeyword(&in, kInvOrderKeyword), 1);
  std::unique_ptr<CWORDList> order(LoadInvOrder(&in, defs.list));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(Values(*order), (std::vector<int>{6, 1, 0, 5, 3}));

  FILE* out = OpenFileChecked("saved.dat", "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(WriteSizedWordArraySW(out, order.get(), kInvOrderWriteKeyword), 1);
  // Closing flushes the buffered output; without it the bytes read back below could be incomplete.
  fclose(out);
  EXPECT_EQ(ReadBytes("saved.dat"), line);
}

TEST_F(InvOrderFileTest, LineIsSizedByTheDefinitions) {
  // The list has nine slots but three definitions, so three values are expected whatever the line
  // holds. A shorter line is filled up with zeros; from "9 4 2 7" the fourth value is dropped with
  // a message, and the list is still returned.
  ItemDefs defs(9, {2, 4, 9});
  struct Case {
    const char* line;
    std::vector<int> values;
    std::string messages;
  } cases[] = {
      {"INVORDER: 9\n", {9, 0, 0}, ""},
      {"INVORDER:\n", {0, 0, 0}, ""},
      {"INVORDER: 9 4 2 7\n", {9, 4, 2}, "ERROR (ReadSizedWordArraySW): Allocation size 3 too small\n"},
  };
  for (const Case& c : cases) {
    Write("order.dat", c.line);
    CTextCursor in;
    ASSERT_EQ(in.OpenText("order.dat"), 1);
    ASSERT_EQ(FindKeyword(&in, kInvOrderKeyword), 1);
    ::testing::internal::CaptureStdout();
    std::unique_ptr<CWORDList> order(LoadInvOrder(&in, defs.list));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.messages);
    ASSERT_NE(order, nullptr) << c.line;
    EXPECT_EQ(Values(*order), c.values) << c.line;
  }
}

// Without any item definition the reader would take the first ID for the size.
TEST_F(InvOrderFileTest, NoDefinitionsNoList) {
  // Four slots with nothing defined in them, so the number of definitions is 0 although the list
  // is not empty.
  ItemDefs defs(4, {});
  Write("order.dat", "INVORDER: 3 1 2\n");
  CTextCursor in;
  ASSERT_EQ(in.OpenText("order.dat"), 1);
  ASSERT_EQ(FindKeyword(&in, kInvOrderKeyword), 1);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LoadInvOrder(&in, defs.list), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR (LoadInvOrder): Failed to load or create list\n");
}

// ---- The reordering dialogue --------------------------------------------------

struct Stock {
  // Both the definition ID and the index at which the stack is stored in the inventory.
  int id;
  // May be 0: the item is then present in the inventory, but the dialogue does not list it.
  int quantity;
};

// An inventory over the definitions with the given stacks.
std::unique_ptr<CGInventory> MakeInventory(const ItemDefs& defs, const std::vector<Stock>& stocks) {
  auto inventory = std::make_unique<CGInventory>();
  inventory->items = new CVPList;
  // As large as the definition list, so that an ID valid there is also a valid index here.
  inventory->items->Init(defs.list->GetSize());
  for (const Stock& s : stocks) {
    auto* item = new CGItem;
    item->SetDef(static_cast<uint16_t>(s.id), static_cast<CGItemDef*>(defs.list->Get(s.id)));
    item->quantity = s.quantity;
    inventory->items->Set(s.id, item);
  }
  // Borrowed from the ItemDefs object, which frees it; the definitions must therefore outlive the
  // inventory.
  inventory->itemDefs = defs.list;
  return inventory;
}

// Returns the text shown so far, oldest line first. Empty lines at the end are dropped so that an
// expectation can stop at the last text; those in between are kept.
std::vector<std::string> Lines(const CTextDisplay& display) {
  std::vector<std::string> lines;
  for (int i = 0; i < display.GetLinesUsed(); ++i) lines.push_back(RingLine(display, i));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TEST(ReorderInventoryTest, MovesTheChosenStackInTheOrder) {
  ItemDefs defs(4, AllIDs(4), {"Sword", "Shield", "Rope", "Gem"});
  // Shield has quantity 0 and is not listed, so the numbers typed are positions among the held
  // stacks: 3 means Gem with ID 4, not Rope with ID 3.
  std::unique_ptr<CGInventory> inventory = MakeInventory(defs, {{1, 1}, {2, 0}, {3, 5}, {4, 2}});
  // Starts as null, which makes the dialogue ask whether to create a list; Y starts it as {1, 2,
  // 3, 4}.
  CWORDList* order = nullptr;
  RunText(
      "key Y\n"
      "text 3\nkey RETURN\ntext 1\nkey RETURN\n"  // Gem before Sword
      "text 9\nkey RETURN\n"                      // names no stack: listed again
      "text 2\nkey RETURN\ntext 7\nkey RETURN\n"  // neither does the target
      "key RETURN\n",
      [&](CTextDisplay& display, CTextInput&) {
        // One valid move is enough for this result, even though the two later attempts change
        // nothing.
        EXPECT_EQ(ReorderInventory(inventory.get(), &order, defs.list), InventoryReorder::kChanged);
        EXPECT_EQ(Lines(display), (std::vector<std::string>{"No user list defined; create? YES",
                                                            "1: Sword",
                                                            "2: Rope",
                                                            "3: Gem",
                                                            "(<RETURN> to exit",
                                                            "Move which? 3",
                                                            "To where? 1",
                                                            "1: Gem",
                                                            "2: Sword",
                                                            "3: Rope",
                                                            "(<RETURN> to exit",
                                                            "Move which? 9",
                                                            "1: Gem",
                                                            "2: Sword",
                                                            "3: Rope",
                                                            "(<RETURN> to exit",
                                                            "Move which? 2",
                                                            "To where? 7",
                                                            "1: Gem",
                                                            "2: Sword",
                                                            "3: Rope",
                                                            "(<RETURN> to exit",
                                                            "Move which?"}));
      });
  ASSERT_NE(order, nullptr);
  // The created list belongs to the caller, and this pointer frees it at the end of the test.
  std::unique_ptr<CWORDList> owned(order);
  // The unheld Shield keeps its place relative to the stacks around it.
  EXPECT_EQ(Values(*order), (std::vector<int>{4, 1, 2, 3}));
}

TEST(ReorderInventoryTest, NothingChangedGivesOne) {
  ItemDefs defs(2, AllIDs(2));
  std::unique_ptr<CGInventory> inventory = MakeInventory(defs, {{1, 1}, {2, 1}});
  std::unique_ptr<CWORDList> order = Order({2, 1});
  // The dialogue gets the address of this plain pointer, while order goes on owning the list.
  CWORDList* slot = order.get();
  CWORDList* declined = nullptr;
  // The keys are shared by the calls in turn: RETURN leaves the first dialogue, N declines a new
  // list in the second, and the third picks stack 1 but gets an empty target. The last two calls
  // return before reading a key.
  RunText("key RETURN\nkey N\ntext 1\nkey RETURN\nkey RETURN\n", [&](CTextDisplay& display, CTextInput&) {
    EXPECT_EQ(ReorderInventory(inventory.get(), &slot, defs.list), InventoryReorder::kUnchanged);
    EXPECT_EQ(ReorderInventory(inventory.get(), &declined, defs.list), InventoryReorder::kUnchanged);
    EXPECT_EQ(declined, nullptr);
    // A first answer and then none.
    EXPECT_EQ(ReorderInventory(inventory.get(), &slot, defs.list), InventoryReorder::kUnchanged);
    // Having no inventory counts as nothing changed, whereas a missing place for the order list is
    // a failure.
    EXPECT_EQ(ReorderInventory(nullptr, &slot, defs.list), InventoryReorder::kUnchanged);
    EXPECT_EQ(ReorderInventory(inventory.get(), nullptr, defs.list), InventoryReorder::kFailed);
    std::vector<std::string> lines = Lines(display);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"To where?", "Not allowed; no inventory",
                                        "ERROR (ReorderInventory): Missing parameter(s)"}));
    EXPECT_EQ(lines[4], "No user list defined; create? NO");
  });
  // The move begun in the third call was never completed, so the order is as it started.
  EXPECT_EQ(Values(*order), (std::vector<int>{2, 1}));
}

}  // namespace
