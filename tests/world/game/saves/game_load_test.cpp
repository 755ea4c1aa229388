// New games and loaded games: the default character's creation points, the
// save directory a new game makes, a named save loaded back into the same
// state, the restart, and the save question's refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "support/temp_dir.h"
#include "ui/game_ui.h"
#include "world/game/saves/game_save.h"
#include "world/game/saved_games_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST_F(SavedGamesTest, TheDefaultCharacterSpreadsTheCreationPointsAndStartsWhereItsFileSays) {
  // The demo: CCPOINTS 60 over attributes of 2, BCSTATS 32 6 1 4 0, SAVES 6 10 4, POS 1 10 16.
  const CGPC* pc = game->activeChar;
  ASSERT_NE(pc, nullptr);
  for (int16_t attribute : pc->attributes) EXPECT_EQ(attribute, 12);
  const CGCreatureDef* def = pc->body->def;
  EXPECT_EQ(def->ac, 32 + 12);
  EXPECT_EQ(def->attackBonus, 6 + 12);        // agility x CCABMULT 1.0
  EXPECT_EQ(def->damageBonus, 0 + 1);         // strength x CCDDBMULT 0.1, truncated
  EXPECT_EQ(def->damageCount, 1);
  EXPECT_EQ(def->damageSides, 4);
  EXPECT_EQ(def->saves[0], 6 + 12);
  EXPECT_EQ(def->saves[1], 10 + 12);
  EXPECT_EQ(def->saves[2], 4 + 12);
  EXPECT_EQ(game->partyColumn, 10);
  EXPECT_EQ(game->partyRow, 16);
  EXPECT_EQ(game->mapEntryReason, 2);
  EXPECT_TRUE(fs::is_regular_file("save/Default1/pc.dat"));
}

TEST_F(SavedGamesTest, TwentyCreationPointsGiveEveryAttributeThree) {
  FreeGame();
  ASSERT_NO_FATAL_FAILURE(MakeGame());
  game->ccPoints = 20;
  printed = Run([&] { ASSERT_EQ(game->NewGameDChar(), 1); });
  for (int16_t attribute : game->activeChar->attributes) EXPECT_EQ(attribute, 5);
}

TEST_F(SavedGamesTest, ANewGameReplacesTheWholeSaveDirectory) {
  WriteBytes("save/Default1/map9.dat", "left over\n");
  FreeGame();
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  EXPECT_FALSE(fs::exists("save/Default1/map9.dat"));
}

TEST_F(SavedGamesTest, ANamedSaveLoadsBackIntoTheSameState) {
  game->combinedSaves = 0;
  game->partyColumn = 12, game->partyRow = 17, game->partyFacing = 1;
  game->exitPoints[0] = {2, 12, 17};
  game->lightPoints = 30, game->lightStrength = 2;
  game->foodCounter = 9;
  game->extraTurns = 3;
  QueueKeys("text alpha\nkey RETURN\n");
  printed = Run([&] { ASSERT_EQ(game->SaveNamedGame(), NamedSaveResult::kSaved); });
  ASSERT_TRUE(fs::is_regular_file("save/alpha/save.dat")) << printed;

  // Play goes on elsewhere, then the save is loaded.
  game->partyColumn = 3, game->partyRow = 3, game->partyFacing = 0;
  game->exitPoints[0] = CExitPoint();
  game->exitPoints[1] = {3, 1, 1};
  game->lightPoints = 0;
  game->foodCounter = 1;
  game->extraTurns = 0;
  printed = Run([&] { ASSERT_EQ(game->LoadGame("save\\alpha"), GameLoad::kLoaded); });
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});
  EXPECT_EQ(game->partyColumn, 12);
  EXPECT_EQ(game->partyRow, 17);
  EXPECT_EQ(game->partyFacing, 1);
  EXPECT_EQ(game->exitPoints[0].map, 2);
  EXPECT_EQ(game->exitPoints[1].map, 0);
  EXPECT_EQ(game->lightPoints, 30);
  EXPECT_EQ(game->foodCounter, 9);
  EXPECT_EQ(game->extraTurns, 3);
  EXPECT_EQ(game->playing, 1);
  EXPECT_EQ(printed.substr(printed.size() - 5), "CMD: ");
  // The loaded save is the running one now.
  EXPECT_TRUE(fs::is_regular_file("save/Default1/save.dat"));
  EXPECT_FALSE(fs::exists("save/Default1.old.tmp"));
}

TEST_F(SavedGamesTest, ARestartForgetsWhatTheSaveLeavesOut) {
  ASSERT_EQ(SaveGame(game), 1);
  game->extraTurns = 4;
  game->lightTimer = 9;
  game->lightStrength = 5;
  game->won = 1;
  game->partyColumn = 3;
  printed = Run([&] { ASSERT_EQ(game->RestartGame(), 1); });
  EXPECT_EQ(game->extraTurns, 0);
  EXPECT_EQ(game->lightTimer, 0);
  EXPECT_EQ(game->lightStrength, 0);
  EXPECT_EQ(game->won, 0);
  EXPECT_EQ(game->partyColumn, 10);
}

TEST_F(SavedGamesTest, AFailedLoadEndsPlayAndAsksForTheEndMenu) {
  CGameUIControl control;
  game->ui = &control;
  printed = Run([&] { EXPECT_EQ(game->LoadGame("save\\missing"), GameLoad::kFailed); });
  EXPECT_EQ(game->playing, 0);
  EXPECT_EQ(control.gameEnded, 1);
  EXPECT_EQ(control.requestPending, 1);
  EXPECT_EQ(control.saveOffered, 0);
  game->ui = nullptr;
}

// A file of the running save that is there but cannot be read or parsed
// fails the load, named as the player knows it; only an absent one gives
// way to the scenario's data (which would put the chest's key back beside
// the one carried).
TEST_F(SavedGamesTest, ASaveFileThatIsThereButCannotBeReadFailsTheLoadAndNamesIt) {
  struct Case {
    const char* name;
    const char* file;  // in save/Default1
    std::function<void(const std::string& path)> spoil;
    // What the failed load names the file with, when not the load's own line.
    const char* shown = nullptr;
  };
  // The saved cells of map 1, which a save holds once the map's cells changed.
  auto savedCells = [](std::function<void(std::string* bytes)> damage) {
    return [damage](const std::string& path) {
      std::string bytes = ReadBytes("DATA1/vale.map");
      ASSERT_FALSE(bytes.empty());
      damage(&bytes);
      WriteBytes(path, bytes);
    };
  };
  auto directory = [](const std::string& path) { fs::remove(path), fs::create_directory(path); };
  auto replaceLine = [](const char* from, const char* to) {
    return [from, to](const std::string& path) {
      std::string bytes = ReadBytes(path);
      const size_t at = bytes.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      bytes.replace(at, strlen(from), to);
      WriteBytes(path, bytes);
    };
  };
  // The first line that begins with the keyword, cut after its first
  // fields and given a word in place of the next number.
  auto wordForNumber = [](const char* keyword, int fieldsKept) {
    return [keyword, fieldsKept](const std::string& path) {
      std::string bytes = ReadBytes(path);
      const size_t at = bytes.find(std::string("\n") + keyword);
      ASSERT_NE(at, std::string::npos) << keyword;
      size_t cut = at + 1 + strlen(keyword);
      for (int field = 0; field < fieldsKept; ++field) cut = bytes.find_first_not_of(' ', bytes.find(' ', cut));
      bytes.replace(cut, bytes.find('\n', cut) - cut, "zz");
      WriteBytes(path, bytes);
    };
  };
  // The first line that begins with the keyword, its field'th number
  // (from 0) made value.
  auto setField = [](const char* keyword, int field, const char* value) {
    return [keyword, field, value](const std::string& path) {
      std::string bytes = ReadBytes(path);
      const size_t at = bytes.find(std::string("\n") + keyword);
      ASSERT_NE(at, std::string::npos) << keyword;
      size_t start = at + 1 + strlen(keyword);
      for (int skipped = 0; skipped < field; ++skipped) start = bytes.find_first_not_of(' ', bytes.find(' ', start));
      bytes.replace(start, bytes.find_first_of(" ;\n", start) - start, value);
      WriteBytes(path, bytes);
    };
  };
  auto appendLine = [](const char* line) {
    return [line](const std::string& path) { WriteBytes(path, ReadBytes(path) + line); };
  };
  auto cutInsideLastLine = [](const std::string& path) {
    const std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 2u);
    ASSERT_EQ(bytes.back(), '\n');
    WriteBytes(path, bytes.substr(0, bytes.size() - 2));
  };
  const Case cases[] = {
      {"a creature line with a word for a number", "map1.dat", wordForNumber("C: ", 3)},
      {"an item line with a word for a number", "map1.dat", wordForNumber("I: ", 4)},
      {"a vehicle line with a word for a number", "map1.dat", wordForNumber("V: ", 2)},
      {"save.dat empty", "save.dat", [](const std::string& path) { WriteBytes(path, ""); }},
      {"save.dat of garbage", "save.dat", [](const std::string& path) { WriteBytes(path, "\x7f\x01 no save\n"); }},
      {"save.dat without its border line", "save.dat", replaceLine("BORDERDIR:", "BORDERDIX:")},
      {"save.dat without its data set line", "save.dat", replaceLine("DATAID:", "DATAIX:")},
      {"save.dat with a word for a number", "save.dat", wordForNumber("BORDERDIR: ", 0)},
      {"a map's game-data line with a word for a number", "map1.dat", wordForNumber("GROUP: ", 0)},
      {"a map's game-data line cut short", "map1.dat", replaceLine("\nSAVE: 1\n", "\nSAVE:\n")},
      {"stack order empty", "qmstack1.dat", [](const std::string& path) { WriteBytes(path, ""); }},
      {"stack order of garbage", "qmstack1.dat",
       [](const std::string& path) { WriteBytes(path, "\x01\x02 not a stack file \xff\n"); }},
      {"stack order a directory", "qmstack1.dat", [](const std::string& path) { fs::create_directory(path); }},
      {"party character without its flags", "pc.dat", replaceLine("\nFLAGS:", "\nFLAGZ:")},
      {"party character with a word for a number", "pc.dat", wordForNumber("HP: ", 1)},
      // The game never saves one: it would load as a purse of -5 gold.
      {"party character with a stack below 0", "pc.dat", replaceLine("; 1 1 30;", "; 1 1 -5;"),
       "ERROR: Could not load the saved game: save\\Default1\\pc.dat: a damaged INV: line"},
      {"a directory", "map1.dat", [](const std::string& path) { fs::remove(path), fs::create_directory(path); }},
      {"a FIFO", "map1.dat", [](const std::string& path) {
         fs::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       }},
      {"70 MB", "map1.dat", [](const std::string& path) { fs::resize_file(path, 70u << 20); }},
      // The map's entry would drop an object that stands off the map.
      {"a vehicle off the map", "map1.dat", setField("V: ", 3, "999")},
      {"an item off the map", "map1.dat", setField("I: ", 3, "9999")},
      {"a creature off the map", "map1.dat", setField("C: ", 2, "-5")},
      {"a creature off another map", "map2.dat", [setField](const std::string& path) {
         WriteBytes(path, ReadBytes("save/Default1/map1.dat"));
         setField("C: ", 3, "9999")(path);
       }},
      {"an item line of no kind", "map1.dat", replaceLine("\nI: 2 ", "\nIX: 2 ")},
      {"an item outside the list", "map1.dat", replaceLine("\nI: 2 ", "\nI: 99 ")},
      // A return place that is no cell of a map would keep the party where
      // it is when it leaves.
      {"save.dat returning to a map there is not", "save.dat", appendLine("EXITMAP2: 99 10 14\n")},
      {"save.dat returning off another map", "save.dat", appendLine("EXITMAP2: 2 9999 9999\n")},
      {"save.dat returning off the map it is on", "save.dat", appendLine("EXITMAP3: 1 10 -1\n")},
      // Map 0 is none, which no line says; a map past its field is none too.
      {"save.dat returning to map 0", "save.dat", appendLine("EXITMAP: 0 10 14\n")},
      {"save.dat returning to a map past its field", "save.dat", appendLine("EXITMAP: 65537 10 14\n")},
      {"save.dat a directory", "save.dat", [](const std::string& path) { fs::remove(path), fs::create_directory(path); }},
      {"a damaged trigger list", "trigsave1.dat", replaceLine("TRIGGERS:", "TRIGGERZ:")},
      {"a trigger list with a cell past its size", "trigsave1.dat", appendLine("P: 999 8 1\n")},
      {"version.dat a directory", "version.dat",
       [](const std::string& path) { fs::remove(path), fs::create_directory(path); }},
      {"version.dat a FIFO", "version.dat", [](const std::string& path) {
         fs::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       }},
      {"version.dat of 70 MB", "version.dat", [](const std::string& path) { fs::resize_file(path, 70u << 20); }},
      {"version.dat not text", "version.dat", [](const std::string& path) { WriteBytes(path, std::string("MAIN: 1\0\x7f", 9)); }},
      {"version.dat empty", "version.dat", [](const std::string& path) { WriteBytes(path, ""); }},
      {"version.dat cut inside its header", "version.dat", [](const std::string& path) { WriteBytes(path, "KESTRELVAN19"); }},
      {"version.dat without its header", "version.dat", [](const std::string& path) { WriteBytes(path, "MAIN: 1.0\n"); }},
      {"version.dat cut inside its last line", "version.dat", cutInsideLastLine},
      // Damaged saved cells never give way to the data set's map.
      {"cells cut short", "1.map", savedCells([](std::string* bytes) { bytes->resize(bytes->size() / 2); }),
       "ERROR: Could not load the saved game: save\\Default1\\1.map: damaged cells (Failed to load byte data)"},
      {"cells of garbage", "1.map", savedCells([](std::string* bytes) { *bytes = "no cells at all\n"; }),
       "ERROR: Could not load the saved game: save\\Default1\\1.map: damaged cells (Incorrect header)"},
      {"cells of 3 bytes", "1.map", savedCells([](std::string* bytes) { *bytes = "KESTRELVAN1987 B1 V1\n1 1 3\n<Data>\nabc"; })},
      // Every object of the Vale stands on its own 40 x 30 cells.
      {"cells of another size", "1.map",
       savedCells([](std::string* bytes) { *bytes = "KESTRELVAN1987 B1 V1\n10 10 2\n<Data>\n" + std::string(200, '\1'); }),
       "ERROR: Could not load the saved game: save\\Default1\\1.map: 10 x 10 cells, not the map's own 40 x 30"},
      {"another map's cells of another size", "2.map",
       [](const std::string& path) { WriteBytes(path, "KESTRELVAN1987 B1 V1\n10 10 2\n<Data>\n" + std::string(200, '\1')); }},
      {"cells a directory", "1.map", directory},
      {"party character a directory", "pc.dat", directory, "ERROR (LoadPC): Could not open file: save\\Default1\\pc.dat"},
      {"party character cut short", "pc.dat", [](const std::string& path) {
         const std::string bytes = ReadBytes(path);
         WriteBytes(path, bytes.substr(0, bytes.find("!INVENTORY")));
       }},
      // The last number lost a digit: a line end is all that tells it.
      {"party character cut inside its last line", "pc.dat", cutInsideLastLine},
      {"party character with an item outside its inventory", "pc.dat",
       [](const std::string& path) {
         std::string bytes = ReadBytes(path);
         const size_t entries = bytes.find("; ", bytes.find("\nINV: "));
         ASSERT_NE(entries, std::string::npos);
         bytes.replace(entries + 2, bytes.find(' ', entries + 2) - entries - 2, "999");
         WriteBytes(path, bytes);
       },
       "ERROR: Could not load the saved game: save\\Default1\\pc.dat: line "},
      // Item 0 is at no place of the list: the gold it held would be lost.
      {"party character with an item at place 0", "pc.dat", replaceLine("; 1 1 30;", "; 0 1 30;"),
       "ERROR: Could not load the saved game: save\\Default1\\pc.dat: line "},
      {"party character of garbage", "pc.dat", [](const std::string& path) { WriteBytes(path, "\x7f\x01 no character\n"); }},
      {"survivors of a bad entry", "egsave1.dat",
       [](const std::string& path) { WriteBytes(path, "KESTRELVAN1987 DATA V1\n\nEI: 0 3\n"); }},
      {"survivors of garbage", "egsave1.dat", [](const std::string& path) { WriteBytes(path, "no list here\n"); }},
      // The files of a map the party is not on are read at the load too:
      // met only on the way there, they would keep the party where it is.
      {"another map's file cut inside a creature line", "map2.dat", [](const std::string& path) {
         const std::string bytes = ReadBytes("save/Default1/map1.dat");
         const size_t creature = bytes.find("\nC: ");
         ASSERT_NE(creature, std::string::npos);
         WriteBytes(path, bytes.substr(0, creature + 6));
       }},
      {"another map's game-data line cut short", "map2.dat", [](const std::string& path) {
         WriteBytes(path, "KESTRELVAN1987 DATA V1\n\nSAVE:\n");
       }},
      {"another map's cells of garbage", "2.map", [](const std::string& path) { WriteBytes(path, "no cells at all\n"); }},
      {"another map's cells a directory", "2.map", directory},
      {"another map's stack order of garbage", "qmstack2.dat",
       [](const std::string& path) { WriteBytes(path, "\x01\x02 not a stack file \xff\n"); }},
      {"another map's survivors of garbage", "egsave2.dat", [](const std::string& path) { WriteBytes(path, "no list here\n"); }},
      {"another list's trigger save damaged", "trigsave7.dat", [](const std::string& path) {
         WriteBytes(path, "KESTRELVAN1987 DATA V1\n\nTRIGGERZ: 1\n");
       }},
      {"another list's trigger save with a cell past its size", "trigsave7.dat", [](const std::string& path) {
         WriteBytes(path, "KESTRELVAN1987 DATA V1\n\nTRIGGERS: 1\nT: 0 1 0\n\nPOSITIONS: 40 30\nP: 10 30 1\n");
       }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    FreeGame();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    printed = Run([&] { ASSERT_EQ(SaveGame(game), 1); });
    const std::string path = std::string("save/Default1/") + row.file;
    ASSERT_NO_FATAL_FAILURE(row.spoil(path));
    ASSERT_TRUE(fs::exists(path)) << printed;
    const std::string spoiled = fs::is_regular_file(path) ? ReadBytes(path) : "";
    printed = Run([&] { EXPECT_EQ(game->LoadGame(nullptr), GameLoad::kFailed); });
    EXPECT_NE(printed.find(row.shown ? std::string(row.shown)
                                     : std::string("ERROR: Could not load the saved game: save\\Default1\\") + row.file),
              std::string::npos)
        << printed;
    // The file stays as it was, for the player to mend or keep.
    EXPECT_TRUE(fs::exists(path));
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(ReadBytes(path), spoiled);
    }
    EXPECT_NE(printed.find("ERROR: Failed to load saved game"), std::string::npos) << printed;
    fs::remove_all(path);
  }
  // A keyword no reader knows, in a saved map's game data, is named where it
  // stands and passed over: the rule of the reader for a line it does not know.
  FreeGame();
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  printed = Run([&] { ASSERT_EQ(SaveGame(game), 1); });
  std::string map1 = ReadBytes("save/Default1/map1.dat");
  ASSERT_EQ(map1.find("KESTRELVAN1987 DATA V1\n\n"), 0u);
  map1.insert(strlen("KESTRELVAN1987 DATA V1\n\n"), "ZZTOP: 1\n");
  WriteBytes("save/Default1/map1.dat", map1);
  testing::internal::CaptureStderr();
  printed = Run([&] { EXPECT_EQ(game->LoadGame(nullptr), GameLoad::kLoaded); });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("save/Default1/map1.dat line 3: ZZTOP: passed over"), std::string::npos) << said;
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});

  // An absent file still gives way: map 1 from the scenario.
  FreeGame();
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  printed = Run([&] { ASSERT_EQ(SaveGame(game), 1); });
  fs::remove("save/Default1/map1.dat");
  printed = Run([&] { EXPECT_EQ(game->LoadGame(nullptr), GameLoad::kLoaded); });
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});
  // An absent version file is a save of no version: the warning, and the load goes on.
  printed = Run([&] { ASSERT_EQ(SaveGame(game), 1); });
  fs::remove("save/Default1/version.dat");
  QueueKeys("key N\n");
  printed = Run([&] { EXPECT_EQ(game->LoadGame(nullptr), GameLoad::kLoaded); });
  EXPECT_NE(printed.find("WARNING: This save is version [undefined] but the current save version is 1.0."),
            std::string::npos)
      << printed;
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
}

TEST_F(SavedGamesTest, TheSaveQuestionRefusesWhereSavingIsNotAllowed) {
  struct Case {
    uint8_t save, verbosity, split;
    const char* line;
  };
  const Case cases[] = {
      {0, 1, 0, "SAVE: ONLY OUTDOORS!\n"},
      {0, 2, 0, "SAVE: NOT HERE!\n"},
      {1, 2, 2, "SAVE: NOT WHEN PARTY SPLIT!\n"},
  };
  for (const Case& c : cases) {
    game->SetMapPersistent(c.save);
    game->verbosity = c.verbosity;
    game->splitSlot = c.split;
    printed = Run([&] { EXPECT_EQ(game->AskSaveGame(), 1); });
    EXPECT_EQ(printed, c.line);
  }
  game->splitSlot = 0;
  game->SetMapPersistent(1);
  QueueKeys("key N\n");
  printed = Run([&] { EXPECT_EQ(game->AskSaveGame(), 1); });
  EXPECT_EQ(printed, "Do you wish to save the game? NO\n");
}

}  // namespace
