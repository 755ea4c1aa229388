/*
 * Loads encounter tables from text files and rolls on them. The loading tests go through the
 * fixture, which writes the file, captures what the loader prints and takes ownership of the
 * table; the roll tests build a table in memory with Init and AddEntry. Entries keep running
 * totals of their chances, so a roll draws one number from 1 to the total and picks the first
 * entry that reaches it. Expected results come from replaying the random generator with the same
 * seed just before each roll.
 */
#include "gamedata/tables/encounter_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/data_file_dir.h"
#include "framework/utilities/utilities.h"

namespace {

class EncounterTableTest : public DataFileDirTest {
 protected:
  // Writes the text as table 2 of DATA1 and loads it by those two numbers. The printed text stays
  // in output_ until the next Load, and the caller owns the table returned.
  std::unique_ptr<CGEncTable> Load(const std::string& text, int* result = nullptr) {
    Write("DATA1/enctab2.dat", text);
    CGEncTable* table = nullptr;
    testing::internal::CaptureStdout();
    int loaded = LoadEncTableFile(&table, 1, 2);
    output_ = testing::internal::GetCapturedStdout();
    if (result) *result = loaded;
    // A nonzero result must come with a table and a zero result without one; both sides are
    // reduced to 0 or 1 because they differ in type.
    EXPECT_EQ(loaded ? 1 : 0, table ? 1 : 0);
    return std::unique_ptr<CGEncTable>(table);
  }
  std::string output_;
};

// The draws the roll must take, from the same seed.
std::vector<int> Draws(uint32_t seed, std::vector<std::pair<int, int>> ranges) {
  SeedRandomWith(seed);
  std::vector<int> draws;
  for (auto [min, max] : ranges) draws.push_back(RandomInt(min, max));
  // Seeding again puts the generator back at the start, so the roll that follows takes the very
  // draws listed here.
  SeedRandomWith(seed);
  return draws;
}

TEST_F(EncounterTableTest, ReadsTheHeadAndTheEntries) {
  auto table = Load(
      "KESTRELVAN1987 DATA V1\n"
      "ENCTABLE: 3 4 50 2\n"
      "TCAP: WATER\n"  // before the first entry: ignored
      "ENC: 10 CREATURE 7\n"
      "TCAP: LAND\n"
      "TEMPDEF\n"
      "# ENC: 99 ITEM 1\n"
      "ENC: 30 SCRIPT 12\n"
      "TCAP:\n"
      "ENC: 5 TRIGGER 3\n"
      "ENC: 40 ITEM 8\n"  // beyond the capacity
      "TCAP: WATER\n"
      "FILL\n"
      "AGRO: 258\n");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetCapacity(), 3);
  EXPECT_EQ(table->frequency, 4);
  EXPECT_EQ(table->chance, 50);
  EXPECT_EQ(table->GetMaxCount(), 2);
  EXPECT_EQ(table->fill, 1);
  EXPECT_EQ(table->aggression, 255);  // an amount: 258 held to its byte
  EXPECT_EQ(output_, "ERROR (Random encounter table loader): Could not add entry\n");
  // The dropped entry takes no share, and the TCAP: after it changes nothing.
  EXPECT_EQ(table->total, 45);
  // The chances are running totals: 10, then 10 + 30 = 40, then 40 + 5 = 45. TCAP: and TEMPDEF
  // lines apply to the entry before them, which is why only the first has a move class and a flag.
  struct Expected {
    int chance, kind, id, moveClass, flags;
  } expected[] = {{10, 1, 7, 5, 1}, {40, 6, 12, 0, 0}, {45, 5, 3, 0, 0}};
  ASSERT_EQ(table->GetEntryCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const CGEncEntry* entry = table->GetEntry(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(entry->chance, expected[i].chance);
    EXPECT_EQ(entry->kind, expected[i].kind);
    EXPECT_EQ(entry->id, expected[i].id);
    EXPECT_EQ(entry->moveClass, expected[i].moveClass);
    EXPECT_EQ(entry->flags, expected[i].flags);
  }
}

// The head's and the entries' numbers are held to their fields: an ID past
// 16 bits does not wrap onto a small one.
TEST_F(EncounterTableTest, NumbersPastTheirFieldsAreHeldAtTheirEdges) {
  // Both large values are chosen to expose a wrap: 4294967298 would become 2 in 32 bits, and 65543
  // would become 7 in 16 bits.
  auto table = Load("ENCTABLE: 2 99999999999 -99999999999 4294967298\nENC: 3 CREATURE 65543\nENC: 1 ITEM -1\n");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->frequency, INT32_MAX);
  EXPECT_EQ(table->chance, INT32_MIN);
  EXPECT_EQ(table->GetMaxCount(), INT32_MAX);
  ASSERT_EQ(table->GetEntryCount(), 2);
  EXPECT_EQ(table->GetEntry(0)->id, 65535);
  EXPECT_EQ(table->GetEntry(1)->id, 65535);  // -1 as the 16-bit field holds it
}

TEST_F(EncounterTableTest, LongKindWordIsCutAndTheIDStillRead) {
  // A kind word of 200 letters matches no kind and gives 0. The reader must still skip the whole
  // word, or its tail would be taken for the ID instead of 44.
  auto table = Load("ENCTABLE: 2 1 100 5\nENC: 3 " + std::string(200, 'C') + " 44\nENC: 1 VEHICLE 2\n");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->GetEntryCount(), 2);
  EXPECT_EQ(table->GetEntry(0)->kind, 0);
  EXPECT_EQ(table->GetEntry(0)->id, 44);
  EXPECT_EQ(table->GetEntry(1)->kind, 2);
}

TEST_F(EncounterTableTest, RefusedFiles) {
  // In turn: a head with no space after its keyword, an entry without any head, and a negative
  // capacity.
  for (const char* text : {"ENCTABLE:3 1 1 1\nENC: 1 ITEM 1\n", "ENC: 1 ITEM 1\n", "ENCTABLE: -1 1 1 1\n"}) {
    SCOPED_TRACE(text);
    int result = -1;
    EXPECT_FALSE(Load(text, &result));
    EXPECT_EQ(result, 0);
  }
  CGEncTable* table = nullptr;
  // No file was written for table 9, so the load fails and the pointer stays null.
  EXPECT_EQ(LoadEncTableFile(&table, 1, 9), 0);
  EXPECT_EQ(table, nullptr);
}

TEST_F(EncounterTableTest, RollPicksByCumulativeChance) {
  CGEncTable table;
  ASSERT_EQ(table.Init(2), 1);
  CGEncEntry* first = table.AddEntry(10, 1, 1);
  CGEncEntry* second = table.AddEntry(30, 1, 2);
  // Successful rolls count towards the maximum and a forced roll gives nothing once it is reached,
  // so the limit is set high to leave room for the loop.
  table.maxCount = 1000;
  // A forced roll draws only 1..total: find seeds that draw 10 and 11.
  int seen10 = 0, seen11 = 0;
  // With chances 10 and 30 the total is 40. A draw of 10 is the last that belongs to the first
  // entry and 11 the first that belongs to the second, so both sides of the border must be seen.
  for (uint32_t seed = 1; seed < 2000 && !(seen10 && seen11); ++seed) {
    int draw = Draws(seed, {{1, 40}})[0];
    CGEncEntry* got = table.Roll(kEncRollForced);
    EXPECT_EQ(got, draw <= 10 ? first : second) << "draw " << draw;
    seen10 |= draw == 10;
    seen11 |= draw == 11;
  }
  EXPECT_TRUE(seen10 && seen11);
}

TEST_F(EncounterTableTest, TurnRollsFollowFrequencyMaximumAndChance) {
  CGEncTable table;
  ASSERT_EQ(table.Init(1), 1);
  CGEncEntry* entry = table.AddEntry(5, 1, 1);
  table.frequency = 3;
  table.chance = 100;
  table.maxCount = 1;
  SeedRandomWith(42);
  // At frequency 3 the first two turn rolls give nothing and the third gives the entry; chance 100
  // rules out a failed chance roll as the cause.
  EXPECT_EQ(table.Roll(kEncRollTurn), nullptr);
  EXPECT_EQ(table.Roll(kEncRollTurn), nullptr);
  EXPECT_EQ(table.Roll(kEncRollTurn), entry);
  EXPECT_EQ(table.GetEncCount(), 1);
  // The maximum is reached: only mode 2 still gives one.
  EXPECT_EQ(table.Roll(kEncRollForced), nullptr);
  EXPECT_EQ(table.Roll(kEncRollUnlimited), entry);
  EXPECT_EQ(table.GetEncCount(), 2);
  // The count is 2 and is lowered three times: it stops at 0 and does not go negative.
  table.DecCount();
  table.DecCount();
  table.DecCount();
  EXPECT_EQ(table.GetEncCount(), 0);

  // The chance is tested against one draw of 1..100 before the entry draw.
  table.chance = 30;
  table.frequency = 1;
  for (uint32_t seed = 1; seed < 50; ++seed) {
    std::vector<int> draws = Draws(seed, {{1, 100}, {1, 5}});
    // The maximum is still 1, so without this reset the first success would block the later seeds
    // whatever they draw.
    table.SetEncCount(0);
    EXPECT_EQ(table.Roll(kEncRollTurn), draws[0] <= 30 ? entry : nullptr) << "seed " << seed;
  }
}

TEST_F(EncounterTableTest, EmptyTableRollsNothingWithoutDrawing) {
  CGEncTable table;
  ASSERT_EQ(table.Init(0), 1);
  table.maxCount = 3;
  testing::internal::CaptureStdout();
  EXPECT_EQ(table.Roll(kEncRollUnlimited), nullptr);
  // Capacity 0 is accepted by Init, but no entry fits. AddEntry refuses silently; the message
  // about an entry that could not be added comes from the file loader.
  EXPECT_EQ(table.AddEntry(1, 1, 1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(table.GetEncCount(), 0);
}

TEST_F(EncounterTableTest, SetEncCountOutsideTheLimitsIsReportedAndStored) {
  CGEncTable table;
  table.maxCount = 4;
  testing::internal::CaptureStdout();
  // The upper limit is inclusive: 4 prints nothing, so the captured text holds the report for 9
  // alone. The value is stored even when it is reported.
  table.SetEncCount(4);
  table.SetEncCount(9);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR (SetEncCount): Value outside limits (9 not in 0-4)\n");
  EXPECT_EQ(table.GetEncCount(), 9);
  testing::internal::CaptureStdout();
  table.SetEncCount(-1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR (SetEncCount): Value outside limits (-1 not in 0-4)\n");
}

}  // namespace
