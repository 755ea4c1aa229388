/*
 * Tests how item containers are read from and written to text blocks that run from an INV: line to
 * END. An entry line places items by position and remembers the last one, and the secondary lines
 * after it (CHARGES:, V:, VNAME:, SECCHECK) apply to that item, so the order of lines carries
 * meaning. The fixture writes the text to a file, reads its first keyword and hands the reader to
 * the loader. Saved text is compared byte for byte, which fixes where the writer breaks its lines.
 */
#include "gamedata/objects/item_entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/containers/linked_lists.h"
#include "gamedata/character/container.h"
#include "gamedata/records_support.h"

namespace {

class ItemEntriesTest : public DataFileDirTest {
 protected:
  // Opens the file and reads up to its first keyword, which must be the given one.
  void OpenAt(const std::string& text, const char* keyword) {
    Write("block.dat", text);
    ASSERT_EQ(reader_.Open("block.dat"), 1);
    const char* first = reader_.NextKeyword();
    ASSERT_NE(first, nullptr);
    ASSERT_STREQ(first, keyword);
  }

  std::unique_ptr<CIContainer> ReadBlock(const std::string& text) {
    OpenAt(text, "INV:");
    // A fatal assertion returns only from OpenAt itself, so the failure has to be asked for here
    // before the reader is used.
    if (HasFatalFailure()) return nullptr;  // the file was not opened
    return std::unique_ptr<CIContainer>(LoadContainerEntries(&reader_));
  }

  // Stays open after a block is read, so a test can check which keyword the loader left for the
  // next caller.
  CDataFile reader_;
};

std::string Saved(const CIContainer* container) {
  return WrittenBy("saved.dat", [&](FILE* file) { EXPECT_EQ(SaveContainerEntries(file, container), 1); });
}

TEST_F(ItemEntriesTest, ContainerBlockWithVehiclesAndSecondaryLinesRoundTripsByteForByte) {
  // Each entry is position, definition ID and quantity. Position 4 is left out, and the second V:
  // line follows two entries, so it belongs to the later one at position 6.
  const std::string block =
      "INV: 2500; 1 3 2; 2 5 1\n"
      "CHARGES: 3\n"
      "INVEX: 3 7 1\n"
      "V: 4 2 10 12 30\n"
      "VNAME: \"Sea Hawk\"\n"
      "SECCHECK\n"
      "INVEX: 5 3 4; 6 7 1\n"
      "V: 9 2 -1 -1 0\n"
      "END\n";
  std::unique_ptr<CIContainer> container = ReadBlock(block + "NEXT: 1\n");
  ASSERT_NE(container, nullptr);
  EXPECT_STREQ(reader_.NextKeyword(), "NEXT:");  // the block ends at its END line

  EXPECT_EQ(container->weight, 2500);  // kept as written, not recomputed
  CGItem* first = static_cast<CGItem*>(container->items->GetAt(0));
  CGItem* boat = static_cast<CGItem*>(container->items->GetAt(2));
  // GetAt counts the items in the container and not their positions: with position 4 missing,
  // index 4 is the item at position 6.
  CGItem* unplaced = static_cast<CGItem*>(container->items->GetAt(4));
  ASSERT_TRUE(first && boat && unplaced);
  EXPECT_EQ(first->defID, 3);
  EXPECT_EQ(first->quantity, 2);
  EXPECT_EQ(static_cast<CGItem*>(container->items->GetAt(1))->charges, 3);
  ASSERT_NE(boat->GetVehicle(), nullptr);
  EXPECT_STREQ(boat->GetVehicle()->name, "Sea Hawk");
  EXPECT_EQ(boat->GetVehicle()->head.x, 10);
  EXPECT_EQ(boat->flags & kItemSecCheck, kItemSecCheck);
  EXPECT_EQ(unplaced->GetVehicle()->head.x, -1);

  EXPECT_EQ(Saved(container.get()), block);
}

TEST_F(ItemEntriesTest, TwoPlainItemsShareTheInvLineAndAnEmptyContainerIsWeightAndEnd) {
  CIContainer container;
  container.Init();
  container.weight = 40;
  EXPECT_EQ(Saved(&container), "INV: 40\nEND\n");
  // AddHead puts each item in front, so position 2 goes in first to end up behind position 1. The
  // arguments are position, definition, quantity and ID, which turns 2, 5, 8 into the entry 2 8 5.
  container.items->AddHead(MakeItem(2, nullptr, 5, 8));
  container.items->AddHead(MakeItem(1, nullptr, 1, 4));
  std::string saved = Saved(&container);
  EXPECT_EQ(saved, "INV: 40; 1 4 1; 2 8 5\nEND\n");

  std::unique_ptr<CIContainer> back = ReadBlock(saved);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->weight, 40);
  EXPECT_EQ(static_cast<CGItem*>(back->items->GetAt(0))->defID, 4);
  EXPECT_EQ(static_cast<CGItem*>(back->items->GetAt(1))->defID, 8);
}

TEST_F(ItemEntriesTest, ChargesAreWrittenOnlyWhenTheyDifferFromTheDefinition) {
  ItemDefs defs(5);
  CGItemDef* wand = defs.Add(3, "Wand", kItemTypeSpell, 0, 5);
  CIContainer container;
  container.Init();
  CGItem* full = MakeItem(3, wand, 1);  // SetDef gives it the definition's 5
  CGItem* used = MakeItem(2, wand, 1);
  used->charges = 3;
  CGItem* empty = MakeItem(1, nullptr, 1, 3);  // charges 0
  container.items->AddHead(full);
  container.items->AddHead(used);
  container.items->AddHead(empty);
  // Only the used wand differs from its definition, 3 against 5. Its CHARGES: line must follow it
  // directly, so the INV: line ends at position 2 and position 3 starts an INVEX: line. The item
  // without a definition has 0 charges and gets no line.
  EXPECT_EQ(Saved(&container), "INV: 0; 1 3 1; 2 3 1\nCHARGES: 3\nINVEX: 3 3 1\nEND\n");
}

TEST_F(ItemEntriesTest, BadBlocksFailWithTheirMessages) {
  struct Case {
    const char* name;
    const char* block;
    const char* message;
  };
  // Each block breaks one rule: a secondary line needs an item before it, a name needs a vehicle
  // from an earlier V: line, definition IDs may not be 0, and the weight and entries must be
  // numbers.
  const Case cases[] = {
      {"secondary line before any entry", "INV: 0\nCHARGES: 2\nEND\n", "ERROR (LoadInventorySecEntries): Failed\n"},
      {"vehicle of definition 0", "INV: 0; 1 7 1\nV: 1 0 3 3 10\nEND\n", "ERROR: Must define type ID\n"},
      {"name without vehicle", "INV: 0; 1 7 1\nVNAME: \"Boat\"\nEND\n", "ERROR (LoadInventorySecEntries): Failed\n"},
      {"entry of definition 0", "INV: 0; 1 0 1\nEND\n", "ERROR (LoadLLInventoryEntry): Must define type ID\n"},
      {"entry that is no number", "INV: 0; sword\nEND\n", "ERROR (LoadLLInventoryEntry): Invalid syntax: sword\n"},
      {"no weight", "INV: heavy\nEND\n", "ERROR (LoadContainerEntries): Could not read weight\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CIContainer> container;
    std::string output = CaptureOutput([&] { container = ReadBlock(c.block); });
    // Items read before the fault are not handed out: one bad line costs the whole container.
    EXPECT_EQ(container, nullptr);
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
}

TEST_F(ItemEntriesTest, TheEndOfTheFileEndsABlockWithoutEnd) {
  // The text stops right after SECCHECK, without a line end, and the flag must still reach the
  // item.
  std::unique_ptr<CIContainer> container = ReadBlock("INV: 7; 1 2 3\nSECCHECK");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(static_cast<CGItem*>(container->items->GetAt(0))->flags, kItemSecCheck);
}

TEST_F(ItemEntriesTest, WordsThatAreNoSecondaryLineAreSkipped) {
  std::unique_ptr<CIContainer> container = ReadBlock("INV: 5; 1 2 3\n# a note\nMYSTERY 4 5\nINVEX: 2 4 6\nEND\n");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(static_cast<CGItem*>(container->items->GetAt(1))->defID, 4);
}

TEST_F(ItemEntriesTest, AnEntryOutsideTheListIsDroppedWithItsSecondaryLines) {
  // The list below has 10 positions, so 40 falls outside while 1 and 4 fit.
  ASSERT_NO_FATAL_FAILURE(OpenAt("INVEX: 1 3 2; 40 5 1\nCHARGES: 9\nV: 1 2 3 4 5\nVNAME: \"Lost\"\nINVEX: 4 6 1\nCHARGES: 2\n", "INVEX:"));
  CVPList* items = new CVPList;
  items->Init(10);
  CLastItem last;
  std::string output = CaptureOutput([&] {
    // Dropping position 40 prints a message but still returns 1, so the load can go on.
    EXPECT_EQ(LoadInventoryEntry(&reader_, items, &last), 1);
    reader_.SkipLine();
    // The three lines are CHARGES:, V: and VNAME: of the dropped item. They must be accepted
    // without effect, since failing on them would stop the load.
    for (int line = 0; line < 3; ++line) {
      const char* word = reader_.NextKeyword();
      EXPECT_EQ(LoadInventorySecEntries(word, &reader_, &last), 1) << word;
      reader_.SkipLine();
    }
    EXPECT_STREQ(reader_.NextKeyword(), "INVEX:");
    EXPECT_EQ(LoadInventoryEntry(&reader_, items, &last), 1);
    reader_.SkipLine();
    EXPECT_EQ(LoadInventorySecEntries(reader_.NextKeyword(), &reader_, &last), 1);
  });
  EXPECT_EQ(output, "ERROR (LoadInventoryEntry): Could not load item 40\n");
  CGItem* first = static_cast<CGItem*>(items->GetAt(0));
  CGItem* fourth = static_cast<CGItem*>(items->GetAt(3));
  ASSERT_TRUE(first && fourth);
  // The 9 charges were meant for the dropped item and must not fall back to position 1, the last
  // item that was stored.
  EXPECT_EQ(first->charges, 0);
  EXPECT_EQ(fourth->charges, 2);
  FreeItemList(items);
}

TEST_F(ItemEntriesTest, AnEntryForAFilledPositionReplacesTheOldItem) {
  ASSERT_NO_FATAL_FAILURE(OpenAt("INVEX: 2 3 1; 2 5 7\n", "INVEX:"));
  CVPList* items = new CVPList;
  items->Init(4);
  CLastItem last;
  EXPECT_EQ(LoadInventoryEntry(&reader_, items, &last), 1);
  EXPECT_EQ(static_cast<CGItem*>(items->GetAt(1))->defID, 5);
  // The remembered item must be the replacement, or the secondary lines that follow would go to an
  // item no longer in the list.
  EXPECT_EQ(last.item, items->GetAt(1));
  FreeItemList(items);
}

TEST_F(ItemEntriesTest, VehicleLineAndNameLine) {
  ASSERT_NO_FATAL_FAILURE(OpenAt("V: 3 2 7 8 25\n", "V:"));
  CGVehicle* vehicle = nullptr;
  EXPECT_EQ(LoadVehicleEntry(&reader_, &vehicle), 1);
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(WrittenBy("v.dat", [&](FILE* f) { SaveVehicleEntry(f, vehicle); }), "V: 3 2 7 8 25\n");
  // A vehicle without a name writes no VNAME: line at all, not an empty pair of quotes.
  EXPECT_EQ(WrittenBy("v.dat", [&](FILE* f) { SaveVehicleName(f, vehicle); }), "");
  vehicle->name = AllocString("Dawn");
  EXPECT_EQ(WrittenBy("v.dat", [&](FILE* f) { SaveVehicleName(f, vehicle); }), "VNAME: \"Dawn\"\n");
  // A null vehicle is refused with 0. The stream is just a valid one to pass.
  EXPECT_EQ(SaveVehicleEntry(stdout, nullptr), 0);
  delete vehicle;
}

}  // namespace
