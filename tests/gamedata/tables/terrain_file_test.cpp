/*
 * Loads terrain groups, each a line with a group number and its terrain values, and reads them
 * back by group number. Load replaces the fixture's list and returns it, and Values then copies
 * one group out for comparison. Zeros and words that are not numbers are skipped within a line,
 * but a line left without any value fails the whole file.
 */
#include "gamedata/tables/terrain_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/containers/counted_array.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/records_support.h"

namespace {

class TerrainFileTest : public DataFileDirTest {
 protected:
  void TearDown() override {
    FreeCountedArrayIList(std::unique_ptr<CVPIList>(list_));
    DataFileDirTest::TearDown();
  }
  CVPIList* Load(const std::string& text) {
    FreeCountedArrayIList(std::unique_ptr<CVPIList>(list_));
    Write("DATA1/Terrain.dat", text);
    list_ = LoadScenarioTerrainDefs(1);
    return list_;
  }
  // Copies the group's array, read as unsigned 16-bit values, into a vector. A group that is not
  // in the list gives an empty vector, so a missing group shows up as a failed comparison.
  std::vector<uint16_t> Values(int16_t group) {
    std::vector<uint16_t> values;
    auto* array = static_cast<CCountedArray*>(list_->GetByID(group));
    if (!array) return values;
    const uint16_t* data = static_cast<const uint16_t*>(array->GetData());
    values.assign(data, data + array->GetCount());
    return values;
  }

  CVPIList* list_ = nullptr;
};

TEST_F(TerrainFileTest, GroupsKeepTheirNonZeroValues) {
  // The 0 and the x are passed over and reading goes on to 7. The line with another keyword has no
  // effect.
  ASSERT_NE(Load("KESTRELVAN1987 DATA V1\n# groups\nLIST: 2\nTG: 1000 5 0 6 x 7\nOTHER: 1 2\nTG: 1001 9\n"), nullptr);
  EXPECT_EQ(list_->GetSize(), 2);
  EXPECT_EQ(Values(1000), (std::vector<uint16_t>{5, 6, 7}));
  EXPECT_EQ(Values(1001), (std::vector<uint16_t>{9}));
}

TEST_F(TerrainFileTest, MoreGroupsThanTheCountReplaceFromTheFirstSlot) {
  // Both slots are taken when the third group arrives, so it goes into the first slot and 1000 is
  // lost, while 1001 stays.
  ASSERT_NE(Load("LIST: 2\nTG: 1000 1\nTG: 1001 2\nTG: 1002 3\n"), nullptr);
  EXPECT_EQ(list_->GetByID(1000), nullptr);
  EXPECT_EQ(Values(1001), (std::vector<uint16_t>{2}));
  EXPECT_EQ(Values(1002), (std::vector<uint16_t>{3}));
}

TEST_F(TerrainFileTest, NumbersAreHeldToATerrainID) {
  struct Row {
    const char* line;
    uint16_t group;
    std::vector<uint16_t> values;
  };
  const Row rows[] = {
      {"TG: 65535 65535 1", 65535, {65535, 1}},
      {"TG: 65536 65536 1", 65535, {65535, 1}},
      {"TG: 70000 70000 1", 65535, {65535, 1}},  // not 4464
      {"TG: 5 99999999999999999999 1", 5, {65535, 1}},
      // Held at 0, a negative value is no terrain and is dropped like a 0.
      {"TG: 6 -1 -99999999999999999999 2", 6, {2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ASSERT_NE(Load(std::string("LIST: 1\n") + row.line + "\n"), nullptr);
    // The parameter is signed, so 65535 is passed as -1, which has the same 16 bits.
    EXPECT_EQ(Values(static_cast<int16_t>(row.group)), row.values);
  }
}

TEST_F(TerrainFileTest, ALineKeepsAtMost256Values) {
  std::string line = "TG: 1000";
  // The values run from 1 to 300, so each equals its place in the line and the last one kept shows
  // where the line was cut.
  for (int i = 1; i <= 300; ++i) line += " " + std::to_string(i);
  ASSERT_NE(Load("LIST: 1\n" + line + "\n"), nullptr);
  std::vector<uint16_t> values = Values(1000);
  ASSERT_EQ(values.size(), 256u);
  EXPECT_EQ(values.back(), 256);
}

TEST_F(TerrainFileTest, AnyFaultGivesNoList) {
  // A good group does not save the file: in the second case 1000 is valid, but 1001 has only zeros
  // and no list is returned.
  const char* cases[] = {
      "TG: 1000 1\n",                       // no LIST:
      "LIST: 2\nTG: 1000 1\nTG: 1001 0 0\n",  // no non-zero value
      "LIST: 2\nTG:\n",                     // no group number
      "LIST: 2\nTG: x 4\n",
      "LIST: 0\nTG: 1000 4\n",              // no slot for it
      "LIST: -3\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Load(text), nullptr);
  }
  EXPECT_EQ(LoadScenarioTerrainDefs(9), nullptr);  // no file
}

}  // namespace
