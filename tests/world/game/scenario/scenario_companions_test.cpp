// version.dat and DefaultsLast.dat of a data set, written as real files and
// read into a game object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/records_support.h"
#include "support/temp_dir.h"
#include "world/game/game.h"
#include "world/game/scenario/scenario_config.h"

namespace {

class ScenarioCompanionsTest : public ::testing::Test {
 protected:
  // Item definitions 1..count, owned by the game from here on.
  void DefineItems(int count) {
    game_.itemDefs = new CVPList;
    game_.itemDefs->Init(count);
    for (int id = 1; id <= count; ++id) {
      CGItemDef* def = new CGItemDef;
      def->head.id = static_cast<uint16_t>(id);
      game_.itemDefs->Set(id, def);
    }
  }
  std::vector<int> Order() const {
    std::vector<int> ids;
    if (game_.invOrder)
      for (int i = 0; i < game_.invOrder->GetCount(); ++i) ids.push_back(game_.invOrder->GetValues()[i]);
    return ids;
  }
  std::string Version() const { return game_.saveVersion ? game_.saveVersion : "<none>"; }

  TempDir dir_;
  CGame game_;
};

TEST_F(ScenarioCompanionsTest, VersionFileGivesTheSaveVersion) {
  EXPECT_EQ(LoadScenarioVersionFile(&game_), 1);  // no file: no version
  EXPECT_EQ(Version(), "<none>");

  WriteBytes("DATA1/version.dat", "KESTRELVAN1987 DATA V1\r\n# comment\r\nMAIN: 9\r\nSAVE: 2.1b words\r\n");
  EXPECT_EQ(LoadScenarioVersionFile(&game_), 1);
  EXPECT_EQ(Version(), "2.1b");

  WriteBytes("DATA1/version.dat", "SAVE:\nOTHER: 3\n");  // no word keeps the one read before
  EXPECT_EQ(LoadScenarioVersionFile(&game_), 1);
  EXPECT_EQ(Version(), "2.1b");

  WriteBytes("DATA1/version.dat", "SAVE: 1\nSAVE: " + std::string(3000, 'v') + "\n");
  EXPECT_EQ(LoadScenarioVersionFile(&game_), 1);
  EXPECT_GE(Version().size(), 1u);
  EXPECT_EQ(Version().find_first_not_of('v'), std::string::npos);
}

TEST_F(ScenarioCompanionsTest, DefaultsLastGivesTheFirstInventoryOrder) {
  DefineItems(3);
  EXPECT_EQ(LoadGameDefaultsLastFile(&game_, nullptr), 1);  // no file
  EXPECT_EQ(game_.invOrder, nullptr);

  WriteBytes("DATA1/DefaultsLast.dat",
             "KESTRELVAN1987 DATA V1\n\nOTHER: 1 2\nINVORDER: 3 1 2\nINVORDER: 1 2 3\n");
  std::string printed = CaptureOutput([&] { EXPECT_EQ(LoadGameDefaultsLastFile(&game_, nullptr), 1); });
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(printed, "");

  // An order already held is kept; only the keyword's lines are looked at.
  EXPECT_EQ(LoadGameDefaultsLastFile(&game_, "INVORDER:"), 1);
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));
  delete game_.invOrder;
  game_.invOrder = nullptr;
  EXPECT_EQ(LoadGameDefaultsLastFile(&game_, "OTHER:"), 1);
  EXPECT_EQ(game_.invOrder, nullptr);
  EXPECT_EQ(LoadGameDefaultsLastFile(&game_, "INVORDER:"), 1);
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));
}

TEST_F(ScenarioCompanionsTest, AnOrderThatCannotLoadIsReported) {
  WriteBytes("DATA1/DefaultsLast.dat", "INVORDER: 1 2\n");  // no item definitions to size it by
  std::string printed = CaptureOutput([&] { EXPECT_EQ(LoadGameDefaultsLastFile(&game_, nullptr), 0); });
  EXPECT_EQ(game_.invOrder, nullptr);
  EXPECT_NE(printed.find("ERROR (LoadGameDefaultsLastFile): Could not load inventory order\n"), std::string::npos)
      << printed;
}

}  // namespace
