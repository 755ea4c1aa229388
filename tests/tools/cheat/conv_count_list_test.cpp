// The conversation-count list and its count files: growth past the first
// pairs, the per-map file's bytes, totals over map files with 32-bit counts,
// and the reader's refusals.
#include "tools/cheat/conv_count_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/files/data_count.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "platform/startup.h"
#include "script/script_game_fixture.h"
#include "support/headless_fixture.h"
#include "support/temp_dir.h"
#include "tools/cheat/conv_count_tool.h"

namespace {

std::string ReadFile(const std::string& path) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return "<missing>";
  std::string text;
  for (int c = fgetc(file); c != EOF; c = fgetc(file)) text.push_back(static_cast<char>(c));
  fclose(file);
  return text;
}

class ConvCountTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitQuietHeadless(), 1); }
  void TearDown() override { plat::Shutdown(); }
  void WriteCountFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directory(kConvCountDir);
    ASSERT_NO_FATAL_FAILURE(WriteBytes(std::string(kConvCountDir) + "/" + name, text));
  }
  TempDir dir;
};

TEST_F(ConvCountTest, AListGrowsByThirtyTwoPairsWhenFull) {
  CGConvCountResultList list;
  ASSERT_EQ(list.Init(32), 1);
  for (uint16_t id = 1; id <= 32; ++id) ASSERT_NE(list.FindOrAdd(id), nullptr);
  EXPECT_EQ(list.GetSize(), 32);
  CGConvCountPair* added = list.FindOrAdd(500);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->id, 500);
  EXPECT_EQ(list.GetSize(), 64);
  // The old pairs stay where they were, and the new one is found.
  EXPECT_EQ(list.Find(7)->id, 7);
  EXPECT_EQ(list.Find(500), list.FindOrAdd(500));
  EXPECT_EQ(list.Find(501), nullptr);
}

TEST_F(ConvCountTest, InitRefusesASizeBelowOne) {
  for (int size : {0, -3}) {
    CGConvCountResultList list;
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(list.Init(size), 0); });
    EXPECT_EQ(printed, "ERROR (CGConvCountResultList::Init): Invalid list size " + std::to_string(size) + "\n");
  }
}

// Three creatures of NPC 7, one of NPC 9, one silent NPC and one plain
// creature: the map's file holds the LIST: line with the creature positions.
TEST_F(ConvCountTest, AMapsCountsAreShownAndSaved) {
  CGNPCDef talker7, talker9, silent;
  talker7.head.id = 7;
  talker7.convScript = 3;
  talker9.head.id = 9;
  talker9.talk = AllocString("Hello");
  silent.head.id = 4;
  CGCreature creatures[6];
  CGNPCDef* npcs[6] = {&talker7, &talker9, &talker7, &silent, nullptr, &talker7};
  CVPList list;
  ASSERT_EQ(list.Init(8), 1);
  for (int i = 0; i < 6; ++i) {
    creatures[i].npc = npcs[i];
    list.Set(i + 1, &creatures[i]);
  }
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(ConvCountCreatureList(&list, 3), 1); });
  EXPECT_EQ(printed, "Conv list:\n7: 3\n9: 1\n");
  EXPECT_EQ(ReadFile("Tool-ConvCount/map3.txt"), "LIST: 8\n7: 3\n9: 1\n");
  for (int i = 0; i < 8; ++i) list.Set(i + 1, nullptr);
}

// The counts add up over the map files, past what 16 bits hold; total.txt
// itself is not read again.
TEST_F(ConvCountTest, TheTotalAddsTheMapFiles) {
  ASSERT_NO_FATAL_FAILURE(WriteCountFile("map1.txt", "LIST: 4\n7: 30000\n12: 1\n"));
  ASSERT_NO_FATAL_FAILURE(WriteCountFile("map2.txt", "LIST: 2\n# a comment\n7: 30000\n3: 2\n"));
  ASSERT_NO_FATAL_FAILURE(WriteCountFile("total.txt", "LIST: 1\n7: 99\n"));
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(ConvCountTotal(1), 1); });
  EXPECT_EQ(printed, "map1.txt\nmap2.txt\n3: 2\n7: 60000\n12: 1\n");
  EXPECT_EQ(ReadFile("Tool-ConvCount/total.txt"), "LIST: 32\n3: 2\n7: 60000\n12: 1\n");
}

TEST_F(ConvCountTest, TheTotalStopsAtABadEntry) {
  struct Row {
    const char* file;
    const char* message;
  };
  const Row rows[] = {
      {"LIST: 2\n7: 0\n", "ERROR(TotalAccumConvCountFile): Invalid entry value \"0\""},
      {"LIST: 2\n7: -4\n", "ERROR(TotalAccumConvCountFile): Invalid entry value \"-4\""},
      {"LIST: 2\n7: many\n", "ERROR(TotalAccumConvCountFile): Invalid entry value \"many\""},
      {"LIST: 2\n7:\n", "ERROR(TotalAccumConvCountFile): Invalid entry"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ASSERT_NO_FATAL_FAILURE(WriteCountFile("map5.txt", row.file));
    std::string printed = CaptureOutput([&] { EXPECT_EQ(ConvCountTotal(1), 0); });
    const std::vector<std::string> lines = script_test::Lines(printed);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "map5.txt");
    EXPECT_EQ(lines[1], row.message);
    EXPECT_FALSE(std::filesystem::exists("Tool-ConvCount/total.txt"));
  }
}

TEST_F(ConvCountTest, AFileWithoutAListLineAddsNothing) {
  ASSERT_NO_FATAL_FAILURE(WriteCountFile("map1.txt", "7: 3\n"));
  CGConvCountResultList total;
  int smallest = 0, largest = 0;
  EXPECT_EQ(TotalAccumConvCountFile(&total, "Tool-ConvCount\\map1.txt", &smallest, &largest), 1);
  EXPECT_EQ(total.GetSize(), 0);
  EXPECT_EQ(smallest, 0);
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(ConvCountTotal(1), 1); });
  EXPECT_EQ(printed, "map1.txt\n");
}

// The LIST: number only sizes the first list: a damaged one neither takes
// gigabytes (and minutes) nor, past what an int holds, loses the entries.
TEST_F(ConvCountTest, AHugeListNumberSizesNoMoreThanTheIds) {
  for (const char* number : {"333333333", "99999999999999999999"}) {
    SCOPED_TRACE(number);
    ASSERT_NO_FATAL_FAILURE(WriteCountFile("map1.txt", std::string("LIST: ") + number + "\n7: 3\n"));
    CGConvCountResultList total;
    int smallest = 0, largest = 0;
    EXPECT_EQ(TotalAccumConvCountFile(&total, "Tool-ConvCount\\map1.txt", &smallest, &largest), 1);
    EXPECT_EQ(total.GetSize(), kMaxIdListCount);
    ASSERT_NE(total.Find(7), nullptr);
    EXPECT_EQ(total.Find(7)->count, 3);
    EXPECT_EQ(smallest, 7);
    EXPECT_EQ(largest, 7);
  }
}

// A map file of every 16-bit id totals to the same counts, written back in
// id order (each pair found at once, not by a search per line).
TEST_F(ConvCountTest, AFileOfEveryIdIsTotalledWhole) {
  std::string entries;
  for (int id = 1; id <= 65535; ++id) entries += std::to_string(id) + ": " + std::to_string(id % 7 + 1) + "\n";
  ASSERT_NO_FATAL_FAILURE(WriteCountFile("map1.txt", "LIST: 65535\n" + entries));
  CaptureOutput([&] { EXPECT_EQ(ConvCountTotal(1), 1); });
  EXPECT_EQ(ReadFile("Tool-ConvCount/total.txt"), "LIST: 65535\n" + entries);
}

// A range that ends at the highest 16-bit id still ends.
TEST_F(ConvCountTest, OutputReachesTheLastId) {
  CGConvCountResultList list;
  ASSERT_EQ(list.Init(2), 1);
  list.FindOrAdd(65535)->count = 2;
  const std::string printed =
      CaptureOutput([&] { EXPECT_EQ(OutputCGConvCountResultList(&list, nullptr, 65530, 65535, 1), 1); });
  EXPECT_EQ(printed, "65535: 2\n");
}

}  // namespace
