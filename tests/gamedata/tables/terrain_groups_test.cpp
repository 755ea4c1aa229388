/*
 * Loads terrain groups with a value per terrain and looks values up by group and terrain. T: opens
 * a group with a fixed number of entries and each E: fills the next one, so an E: before any T: is
 * an error. The lookup takes the first matching group in file order and gives 0 when nothing
 * matches. Slots that no line filled still take part in it, which several tests here depend on.
 */
#include "gamedata/tables/terrain_groups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gamedata/records_support.h"

namespace {

class TerrainInfoTest : public DataFileDirTest {
 protected:
  // The caller owns the list. The printed text is handed back only if a string is given for it.
  std::unique_ptr<CGTerrainGroupList> Load(const std::string& text, std::string* output = nullptr) {
    Write("DATA2/TerrainInfo.dat", text);
    std::unique_ptr<CGTerrainGroupList> list;
    std::string printed = CaptureOutput([&] { list.reset(LoadTerrainGroupInfo(2)); });
    if (output) *output = printed;
    return list;
  }
};

// Numbers enter their fields by the field rule: a terrain past 16 bits is
// held at the edge and does not wrap onto a small one; a value byte keeps
// the low byte (300 is 44, -5 is 251).
TEST_F(TerrainInfoTest, NumbersPastTheirFieldsAreHeld) {
  // 66536 is 65536 + 1000 and 65656 is 65536 + 120, so a wrap would store group 1000 and terrain
  // 120. The last lookup shows that no group 1000 came into being.
  auto list = Load("LIST: 1\nT: 66536 2\nE: 65656 300\nE: 120 -5\n");
  ASSERT_TRUE(list);
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 65535, 65535), 44);
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 65535, 120), 251);
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 1000, 120), 0);
}

TEST_F(TerrainInfoTest, UnfilledEntriesMatchEveryTerrainWith255) {
  // Group 1000 has three entries and one line, so terrain 121 falls to an unfilled entry and gives
  // 255. Group 1001 has its single entry filled, so terrain 131 finds nothing and gives 0.
  auto list = Load("LIST: 2\nT: 1000 3\nE: 120 4\nT: 1001 1\nE: 130\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 1000, 120), 4);
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 1000, 121), 255);
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 1001, 130), 255);  // a missing value stores 255
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 1001, 131), 0);
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 1002, 120), 0);
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 999, 120), 0);
  // Terrain 99 gives 0 although 121 gave 255 from the same group, so an unfilled entry does not
  // answer for every number.
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 1000, 99), 0);
  EXPECT_EQ(GetTerrainGroupValue(nullptr, 1000, 120), 0);
}

TEST_F(TerrainInfoTest, AGroupNotGivenByAnyLineMatchesEveryGroup) {
  auto list = Load("LIST: 2\nT: 1000 1\nE: 120 4\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 1005, 120), 0);  // the second group has no entries
  // Group 0 with terrain 0 stands in for any of the two numbers asked for here, and being first it
  // hides the exact entry with value 4.
  list = Load("LIST: 2\nT: 0 1\nE: 0 7\nT: 1000 1\nE: 120 4\n");
  EXPECT_EQ(GetTerrainGroupValue(list.get(), 1000, 120), 7);  // the first matching group wins
}

TEST_F(TerrainInfoTest, ErrorsGiveNoList) {
  struct Case {
    const char* text;
    const char* output;
  };
  // Overruns and an entry without a group print a message; a line that lacks its numbers, or a
  // missing LIST:, fails silently.
  const Case cases[] = {
      {"LIST: 1\nT: 1000 1\nT: 1001 1\n",
       "ERROR (LoadTerrainGroupInfo): Could not add terrain group capability (array overrun)\n"},
      {"LIST: 1\nE: 120 4\n", "ERROR (LoadTerrainGroupInfo): Capability object has not been defined\n"},
      {"LIST: 1\nT: 1000 1\nE: 120 4\nE: 121 4\n",
       "ERROR (LoadTerrainGroupInfo): Could not add terrain group entry (array overrun)\n"},
      {"LIST: 1\nT: 1000\n", ""},
      {"LIST: 1\nT: 1000 1\nE:\n", ""},
      {"T: 1000 1\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string output;
    EXPECT_EQ(Load(c.text, &output), nullptr);
    EXPECT_EQ(output, c.output);
  }
  EXPECT_EQ(LoadTerrainGroupInfo(9), nullptr);
}

}  // namespace
