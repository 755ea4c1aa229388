/*
 * Loads treasure tables from a scenario file or from inside a map file, writes them back, and
 * rolls on their entries. A table is either a SELECT table, whose entries hold running totals and
 * of which one is drawn, or one whose entries are rolled independently. Slots are numbered from 0
 * and tables are stored under their ID. The random tests seed the generator right before the call,
 * since each draw moves it on.
 */
#include "gamedata/tables/treasure_ex.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/records_support.h"

namespace {

class TreasureExTest : public DataFileDirTest {
 protected:
  void TearDown() override {
    FreeTreasureExList(list_);
    DataFileDirTest::TearDown();
  }
  // Does not free an earlier list, so a test that loads again after a success has to free it
  // first.
  std::string Load(const std::string& text) {
    Write("DATA1/treasureex.dat", text);
    return CaptureOutput([&] { list_ = LoadTreasureExFile(1); });
  }
  CGTreasureExTable* Table(int id) const { return static_cast<CGTreasureExTable*>(list_->Get(id)); }

  // Reads an inline table from a map file whose first line carries its keyword.
  CGTreasureExTable* ReadInline(const std::string& text) {
    Write("map1.dat", text);
    if (!reader_.Open("map1.dat") || !reader_.NextKeyword()) return nullptr;
    return LoadTreasureExTable(&reader_);
  }

  CVPList* list_ = nullptr;
  // A member, so that a test can read on after the table and see where the loader stopped.
  CDataFile reader_;
};

// The first draw of the seed that makes RandomInt(1, max) give the value.
uint32_t SeedFor(int value, int max) {
  for (uint32_t seed = 1;; ++seed) {
    SeedRandomWith(seed);
    if (RandomInt(1, max) == value) return seed;
  }
}

TEST_F(TreasureExTest, SelectTableKeepsRunningTotalsAndSelectsByThem) {
  // The TABLE: line gives ID 3, two slots and the type. An E: line gives chance, ID, dice count,
  // dice sides and amount.
  EXPECT_EQ(Load("LIST: 4\nTABLE: 3 2 SELECT\nE: 10 5 0 0 2\nE: 30 6 1 4 0\n"), "");
  ASSERT_NE(list_, nullptr);
  CGTreasureExTable* table = Table(3);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->type, kTreasureTableSelect);
  EXPECT_EQ(table->GetEntry(0)->chance, 10);
  // Stored as a running total: 10 + 30 = 40, which is also the table's total.
  EXPECT_EQ(table->GetEntry(1)->chance, 40);
  EXPECT_EQ(table->GetTotal(), 40);
  EXPECT_EQ(table->GetEntry(1)->diceSides, 4);

  // 11 is the lowest draw that passes the first entry's 10, so it selects the second; a draw of
  // exactly 10 still belongs to the first.
  SeedRandomWith(SeedFor(11, 40));
  EXPECT_EQ(table->Select(), table->GetEntry(1));
  SeedRandomWith(SeedFor(10, 40));
  EXPECT_EQ(table->Select(), table->GetEntry(0));
}

TEST_F(TreasureExTest, InlineSelectTableRoundTripsByteForByte) {
  const std::string select = "TRTAB: 2 SELECT\nE: 10 5 0 0 2\nS: 30 2 1 6 0\nEND\n";
  std::unique_ptr<CGTreasureExTable> table(ReadInline(select + "NEXT\n"));
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(reader_.NextKeyword(), "NEXT");  // the table ends at its END
  EXPECT_EQ(table->GetEntry(0)->chance, 10);
  EXPECT_EQ(table->GetEntry(1)->chance, 40);
  EXPECT_EQ(table->GetEntry(1)->kind, kTreasureEntryTable);
  // The second entry holds 40 in memory but must be written as 30, so saving has to take the
  // previous total off again.
  EXPECT_EQ(WrittenBy("out.dat", [&](FILE* f) { EXPECT_EQ(SaveTreasureExTable(f, table.get(), "TRTAB"), 1); }), select);

  // Four slots and three entries: the size is written back rather than the number of entries, and
  // no type word is added when none was read.
  const std::string ind = "TRTAB: 4\nE: 0 5 2 6 1\nA: 9 250\nS: 25 3 0 0 0\nEND\n";
  table.reset(ReadInline(ind));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(WrittenBy("out.dat", [&](FILE* f) { SaveTreasureExTable(f, table.get(), "TRTAB"); }), ind);
}

TEST_F(TreasureExTest, ATypeNumberIsAcceptedAndWrittenBackWithoutAWord) {
  std::unique_ptr<CGTreasureExTable> table(ReadInline("TRTAB: 1 5\nE: 20 3 0 0 1\nEND\n"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->type, 5);
  EXPECT_EQ(table->GetEntry(0)->chance, 20);  // no running total outside SELECT
  // A null keyword makes the writer use TABLE:. The type 5 is not written, so reading this text
  // again would not restore it.
  EXPECT_EQ(WrittenBy("out.dat", [&](FILE* f) { SaveTreasureExTable(f, table.get(), nullptr); }),
            "TABLE: 1\nE: 20 3 0 0 1\nEND\n");
}

TEST_F(TreasureExTest, FailuresFreeEverythingRead) {
  struct Case {
    const char* text;
    const char* output;
  };
  // In the first row the A: line is accepted by table 1 but refused by the SELECT table. In the
  // last one 30000 is accepted as a running total, and 30000 + 3000 = 33000 is refused.
  const Case cases[] = {
      {"LIST: 2\nTABLE: 1 1\nA: 4 1\nTABLE: 2 1 SELECT\nA: 5 1\n",
       "ERROR (Add): Invalid chance for SELECT\nERROR (LoadTreasureExDefs): Failed\n"},
      {"LIST: 2\nTABLE: 1 2\nE: 1 1 0 0 0\nE: 2 2 0 0 0\nE: 3 3 0 0 0\n",
       "ERROR (Add): Too many entries (increase table size)\nERROR (LoadTreasureExDefs): Failed\n"},
      {"LIST: 2\nE: 1 1 0 0 0\n",
       "ERROR (LoadTreasureExDefs): Table not defined\nERROR (LoadTreasureExDefs): Failed\n"},
      {"LIST: 2\nTABLE: 1 1 LOTS\n",
       "ERROR (LoadTreasureExDefs): Invalid table type: LOTS\nERROR (LoadTreasureExDefs): Failed\n"},
      {"LIST: 2\nTABLE: 0 1\n", "ERROR (LoadTreasureExDefs): Failed\n"},
      {"LIST: 2\nTABLE: 1 0\n", "ERROR (LoadTreasureExDefs): Failed\n"},
      {"LIST: 2\nTABLE: 3 1\n",
       "ERROR (LoadTreasureExDefs): Could not add table to list\nERROR (LoadTreasureExDefs): Failed\n"},
      {"LIST: 2\nTABLE: 1 1\nE:\n",
       "ERROR (LoadTreasureExDefs): Invalid syntax for entry\nERROR (LoadTreasureExDefs): Failed\n"},
      {"TABLE: 1 1\n", "ERROR (LoadTreasureExDefs): Could not get list\n"},
      {"LIST: 2\nTABLE: 1 1 SELECT\nE: 30000 1 0 0 0\nTABLE: 2 2 SELECT\nE: 30000 1 0 0 0\nE: 3000 2 0 0 0\n",
       "ERROR (Add): Invalid chance for SELECT\nERROR (LoadTreasureExDefs): Failed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Load(c.text), c.output);
    EXPECT_EQ(list_, nullptr);
  }
}

TEST_F(TreasureExTest, EndStopsTheFileAndUnknownWordsArePassedOverOneByOne) {
  // Table 3 lies inside a block comment and table 2 comes after END, so neither is loaded. NOTE is
  // skipped as one word, not as a line, which leaves the E: behind it to be read.
  EXPECT_EQ(Load("LIST: 3\n/* tables\nTABLE: 3 1\n*/\nTABLE: 1 1 IND\nNOTE E: 50 8 0 0 3\nEND\nTABLE: 2 1\n"), "");
  ASSERT_NE(list_, nullptr);
  ASSERT_NE(Table(1), nullptr);
  EXPECT_EQ(Table(1)->GetEntry(0)->id, 8);  // read after the unknown word NOTE
  EXPECT_EQ(Table(2), nullptr);
  EXPECT_EQ(Table(3), nullptr);
}

TEST_F(TreasureExTest, ASelfReferringTableLoadsAndKeepsItsReference) {
  // The S: line names table 1, the table it stands in. Loading keeps just the ID and does not
  // follow it, so the reference cannot send the loader round in a loop.
  EXPECT_EQ(Load("LIST: 1\nTABLE: 1 2\nS: 0 1 0 0 1\nE: 50 4 0 0 0\n"), "");
  ASSERT_NE(list_, nullptr);
  const CGTreasureExEntry* self = Table(1)->GetEntry(0);
  EXPECT_EQ(self->kind, kTreasureEntryTable);
  EXPECT_EQ(self->id, 1);
  SeedRandomWith(5);
  int firstDraw = NextRandom();
  SeedRandomWith(5);
  // The generator is seeded again before this, so if the roll took a draw, the next number would
  // no longer equal firstDraw.
  EXPECT_EQ(self->RollChance(), 1);
  EXPECT_EQ(NextRandom(), firstDraw);  // chance 0 draws nothing
}

// A sub-table's repeat (its amount, or its dice's highest roll) is held to
// kMaxTreasureRepeat where the line is read: a line past it is refused alone
// and the rest of the file loads.
TEST_F(TreasureExTest, ARepeatPastTheLimitIsRefusedWhereItIsRead) {
  // The repeat tested is dice count times sides plus amount: 10 * 100 + 0 = 1000 is accepted, one
  // more is refused, and 255 * 255 = 65025 is far past it. 2147483648 is held to 2147483647 before
  // the test, so that number appears in the message.
  const struct {
    const char* line;
    const char* printed;
    uint8_t kind;  // of slot 0 afterwards; 0 none
  } rows[] = {
      {"S: 0 7 0 0 1000\n", "", kTreasureEntryTable},
      {"S: 0 7 0 0 1001\n", "ERROR (LoadTreasureExDefs): Repeat count 1001 of table 7 past the limit of 1000\n", 0},
      {"S: 0 7 0 0 2000000000\n",
       "ERROR (LoadTreasureExDefs): Repeat count 2000000000 of table 7 past the limit of 1000\n", 0},
      {"S: 0 7 0 0 2147483648\n",
       "ERROR (LoadTreasureExDefs): Repeat count 2147483647 of table 7 past the limit of 1000\n", 0},
      {"S: 0 7 0 0 -2147483648\n", "", kTreasureEntryTable},  // rolls nothing
      {"S: 0 7 10 100 0\n", "", kTreasureEntryTable},
      {"S: 0 7 10 100 1\n", "ERROR (LoadTreasureExDefs): Repeat count 1001 of table 7 past the limit of 1000\n", 0},
      {"S: 0 7 255 255 0\n", "ERROR (LoadTreasureExDefs): Repeat count 65025 of table 7 past the limit of 1000\n", 0},
      {"E: 0 7 0 0 2000000000\n", "", kTreasureEntryItem},  // an item's amount is one sum, not a repeat
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    FreeTreasureExList(list_);
    list_ = nullptr;
    // An A: line follows every row. If the row was refused it lands in slot 0, otherwise in slot
    // 1, which tells whether a refused line used up a slot.
    EXPECT_EQ(Load(std::string("LIST: 1\nTABLE: 1 2\n") + row.line + "A: 4 1\n"), row.printed);
    ASSERT_NE(list_, nullptr);
    const CGTreasureExEntry* first = Table(1)->GetEntry(0);
    ASSERT_NE(first, nullptr);
    if (row.kind == 0) {
      EXPECT_EQ(first->kind, kTreasureEntryAmount);  // the next line took the slot
      EXPECT_EQ(Table(1)->GetEntry(1), nullptr);
    } else {
      EXPECT_EQ(first->kind, row.kind);
    }
  }
}

TEST_F(TreasureExTest, InlineTableNeedsACountAndNoTableLines) {
  EXPECT_EQ(ReadInline("TRTAB:\n"), nullptr);
  EXPECT_EQ(ReadInline("TRTAB: 0\n"), nullptr);
  // An inline table has no list to put further tables in, so a TABLE: line inside it is an error
  // and the table read so far is not returned.
  std::string output = CaptureOutput([&] { EXPECT_EQ(ReadInline("TRTAB: 1\nTABLE: 2 1\nEND\n"), nullptr); });
  EXPECT_EQ(output, "ERROR (LoadTreasureExDefs): List not defined\nERROR (LoadTreasureExDefs): Failed\n");
  output = CaptureOutput([&] { EXPECT_EQ(LoadTreasureExTable(nullptr), nullptr); });
  EXPECT_EQ(output, "ERROR (LoadTreasureExTable): Missing parameter(s)\n");
}

TEST(TreasureExEntry, RollAmount) {
  CGTreasureExEntry entry;
  EXPECT_EQ(entry.RollAmount(), 1);  // no dice, amount 0
  entry.amount = 7;
  EXPECT_EQ(entry.RollAmount(), 7);
  entry.diceCount = 2;
  entry.diceSides = 4;
  entry.amount = 3;
  SeedRandomWith(1);  // draws 41, 18467
  // Each die is 1 + draw % 4: 41 gives 2 and 18467 gives 4, so the amount is 3 + 2 + 4 = 9.
  EXPECT_EQ(entry.RollAmount(), 3 + (1 + 41 % 4) + (1 + 18467 % 4));
  for (int i = 0; i < 200; ++i) {
    int amount = entry.RollAmount();
    // Two dice with four sides give 2 to 8, and the fixed 3 shifts that to 5 to 11.
    EXPECT_GE(amount, 5);
    EXPECT_LE(amount, 11);
  }
}

TEST(TreasureExEntry, RollChanceIsAtMostTheChance) {
  CGTreasureExEntry entry;
  entry.chance = 42;
  SeedRandomWith(1);  // 1 + 41 % 100 = 42
  EXPECT_EQ(entry.RollChance(), 1);
  // The same roll of 42 is now one too high.
  entry.chance = 41;
  SeedRandomWith(1);
  EXPECT_EQ(entry.RollChance(), 0);
}

TEST(TreasureExTable, AddOutsideTheSlotsLeavesTheEntryToTheCaller) {
  CGTreasureExTable table;
  ASSERT_EQ(table.Init(1), 1);
  CGTreasureExEntry* entry = new CGTreasureExEntry;
  // With one slot the only index is 0. A refused Add does not take the entry over, so the test
  // deletes it below.
  std::string output = CaptureOutput([&] { EXPECT_EQ(table.Add(1, entry), 0); });
  EXPECT_EQ(output, "ERROR (Add): Too many entries (increase table size)\n");
  EXPECT_EQ(table.GetEntry(1), nullptr);
  delete entry;
  EXPECT_EQ(table.Select(), nullptr);  // an IND table without total
  EXPECT_EQ(ParseTreasureTableType("SELECT"), 2);
  // Type words are matched with their case, and an unknown word gives 0, while digits are taken as
  // the type number itself.
  EXPECT_EQ(ParseTreasureTableType("select"), 0);
  EXPECT_EQ(ParseTreasureTableType("7"), 7);
  // An empty slot is skipped when saving, so only the size and END appear. A table that was never
  // given a size is refused instead.
  output = CaptureOutput([&] { EXPECT_EQ(SaveTreasureExTable(stdout, &table, nullptr), 1); });
  EXPECT_EQ(output, "TABLE: 1\nEND\n");
  CGTreasureExTable empty;
  output = CaptureOutput([&] { EXPECT_EQ(SaveTreasureExTable(stdout, &empty, nullptr), 0); });
  EXPECT_EQ(output, "ERROR (SaveTreasureExTable): Invalid table; size is 0\n");
}

}  // namespace
