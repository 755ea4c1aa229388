// The game object: its defaults, the scenario data CGame::Init loads (from
// an empty data set and from the demo scenario) and its release, which must
// end normally (a record deleted twice ends the program) and which the
// sanitizer runs check for leaks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/containers/vpt_list.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/records_support.h"
#include "gamedata/stores/stores.h"
#include "platform/startup.h"
#include "script/engine/script_engine.h"
#include "support/child_process.h"
#include "support/headless_fixture.h"
#include "support/temp_dir.h"
#include "world/game/game.h"
#include "world/game/game_data.h"
#include "world/game/scenario/scenario_config.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"

namespace {

// The sound set needs the wave device of a headless platform.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitQuietHeadless(), 1); }
  void TearDown() override { plat::Shutdown(); }
};

TEST_F(GameTest, ADataSetWithoutFilesStartsWithTheDefaults) {
  TempDir dir;
  std::filesystem::create_directory("DATA1");
  CGame game;
  CaptureOutput([&] { EXPECT_EQ(game.Init(nullptr, nullptr, 1), 1); });
  EXPECT_EQ(game.dataSet, 1);
  EXPECT_EQ(game.startMap, 1);
  EXPECT_EQ(game.verbosity, 2);
  EXPECT_EQ(game.fxDelay, 1000u);
  EXPECT_EQ(game.groupRetreat, 25);
  EXPECT_EQ(game.offer, 100);
  EXPECT_EQ(game.flanking, 255);
  EXPECT_EQ(game.combinedSaves, 1);
  EXPECT_EQ(game.partyDisplayOn, 1);
  EXPECT_EQ(game.saveVersion, nullptr);
  EXPECT_EQ(game.creatureDefs, nullptr);
  EXPECT_EQ(game.itemDefs, nullptr);
  EXPECT_EQ(game.classes, nullptr);
  EXPECT_EQ(game.soundSet, nullptr);
}

// The exit status of a child that makes a game with fill and deletes it: a
// record deleted twice ends the child (not 0) instead of the test program.
// fill must not assert; the child's results are lost. Each test then makes
// the game once more here, where the sanitizer build's leak check sees what
// its deletion did not free.
int DeletedInAChild(const std::function<void(CGame&)>& fill) {
  return RunInChild([&] {
    { CGame game; fill(game); }
    return 0;
  });
}

// A character with what it owns: body, inventory and a flags list.
CGPC* NewCharacter(uint8_t flag) {
  auto* pc = new CGPC;
  pc->InitNew(4);
  pc->flags = new CBList;
  pc->flags->Init(8);
  pc->flags->Set(1, flag);
  return pc;
}

uint8_t Flag(const CGPC* pc) {
  uint8_t value = 0;
  return pc->flags && pc->flags->Get(1, &value) ? value : 0;
}

// The party made around the active character, the second member made
// active (the flags list in use goes with the role).
void PartyOfTwo(CGame& game) {
  game.partySize = 4;
  game.activeChar = NewCharacter(1);
  if (!CreateParty(&game)) return;
  CGPC* second = NewCharacter(2);
  game.party->Set(2, second);
  ChangeActiveMember(&game, second);
}

TEST_F(GameTest, ThePartyOwnsTheActiveCharacter) {
  // The party deletes each member once, the active one among them.
  ASSERT_EQ(DeletedInAChild(PartyOfTwo), 0) << "deleting the game did not end normally";
  CGame game;
  PartyOfTwo(game);
  ASSERT_NE(game.party, nullptr);
  auto* first = static_cast<CGPC*>(game.party->Get(1));
  auto* second = static_cast<CGPC*>(game.party->Get(2));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(game.activeChar, second);
  EXPECT_EQ(GetPartyPosition(game.party, game.activeChar), 2);
  // Exchanged, not shared: each list has one owner.
  EXPECT_EQ(Flag(second), 1);
  EXPECT_EQ(Flag(first), 2);
}

void SingleCharacterAndTexts(CGame& game) {
  game.activeChar = NewCharacter(1);
  game.saveName = AllocString("slot one");
  game.loadedSaveName = AllocString("slot two");
  game.readyText = AllocString("Ready");
  game.turnScriptEngine = new CScriptEngine;
}

TEST_F(GameTest, ASingleCharacterAndTheTextsAreFreed) {
  ASSERT_EQ(DeletedInAChild(SingleCharacterAndTexts), 0) << "deleting the game did not end normally";
  CGame game;
  SingleCharacterAndTexts(game);
}

TEST_F(GameTest, TheDemoScenarioLoadsWholeAndFreesClean) {
  demo_test::GameDir gameDir;
  ASSERT_NO_FATAL_FAILURE(gameDir.Open());
  std::string printed;
  {
    CGame game;
    printed = CaptureOutput([&] { EXPECT_EQ(game.Init(nullptr, nullptr, 1), 1); });
    EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});
    EXPECT_NE(printed.find("Demo Vale"), std::string::npos) << printed;

    ASSERT_NE(game.scenarioID, nullptr);
    EXPECT_STREQ(game.scenarioID, "DEMOVALE1");
    ASSERT_NE(game.saveVersion, nullptr);
    EXPECT_STREQ(game.saveVersion, "1.0");
    EXPECT_EQ(game.startMap, 1);
    EXPECT_EQ(game.winKind, kWinFlag);
    EXPECT_EQ(game.winID, 3);
    EXPECT_EQ(game.fxDelay, 400u);
    EXPECT_EQ(game.findEnemyDist, 6);
    EXPECT_EQ(game.statusField4, 6);  // TORCHES
    EXPECT_EQ(game.statusField5, 8);  // SP
    EXPECT_EQ((std::vector<int>{game.zoomEnemies[0], game.zoomEnemies[1], game.zoomEnemies[2]}),
              (std::vector<int>{1, 1, 3}));
    ASSERT_NE(game.readyText, nullptr);
    EXPECT_STREQ(game.readyText, "Ready ");
    EXPECT_EQ(game.cheatsAllowed, 0);  // inside the comment block

    for (const void* table :
         {static_cast<const void*>(game.creatureDefs), static_cast<const void*>(game.npcDefs),
          static_cast<const void*>(game.locationDefs), static_cast<const void*>(game.vehicleDefs),
          static_cast<const void*>(game.itemDefs), static_cast<const void*>(game.terrainDefs),
          static_cast<const void*>(game.terrainGroups), static_cast<const void*>(game.treasure),
          static_cast<const void*>(game.treasureEx), static_cast<const void*>(game.effects),
          static_cast<const void*>(game.resistances), static_cast<const void*>(game.classes),
          static_cast<const void*>(game.races), static_cast<const void*>(game.genders),
          static_cast<const void*>(game.spells), static_cast<const void*>(game.soundSet),
          static_cast<const void*>(game.stores)})
      EXPECT_NE(table, nullptr);
    // Hedda's shop and Jory's repair store.
    ASSERT_NE(game.stores, nullptr);
    ASSERT_EQ(game.stores->GetSize(), 2);
    EXPECT_EQ(game.stores->GetTypeAt(2), kStoreRepair);
    const auto* hedda = static_cast<const CGStore*>(game.stores->GetAt(1));
    ASSERT_NE(hedda, nullptr);
    EXPECT_EQ(game.stores->GetTypeAt(1), kStoreOrdinary);
    EXPECT_EQ(hedda->count, 5);
    EXPECT_EQ(hedda->sellPercent, 50);

    // The default inventory order is sized by the item definitions.
    std::string orderPrinted = CaptureOutput([&] { EXPECT_EQ(LoadGameDefaultsLastFile(&game, nullptr), 1); });
    EXPECT_EQ(orderPrinted, "");
    ASSERT_NE(game.invOrder, nullptr);
    EXPECT_GT(game.invOrder->GetCount(), 0);

    // FreeGameData leaves every pointer none, so the destructor's second
    // pass frees nothing twice.
    FreeGameData(&game);
    EXPECT_EQ(game.itemDefs, nullptr);
    EXPECT_EQ(game.stores, nullptr);
    EXPECT_EQ(game.soundSet, nullptr);
    EXPECT_EQ(game.spells, nullptr);
  }
  CGame again;  // a second game over the same data loads it anew
  CaptureOutput([&] { EXPECT_EQ(again.Init(nullptr, nullptr, 1), 1); });
  EXPECT_NE(again.classes, nullptr);
}

// Tables kept for game after game: each game takes the holder's at Init, its
// own sound set is read, and its end gives the tables back (a holder that
// holds others by then keeps them, and the game's are freed).
TEST_F(GameTest, KeptTablesAreLentToEachGameAndComeBack) {
  demo_test::GameDir gameDir;
  ASSERT_NO_FATAL_FAILURE(gameDir.Open());
  CGameDataAside kept;
  CaptureOutput([&] { EXPECT_EQ(LoadGameTables(&kept, 1), 1); });
  const CVPList* itemDefs = kept.itemDefs;
  const CVPIList* classes = kept.classes;
  ASSERT_NE(itemDefs, nullptr);
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(kept.soundSet, nullptr);
  for (int game = 0; game < 2; ++game) {
    auto made = std::make_unique<CGame>();
    made->keptTables = &kept;
    CaptureOutput([&] { EXPECT_EQ(made->Init(nullptr, nullptr, 1), 1); });
    EXPECT_EQ(made->itemDefs, itemDefs);
    EXPECT_EQ(made->classes, classes);
    EXPECT_NE(made->soundSet, nullptr);
    EXPECT_STREQ(made->saveVersion, "1.0");
    EXPECT_EQ(kept.itemDefs, nullptr) << "lent, not shared";
    made.reset();
    EXPECT_EQ(kept.itemDefs, itemDefs);
    EXPECT_EQ(kept.classes, classes);
    EXPECT_EQ(kept.soundSet, nullptr);
  }
  auto made = std::make_unique<CGame>();
  made->keptTables = &kept;
  CaptureOutput([&] { EXPECT_EQ(made->Init(nullptr, nullptr, 1), 1); });
  CaptureOutput([&] { EXPECT_EQ(LoadGameTables(&kept, 1), 1); });  // the holder reads its own meanwhile
  const CVPList* readAgain = kept.itemDefs;
  ASSERT_NE(readAgain, nullptr);
  made.reset();
  EXPECT_EQ(kept.itemDefs, readAgain);
}

}  // namespace
