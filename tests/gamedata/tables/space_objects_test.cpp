/*
 * Loads space objects from a text list and finds them by ID or by position. Objects take list
 * positions from 1 in file order, and a line with too few numbers takes none. More objects than
 * the list has room for make the whole load give null. The fixture frees the last list, so a test
 * that loads repeatedly must free the earlier ones itself.
 */
#include "gamedata/tables/space_objects.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/records_support.h"

namespace {

class SpaceFileTest : public DataFileDirTest {
 protected:
  void TearDown() override {
    FreeSpaceList(list_);
    DataFileDirTest::TearDown();
  }
  // Positions start at 1, and a list must have been loaded before this is called.
  CSpaceObject* At(int position) const { return static_cast<CSpaceObject*>(list_->Get(position)); }
  CVPList* list_ = nullptr;
};

TEST_F(SpaceFileTest, ObjectsInFileOrderWithTheirNames) {
  std::string longName(600, 'n');
  // The numbers are x, y, z and kind, then the quoted name and the ID. A missing name becomes an
  // empty string, while the word <NULL> in quotes becomes a null pointer.
  Write("DATA1/space.dat",
        "LIST: 5\nE: 1 2 3 4 \"Terra\" 9\nE: 5 6 7\nE: -1 0 2 1\nE: 0 0 0 2 \"<NULL>\" 3\n"
        "E: 8 8 8 1 \"" +
            longName + "\" 12\n");
  list_ = LoadScenarioSpaceList(1);
  ASSERT_NE(list_, nullptr);
  EXPECT_EQ(list_->CountUsed(), 4);  // the line with three numbers is dropped
  EXPECT_STREQ(At(1)->name, "Terra");
  EXPECT_EQ(At(1)->kind, 4);
  EXPECT_EQ(At(1)->id, 9);
  EXPECT_STREQ(At(2)->name, "");  // no name given
  EXPECT_EQ(At(2)->x, -1);
  EXPECT_EQ(At(3)->name, nullptr);
  EXPECT_EQ(std::string(At(4)->name), std::string(511, 'n'));  // cut, and the ID still read
  EXPECT_EQ(At(4)->id, 12);

  EXPECT_EQ(FindSpaceObjectByID(list_, 3), At(3));
  EXPECT_EQ(FindSpaceObjectAt(list_, 1, 2, 3), At(1));
  EXPECT_EQ(FindSpaceObjectAt(list_, 1, 2, 4), nullptr);
  EXPECT_EQ(FindSpaceObjectAt(list_, 0, 0, 0), At(3));
  EXPECT_EQ(FindSpaceObjectByID(nullptr, 3), nullptr);
}

TEST_F(SpaceFileTest, NumbersAreHeldToTheirFields) {
  struct Row {
    const char* line;
    int32_t x, y, z;
    uint16_t kind, id;
  };
  // The first row holds exact edges and the second goes one past them, yet both must store the
  // same values. For the 16-bit fields -1 also ends at 65535.
  const Row rows[] = {
      {"E: 2147483647 -2147483648 0 65535 \"A\" 65535", INT32_MAX, INT32_MIN, 0, 65535, 65535},
      {"E: 2147483648 -2147483649 1 65536 \"A\" 65536", INT32_MAX, INT32_MIN, 1, 65535, 65535},
      {"E: 99999999999999999999 -99999999999999999999 2 -1 \"A\" -1", INT32_MAX, INT32_MIN, 2, 65535, 65535},
      {"E: 1 2 3 70000 \"A\" 70000", 1, 2, 3, 65535, 65535},  // not 4464
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    FreeSpaceList(list_);
    Write("DATA1/space.dat", std::string("LIST: 1\n") + row.line + "\n");
    list_ = LoadScenarioSpaceList(1);
    ASSERT_NE(list_, nullptr);
    ASSERT_NE(At(1), nullptr);
    EXPECT_EQ(At(1)->x, row.x);
    EXPECT_EQ(At(1)->y, row.y);
    EXPECT_EQ(At(1)->z, row.z);
    EXPECT_EQ(At(1)->kind, row.kind);
    EXPECT_EQ(At(1)->id, row.id);
  }
}

TEST_F(SpaceFileTest, AFullListGivesNone) {
  // Two objects for one slot: the second does not fit, and the first is not returned either.
  Write("DATA1/space.dat", "LIST: 1\nE: 1 2 3 4 \"A\" 1\nE: 1 2 3 4 \"B\" 2\n");
  EXPECT_EQ(LoadScenarioSpaceList(1), nullptr);
  EXPECT_EQ(LoadScenarioSpaceList(2), nullptr);
}

}  // namespace
