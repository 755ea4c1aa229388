/*
 * Checks how treasure text becomes a list of tables, and how an entry rolls its amount. The loader
 * tests write a text into the fixture's data directory, load it into the shared list pointer, and
 * then read the tables back or compare the printed error. The roll tests need no file: they seed
 * the program's generator and predict the amount from its known draws. The generator's state is
 * global, so each roll test seeds it before rolling.
 */
#include "gamedata/tables/treasure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gamedata/records_support.h"

namespace {

class TreasureFileTest : public DataFileDirTest {
 protected:
  // Loads the text as DATA1\treasure.dat; the list (or null) and the output.
  int Load(const std::string& text, std::string* output = nullptr) {
    Write("DATA1/treasure.dat", text);
    int result = 0;
    // The lambda stores the loader's return value in result, because CaptureOutput itself returns
    // the printed text.
    std::string printed = CaptureOutput([&] { result = LoadTreasureFile(&list_, 1); });
    if (output) *output = printed;
    return result;
  }
  void TearDown() override {
    // After a refused load list_ is still null, so this call is reached with null as well as with
    // a real list.
    FreeTreasureList(list_);
    DataFileDirTest::TearDown();
  }
  // The cast is unchecked and list_ is dereferenced, so call this only after a load that returned
  // 1.
  CGTreasureTable* Table(int id) const { return static_cast<CGTreasureTable*>(list_->Get(id)); }

  CVPList* list_ = nullptr;
};

TEST_F(TreasureFileTest, EntryLinesKeepFiveValuesAndDropTheSecond) {
  ASSERT_EQ(Load("# treasure\nLIST: 3\nTABLE: 2 2\nE: 50 7 12 2 6 1\nE: 100 0 4\n"), 1);
  ASSERT_NE(list_, nullptr);
  // The size comes from the LIST count, not from the tables given: only table 2 of the 3 is
  // defined here.
  EXPECT_EQ(list_->GetSize(), 3);
  CGTreasureTable* table = Table(2);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetCount(), 2);
  const CGTreasureEntry* entry = table->GetEntry(0);
  EXPECT_EQ(entry->chance, 50);
  EXPECT_EQ(entry->itemID, 12);
  EXPECT_EQ(entry->diceCount, 2);
  EXPECT_EQ(entry->diceSides, 6);
  EXPECT_EQ(entry->bonus, 1);
  const CGTreasureEntry* partial = table->GetEntry(1);
  EXPECT_EQ(partial->itemID, 4);
  EXPECT_EQ(partial->diceCount, 0);  // values not given are 0
}

// Entry numbers past an int are held at its edges, not wrapped.
TEST_F(TreasureFileTest, EntryNumbersPastAnIntAreHeldAtItsEdges) {
  // Wrapping would show up here: 4294967300 is 2^32 + 4 and would become item 4, while 2147483648
  // would turn negative. The second E line gives the exact edges, which must come through
  // unchanged.
  ASSERT_EQ(Load("LIST: 1\nTABLE: 1 2\nE: 99999999999 7 4294967300 -99999999999 2147483648 -2147483649\n"
                 "E: -2147483648 0 2147483647 0 0 0\n"),
            1);
  CGTreasureTable* table = Table(1);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetCount(), 2);
  const CGTreasureEntry* entry = table->GetEntry(0);
  EXPECT_EQ(entry->chance, INT32_MAX);
  EXPECT_EQ(entry->itemID, INT32_MAX);
  EXPECT_EQ(entry->diceCount, INT32_MIN);
  EXPECT_EQ(entry->diceSides, INT32_MAX);
  EXPECT_EQ(entry->bonus, INT32_MIN);
  EXPECT_EQ(table->GetEntry(1)->chance, INT32_MIN);
  EXPECT_EQ(table->GetEntry(1)->itemID, INT32_MAX);
}

TEST_F(TreasureFileTest, TheFirstBadLineStopsTheLoadWithoutAList) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"LIST: 2\nE: 50 7 12 2 6 1\n", "ERROR (LoadTreasureDefs): Table not defined\n"},
      {"TABLE: 1 1\n", "ERROR (LoadTreasureDefs): List not defined\n"},
      {"LIST:\n", "ERROR (LoadTreasureDefs): Invalid syntax in LIST command\n"},
      {"LIST: -3\n", "ERROR (LoadTreasureDefs): LIST: count -3 is below 0\n"},
      // Cut to an int, this one would become a list of 8 (others, of gigabytes).
      {"LIST: -4294967288\n", "ERROR (LoadTreasureDefs): LIST: count -4294967288 is out of range\n"},
      // Past 64 bits the count is held at their edge, then refused.
      {"LIST: 99999999999999999999999\n",
       "ERROR (LoadTreasureDefs): LIST: count 9223372036854775807 is above the limit of 65535\n"},
      {"LIST: -99999999999999999999999\n",
       "ERROR (LoadTreasureDefs): LIST: count -9223372036854775808 is out of range\n"},
      {"LIST: 2\nTABLE:\n", "ERROR (LoadTreasureDefs): Invalid syntax in TABLE command\n"},
      {"LIST: 2\nTABLE: 3 1\n", "ERROR (LoadTreasureDefs): Could not add table to list\n"},
      {"LIST: 2\nTABLE: 1 -4\n", "ERROR (LoadTreasureDefs): Could not init table\n"},
      // A table ID past 16 bits does not wrap back onto table 1.
      {"LIST: 2\nTABLE: 65537 1\n", "ERROR (LoadTreasureDefs): Could not add table to list\n"},
      {"LIST: 2\nTABLE: 1 -4294967295\n", "ERROR (LoadTreasureDefs): Could not init table\n"},
      {"LIST: 2\nTABLE: 1 1\nE: 1 1 1 1 1 1\nE: 2 2 2 2 2 2\n",
       "ERROR (LoadTreasureDefs): Could not add entry to table\n"},
      {"LIST: 2\nTABLE: 1 1\nE:\n", "ERROR (LoadTreasureDefs): Could not read entry\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string output;
    EXPECT_EQ(Load(c.text, &output), 0);
    EXPECT_EQ(list_, nullptr);
    // The whole output is compared, so a second message from a later line would fail the case too.
    EXPECT_EQ(output, c.message);
  }
}

TEST_F(TreasureFileTest, LongWordsAreCutAndLoadingGoesOn) {
  // The first line holds two 9000-character words and no command. In the E line the six values
  // come before the 6000 spaces, so the trailing 9 is a seventh value.
  std::string text = std::string(9000, 'x') + " " + std::string(9000, 'y') + "\nLIST: 1\nTABLE: 1 1\nE: 5 0 " +
                     "7 1 4 0" + std::string(6000, ' ') + "9\n";
  ASSERT_EQ(Load(text), 1);
  ASSERT_NE(Table(1), nullptr);
  EXPECT_EQ(Table(1)->GetEntry(0)->itemID, 7);
}

TEST_F(TreasureFileTest, ATableGivenTwiceReplacesTheFirst) {
  ASSERT_EQ(Load("LIST: 1\nTABLE: 1 1\nE: 1 0 3 0 0 1\nTABLE: 1 2\nE: 2 0 4 0 0 1\n"), 1);
  // Capacity 2 comes from the second TABLE line, and item 4 in entry 0 shows that the earlier
  // entry was not kept in front of it.
  EXPECT_EQ(Table(1)->GetCapacity(), 2);
  EXPECT_EQ(Table(1)->GetEntry(0)->itemID, 4);
}

TEST_F(TreasureFileTest, AMissingFileGivesNoList) {
  EXPECT_EQ(LoadTreasureFile(&list_, 7), 0);
  EXPECT_EQ(list_, nullptr);
}

// Seed 1 draws 41, 18467, 6334, 26500, ... from the program's generator.
TEST(TreasureRoll, ChanceRollThenDiceInThatOrder) {
  CGTreasureEntry entry;
  entry.chance = 50;
  entry.diceCount = 2;
  entry.diceSides = 6;
  entry.bonus = 1;
  SeedRandomWith(1);
  // Worked out, 18467 % 6 is 5 and 6334 % 6 is 4, so the dice show 6 and 5 and the bonus makes 12.
  EXPECT_EQ(entry.Roll(), 1 + (1 + 18467 % 6) + (1 + 6334 % 6));  // 42 <= 50: the dice
  // Getting the fourth draw next proves that the roll used exactly three: one for the chance and
  // one for each die.
  EXPECT_EQ(NextRandom(), 26500);

  entry.chance = 41;  // 42 > 41: nothing, and only the chance was drawn
  SeedRandomWith(1);
  EXPECT_EQ(entry.Roll(), 0);
  EXPECT_EQ(NextRandom(), 18467);
}

TEST(TreasureRoll, ChanceHundredAlwaysRollsAndZeroNever) {
  CGTreasureEntry entry;
  entry.diceCount = 1;
  entry.diceSides = 4;
  SeedRandomWith(99);
  // The bonus is not set in this test, so the range of 1 to 4 also relies on a new entry starting
  // with a bonus of 0.
  for (int i = 0; i < 200; ++i) {
    entry.chance = 100;
    int amount = entry.Roll();
    EXPECT_GE(amount, 1);
    EXPECT_LE(amount, 4);
    entry.chance = 0;
    EXPECT_EQ(entry.Roll(), 0);
  }
}

}  // namespace
