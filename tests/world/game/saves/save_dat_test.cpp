// save.dat: every value the game keeps there, written in its order and read
// back; a minimal file; and a write that fails part-way, INVORDER included,
// leaving the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "framework/files/data_file.h"
#include "gamedata/character/inventory_order.h"
#include "gamedata/objects/word_lists.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "world/game/saves/game_save.h"
#include "world/game/saves/save_dat.h"
#include "world/game/saved_games_fixture.h"

namespace {

constexpr const char* kSaveDat = "save/Default1/save.dat";

void SetKnownState(CGame* game) {
  game->exitPoints[0] = {2, 12, 17};
  game->exitPoints[1] = {3, 1, 14};
  game->exitPoints[2] = CExitPoint();
  game->lightPoints = 40;
  game->lightStrength = 3;
  game->lightTimer = 7;
  game->foodPeriodOnMap = 25;
  game->foodCounter = 11;
  game->extraTurns = 2;
  game->won = 1;
  game->borderDirection = 3;
  game->terrainEffectDelay = 5;
  game->terrainEffectID = 300;
  game->terrainEffect.bankedDelay = 1, game->terrainEffect.frequency = 2, game->terrainEffect.rate = 4;
  game->saveBits = 0;
}

TEST_F(SavedGamesTest, EveryValueIsWrittenInItsOrderAndReadBack) {
  SetKnownState(game);
  ASSERT_EQ(SaveGameDat(game), 1);
  EXPECT_EQ(ReadBytes(kSaveDat),
            "KESTRELVAN1987 DATA V1\n\n"
            "DATAID: 1\n"
            "EXITMAP: 2 12 17\n"
            "EXITMAP2: 3 1 14\n"
            "LIGHT: 40 3\n"
            "LIGHTTIMER: 7\n"
            "FOOD: 25 11\n"
            "XTURNS: 2\n"
            "WON: 1\n"
            "BORDERDIR: 3\n"
            "TES: 5\n"
            "TESPOINTS: 300 1 2 4\n");

  CGame* loaded = new CGame();
  loaded->dataSet = 1;
  ASSERT_EQ(LoadGameDat(loaded), 1);
  EXPECT_EQ(loaded->exitPoints[0].map, 2);
  EXPECT_EQ(loaded->exitPoints[0].column, 12);
  EXPECT_EQ(loaded->exitPoints[0].row, 17);
  EXPECT_EQ(loaded->exitPoints[1].map, 3);
  EXPECT_EQ(loaded->exitPoints[2].map, 0);
  EXPECT_EQ(loaded->lightPoints, 40);
  EXPECT_EQ(loaded->lightStrength, 3);
  EXPECT_EQ(loaded->lightTimer, 7);
  EXPECT_EQ(loaded->foodPeriodOnMap, 25);
  EXPECT_EQ(loaded->foodCounter, 11);
  EXPECT_EQ(loaded->extraTurns, 2);
  EXPECT_EQ(loaded->won, 1);
  EXPECT_EQ(loaded->borderDirection, 3);
  EXPECT_EQ(loaded->terrainEffectDelay, 5);
  EXPECT_EQ(loaded->terrainEffectID, 300);
  EXPECT_EQ(loaded->terrainEffect.rate, 4);
  delete loaded;
}

// A hand-edited save.dat: the words are held to their fields, the bytes keep
// the low byte of the whole number, and a number past the field of the
// effect it names names nothing: the line is not taken. A place past its
// field is damage (the table of damaged lines below).
TEST_F(SavedGamesTest, NumbersAreHeldToTheirFieldsAndBytesKeepTheirLowByte) {
  struct Row {
    const char* line;
    int (*field)(const CGame&);
    int value;
  };
  const Row rows[] = {
      {"EXITMAP: 65535 32767 -32768", [](const CGame& g) { return g.exitPoints[0].map + g.exitPoints[0].column; },
       65535 + 32767},
      {"EXITMAP: 7 32768 -1", [](const CGame& g) { return int{g.exitPoints[0].column}; }, -32768},  // its bits
      {"EXITMAP: -1 0 0", [](const CGame& g) { return int{g.exitPoints[0].map}; }, 65535},
      // Light points are an amount left to burn, held to its field.
      {"LIGHT: 40000 -40000", [](const CGame& g) { return int{g.lightPoints}; }, 32767},
      {"LIGHT: 40000 -40000", [](const CGame& g) { return int{g.lightStrength}; }, -32768},
      {"FOOD: 32768 -1", [](const CGame& g) { return int{g.foodPeriodOnMap}; }, 32767},
      {"LIGHTTIMER: 256", [](const CGame& g) { return int{g.lightTimer}; }, 255},  // an amount, held to its byte
      {"LIGHTTIMER: 4294967303", [](const CGame& g) { return int{g.lightTimer}; }, 255},
      {"XTURNS: -1", [](const CGame& g) { return int{g.extraTurns}; }, 0},
      {"XTURNS: 99999999999999999999", [](const CGame& g) { return int{g.extraTurns}; }, 255},
      {"BORDERDIR: 65539", [](const CGame& g) { return int{g.borderDirection}; }, 3},
      {"TESPOINTS: 70000 257 -1 4294967298", [](const CGame& g) { return int{g.terrainEffectID}; }, 0},
      {"TESPOINTS: 70000 257 -1 4294967298", [](const CGame& g) { return int{g.terrainEffect.rate}; }, 0},
      {"TESPOINTS: -1 257 -1 4294967298", [](const CGame& g) { return int{g.terrainEffectID}; }, 65535},
      {"TESPOINTS: -1 257 -1 4294967298",
       [](const CGame& g) {
         return g.terrainEffect.bankedDelay * 1000000 + g.terrainEffect.frequency * 1000 + g.terrainEffect.rate;
       },
       255 * 1000000 + 0 * 1000 + 255},  // amounts: each held to its byte
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    CGame fresh;
    WriteBytes(kSaveDat, std::string("KESTRELVAN1987 DATA V1\n\nDATAID: 1\nBORDERDIR: 0\n") + row.line + "\n");
    ASSERT_EQ(LoadGameDat(&fresh), 1);
    EXPECT_EQ(row.field(fresh), row.value);
  }
}

TEST_F(SavedGamesTest, ThePlayersInventoryOrderIsKeptOnlyWhenItIsTheirs) {
  delete game->invOrder;  // the one DefaultsLast.dat gave the new game
  game->invOrder = CreateInvOrderList(game->itemDefs);
  ASSERT_NE(game->invOrder, nullptr);
  ASSERT_EQ(SaveGameDat(game), 1);
  EXPECT_EQ(ReadBytes(kSaveDat).find("INVORDER:"), std::string::npos);

  std::swap(game->invOrder->GetValues()[0], game->invOrder->GetValues()[1]);
  game->saveBits = 1;
  ASSERT_EQ(SaveGameDat(game), 1);
  delete game->invOrder;
  game->invOrder = nullptr;
  game->saveBits = 0;
  std::string printed = Run([&] { ASSERT_EQ(LoadGameDat(game), 1); });
  ASSERT_NE(game->invOrder, nullptr);
  EXPECT_EQ(game->saveBits & 1, 1);
  std::unique_ptr<CWORDList> definitionOrder(CreateInvOrderList(game->itemDefs));
  EXPECT_EQ(game->invOrder->GetValues()[0], definitionOrder->GetValues()[1]);
  EXPECT_EQ(game->invOrder->GetValues()[1], definitionOrder->GetValues()[0]);
  EXPECT_EQ(printed, "");

  // A second order in the file replaces the one the game holds, with a warning.
  printed = Run([&] { ASSERT_EQ(LoadGameDat(game), 1); });
  EXPECT_NE(printed.find("WARNING (LoadGameDat): Inventory order already defined; deleting existing list"),
            std::string::npos);
}

TEST_F(SavedGamesTest, AFileOfOnlyTheAlwaysWrittenLinesLoadsWithEmptyExitPointsAndNoLight) {
  game->exitPoints[0] = {4, 1, 1};
  CGame fresh;
  WriteBytes(kSaveDat, "KESTRELVAN1987 DATA V1\n\nDATAID: 1\nBORDERDIR: 2\nUNKNOWN: 9 9\n");
  ASSERT_EQ(LoadGameDat(&fresh), 1);
  EXPECT_EQ(fresh.exitPoints[0].map, 0);
  EXPECT_EQ(fresh.lightPoints, 0);
  EXPECT_EQ(fresh.borderDirection, 2);
  // A missing file is the one failure; the game keeps its values.
  std::filesystem::remove(kSaveDat);
  EXPECT_EQ(LoadGameDat(game), 0);
  EXPECT_EQ(game->exitPoints[0].map, 4);
}

// The writer writes every value of its lines: a word where a number stands,
// or a line short of its values, is damage. It is named on standard error
// with the file and line, and the load fails naming the file and the line's
// keyword, the game keeping what it held. A number past its field is still a
// number (the rows above).
TEST_F(SavedGamesTest, AValueThatIsNoNumberFailsTheLoadNamedWithItsFileAndLine) {
  struct Row {
    const char* line;
    const char* said;  // on standard error
    const char* keyword;
  };
  const Row rows[] = {
      {"BORDERDIR: north", "save.dat line 4: north is not a number", "BORDERDIR:"},
      {"LIGHT: zz", "save.dat line 4: zz is not a number", "LIGHT:"},
      {"LIGHT: 5", "save.dat line 4: LIGHT: line too short: 1 of 2 values", "LIGHT:"},
      {"LIGHT: 5 zz", "save.dat line 4: zz is not a number", "LIGHT:"},
      {"LIGHTTIMER:", "save.dat line 4: LIGHTTIMER: line too short", "LIGHTTIMER:"},
      {"FOOD: 9 x9", "save.dat line 4: x9 is not a number", "FOOD:"},
      {"XTURNS: two", "save.dat line 4: two is not a number", "XTURNS:"},
      {"WON: yes", "save.dat line 4: yes is not a number", "WON:"},
      {"TES: -", "save.dat line 4: - is not a number", "TES:"},
      {"TESPOINTS: 3 1 2", "save.dat line 4: TESPOINTS: line too short: 3 of 4 values", "TESPOINTS:"},
      {"EXITMAP2: 2 twelve 3", "save.dat line 4: twelve is not a number", "EXITMAP2:"},
      // A place with a number past its field, or on map 0 (none, which no
      // line says), is no place the writer writes.
      {"EXITMAP: 70000 1 1", "save.dat line 4: 70000 is past the range", "EXITMAP:"},
      {"EXITMAP: 65536 32768 -32769", "save.dat line 4: 65536 is past the range", "EXITMAP:"},
      {"EXITMAP2: 7 32768 -32769", "save.dat line 4: -32769 is past the range", "EXITMAP2:"},
      {"EXITMAP3: 7 0 -99999999999999999999", "save.dat line 4: ", "EXITMAP3:"},
      {"EXITMAP: 0 10 14", "", "EXITMAP:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    CGame fresh;
    fresh.lightPoints = 7;
    fresh.borderDirection = 2;
    WriteBytes(kSaveDat, std::string("KESTRELVAN1987 DATA V1\n\nDATAID: 1\n") + row.line + "\nBORDERDIR: 1\n");
    testing::internal::CaptureStderr();
    std::string printed = Run([&] { EXPECT_EQ(LoadGameDat(&fresh), 0); });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(row.said), std::string::npos) << said;
    EXPECT_NE(printed.find(std::string("ERROR: Could not load the saved game: save\\Default1\\save.dat: a damaged ") +
                           row.keyword + " line"),
              std::string::npos)
        << printed;
    EXPECT_EQ(fresh.lightPoints, 7);
  }
  // Cut inside its last line, whose number lost a digit ("TES: 25").
  CGame fresh;
  WriteBytes(kSaveDat, "KESTRELVAN1987 DATA V1\n\nDATAID: 1\nBORDERDIR: 1\nTES: 2");
  const std::string printed = Run([&] { EXPECT_EQ(LoadGameDat(&fresh), 0); });
  EXPECT_NE(printed.find("ERROR: Could not load the saved game: save\\Default1\\save.dat: cut short inside its last line"),
            std::string::npos)
      << printed;
  EXPECT_EQ(fresh.terrainEffectDelay, 0);
}

TEST_F(SavedGamesTest, AFailedInventoryOrderLineFailsTheWholeFileAndKeepsTheOldOne) {
  ASSERT_EQ(SaveGameDat(game), 1);
  const std::string before = ReadBytes(kSaveDat);
  // An order far longer than the writer's buffer, so the line is what fails.
  auto* values = new uint16_t[4000];
  for (int i = 0; i < 4000; ++i) values[i] = 65535;
  delete game->invOrder;
  game->invOrder = new CWORDList;
  game->invOrder->Attach(values, 4000);
  game->saveBits = 1;
  std::string printed;
  {
    FileSizeLimit limit(1024);
    printed = Run([&] { EXPECT_EQ(SaveGameDat(game), 0); });
  }
  EXPECT_NE(printed.find("ERROR (SaveGameDat): Failed to write user inventory order"), std::string::npos)
      << printed;
  EXPECT_EQ(ReadBytes(kSaveDat), before);
  EXPECT_FALSE(std::filesystem::exists("save/Default1/save.dat.tmp"));
  // SaveGame fails with it.
  {
    FileSizeLimit limit(1024);
    printed = Run([&] { EXPECT_EQ(SaveGame(game), 0); });
  }
}

}  // namespace
