// Named saves: written under a temporary name and put in place only whole,
// loaded through a copy while the running save waits aside; every failure
// leaves the save that was there, and nothing of the attempt behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "framework/files/combined_file.h"
#include "framework/files/files.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "platform/output_guard.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "support/temp_dir.h"
#include "world/game/saves/game_save.h"
#include "world/game/saved_games_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every entry of the saves root but the map group buffers, for checking
// that nothing was left over.
std::set<std::string> SaveRoot() {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator("save")) {
    const std::string name = entry.path().filename();
    if (name.rfind("Buffer", 0) != 0) names.insert(name);
  }
  return names;
}

// A directory's files and their bytes.
std::string Snapshot(const fs::path& directory) {
  std::string all;
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename());
  for (const std::string& name : names) all += name + "=" + ReadBytes((directory / name).string()) + "\n";
  return all;
}

class NamedSavesTest : public SavedGamesTest {
 protected:
  // A named save by the game's own F3, answered with the keys.
  int SaveNamed(const std::string& keys) {
    QueueKeys(keys.c_str());
    int result = -1;
    printed = Run([&] { result = static_cast<int>(game->SaveNamedGame()); });
    return result;
  }
};

TEST_F(NamedSavesTest, ACombinedSaveGetsItsExtensionOnceAndAsksBeforeOverwriting) {
  ASSERT_EQ(game->combinedSaves, 1);
  EXPECT_EQ(SaveNamed("text alpha\nkey RETURN\n"), 1) << printed;
  EXPECT_TRUE(fs::is_regular_file("save/alpha.cf"));
  EXPECT_STREQ(game->saveName, "alpha");
  EXPECT_STREQ(game->loadedSaveName, "alpha");
  // The same name again: the same file, and the question; no keeps it.
  EXPECT_EQ(SaveNamed("key RETURN\nkey N\n"), 2) << printed;
  EXPECT_NE(printed.find("Save exists, overwrite? NO"), std::string::npos) << printed;
  EXPECT_EQ(SaveNamed("key RETURN\nkey Y\n"), 1) << printed;
  // A name that ends in .cf, in any letter case, is used as it is.
  EXPECT_EQ(SaveNamed("key ESC\ntext beta.cf\nkey RETURN\n"), 1) << printed;
  EXPECT_TRUE(fs::is_regular_file("save/beta.cf"));
  EXPECT_FALSE(fs::exists("save/beta.cf.cf"));
  EXPECT_EQ(SaveNamed("key ESC\ntext gamma.CF\nkey RETURN\n"), 1) << printed;
  EXPECT_TRUE(fs::is_regular_file("save/gamma.CF"));
  EXPECT_EQ(SaveRoot(), (std::set<std::string>{"Default1", "alpha.cf", "beta.cf", "gamma.CF"}));
}

TEST_F(NamedSavesTest, ANameThatCouldNotBeASaveIsRefused) {
  for (const char* name : {"..\\outside", "Default2", "game.dat", "a/b"}) {
    EXPECT_EQ(SaveNamed(std::string("text ") + name + "\nkey RETURN\n"), 2) << name;
    EXPECT_NE(printed.find("Invalid save name: "), std::string::npos) << printed;
    EXPECT_EQ(printed.substr(printed.size() - 5), "CMD: ");
  }
  EXPECT_EQ(SaveRoot(), (std::set<std::string>{"Default1"}));
  EXPECT_FALSE(fs::exists("outside.cf"));
}

TEST_F(NamedSavesTest, SavingIsRefusedWhereTheMapDoesNotAllowIt) {
  game->SetMapPersistent(0);
  EXPECT_EQ(SaveNamed(""), 2);
  EXPECT_EQ(printed, "NOT HERE!\nCMD: ");
  game->SetMapPersistent(1);
  game->splitSlot = 2;
  EXPECT_EQ(SaveNamed(""), 2);
  EXPECT_EQ(printed, "NOT WHEN PARTY SPLIT!\nCMD: ");
}

// A file of the running save that no copy can read: a link to nowhere under
// the name of a save's file (one under another name is no part of the save).
void BreakRunningSave() { fs::create_symlink("/nonexistent/target", "save/Default1/pc7.dat"); }

TEST_F(NamedSavesTest, AFailedCopyLeavesTheOldNamedSave) {
  struct Case {
    uint8_t combined;
    const char* target;
    const char* reason;  // the player's line: the first cause, not a clean-up's
  };
  for (const Case& c : {Case{1, "save/alpha.cf", "Link leads out of the directory"},
                        Case{0, "save/alpha", "Not a regular file"}}) {
    SCOPED_TRACE(c.target);
    game->combinedSaves = c.combined;
    ASSERT_EQ(SaveNamed("key ESC\ntext alpha\nkey RETURN\nkey Y\n"), 1) << printed;
    const std::string before = fs::is_directory(c.target) ? Snapshot(c.target) : ReadBytes(c.target);
    ASSERT_FALSE(before.empty());
    game->partyColumn += 1;  // the new save would differ
    BreakRunningSave();
    EXPECT_EQ(SaveNamed("key RETURN\nkey Y\n"), 0) << printed;
    EXPECT_NE(printed.find(std::string("The game could not be saved: ") + c.reason), std::string::npos) << printed;
    EXPECT_EQ(fs::is_directory(c.target) ? Snapshot(c.target) : ReadBytes(c.target), before);
    for (const std::string& name : SaveRoot()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    fs::remove("save/Default1/pc7.dat");
    game->partyColumn -= 1;
  }
}

TEST_F(NamedSavesTest, ALoadThatFailsPutsTheRunningSaveBack) {
  game->combinedSaves = 0;
  ASSERT_EQ(SaveNamed("text good\nkey RETURN\n"), 1) << printed;
  // One save whose copy fails, and one that copies but cannot load.
  fs::copy("save/good", "save/unreadable");
  fs::create_symlink("/nonexistent/target", "save/unreadable/zz_broken.dat");
  fs::copy("save/good", "save/nocharacter");
  fs::remove("save/nocharacter/pc.dat");
  const std::string running = Snapshot("save/Default1");
  for (const char* name : {"save\\unreadable", "save\\nocharacter", "save\\missing"}) {
    SCOPED_TRACE(name);
    printed = Run([&] { EXPECT_EQ(game->LoadNamedGame(name), 0); });
    EXPECT_EQ(Snapshot("save/Default1"), running);
    for (const std::string& entry : SaveRoot()) EXPECT_EQ(entry.find(".tmp"), std::string::npos) << entry;
  }
}

// A file of a named save is named as the player chose it, in the load's
// messages and in the readers' notes, never as the folder it is read from.
TEST_F(NamedSavesTest, TheLoadNamesTheSaveThePlayerChose) {
  game->combinedSaves = 0;
  ASSERT_EQ(SaveNamed("text fold\nkey RETURN\n"), 1) << printed;
  fs::copy("save/fold", "save/noted");
  std::string map1 = ReadBytes("save/noted/map1.dat");
  const size_t header = std::string("KESTRELVAN1987 DATA V1\n\n").size();
  ASSERT_EQ(map1.find("KESTRELVAN1987 DATA V1\n\n"), 0u);
  WriteBytes("save/noted/map1.dat", map1.insert(header, "ZZTOP: 1\n"));
  const std::string pc = ReadBytes("save/fold/pc.dat");
  WriteBytes("save/fold/pc.dat", pc.substr(0, pc.size() - 2));
  testing::internal::CaptureStderr();
  QueueKeys("key ESC\ntext fold\nkey RETURN\n");
  printed = Run([&] { EXPECT_EQ(game->LoadGamePrompt(), 0); });
  std::string noted = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("ERROR: Could not load the saved game: save\\fold\\pc.dat: cut short"), std::string::npos)
      << printed;
  EXPECT_EQ(printed.find(".tmp"), std::string::npos) << printed;
  EXPECT_EQ(noted.find(".tmp"), std::string::npos) << noted;
  testing::internal::CaptureStderr();
  QueueKeys("key ESC\ntext noted\nkey RETURN\n");
  printed = Run([&] { EXPECT_EQ(game->LoadGamePrompt(), 1); });
  noted = testing::internal::GetCapturedStderr();
  EXPECT_EQ(noted.find(".tmp"), std::string::npos) << noted;
  EXPECT_NE(noted.find("save/noted/map1.dat line 3: ZZTOP: passed over"), std::string::npos) << noted;
}

// Each way a load can be cancelled or fail leaves the running save as it
// was, and the game it holds still loads afterwards.
TEST_F(NamedSavesTest, ACancelledOrFailedLoadKeepsTheRunningSave) {
  ASSERT_EQ(UpdateAllocString(&game->saveVersion, "1.0"), 1);
  game->combinedSaves = 0;
  ASSERT_EQ(SaveNamed("text dir\nkey RETURN\n"), 1) << printed;
  fs::copy("save/dir", "save/nocharacter");
  fs::remove("save/nocharacter/pc.dat");
  game->combinedSaves = 1;
  ASSERT_EQ(SaveNamed("key ESC\ntext packed\nkey RETURN\n"), 1) << printed;
  ASSERT_EQ(CFCombineDirFiles("save\\nocharacter", "save\\broken.cf"), 1);
  // Damage inside a named save is named where the player finds it: in the
  // folder, or inside the combined file, not in the directory of the load.
  fs::copy("save/dir", "save/badmap");
  WriteBytes("save/badmap/map1.dat", std::string("\0\xffgarbage", 9));
  fs::copy("save/dir", "save/badcells");
  WriteBytes("save/badcells/1.map", "KESTRELVAN1987 B1 V1\n30 40 1\n<Data>\n" + std::string(1200, '\1'));
  fs::copy("save/dir", "save/badversion");
  WriteBytes("save/badversion/version.dat", std::string("\0\xffgarbage", 9));
  ASSERT_EQ(CFCombineDirFiles("save\\badversion", "save\\badversion.cf"), 1);
  fs::remove_all("save/badversion");
  const int column = game->partyColumn;
  game->partyColumn = column + 1;  // the running save differs from the named ones
  ASSERT_EQ(SaveGame(game), 1);
  const std::string running = Snapshot("save/Default1");
  struct Case {
    const char* keys;
    const char* version;  // the scenario's, against the saves' 1.0
    const char* shown;
  };
  const Case cases[] = {
      {"key ESC\ntext packed\nkey RETURN\nkey Y\n", "2.0", "Do you wish to cancel? YES"},
      {"key ESC\ntext dir\nkey RETURN\nkey Y\n", "2.0", "Do you wish to cancel? YES"},
      {"key ESC\nkey RETURN\n", "1.0", ""},
      {"key ESC\ntext nocharacter\nkey RETURN\n", "1.0", "ERROR: Failed to load saved game"},
      {"key ESC\ntext broken\nkey RETURN\n", "1.0", "ERROR: Failed to load saved game"},
      {"key ESC\ntext nocharacter\nkey RETURN\n", "1.0", "Could not open file: save\\nocharacter\\pc.dat"},
      {"key ESC\ntext broken\nkey RETURN\n", "1.0", "Could not open file: save\\broken.cf\\pc.dat"},
      {"key ESC\ntext badmap\nkey RETURN\n", "1.0", "Could not load the saved game: save\\badmap\\map1.dat: "},
      {"key ESC\ntext badcells\nkey RETURN\n", "1.0", "ERROR: Map file save\\badcells\\1.map has 1 bytes per cell, not 2"},
      {"key ESC\ntext badversion\nkey RETURN\n", "1.0",
       "Could not load the saved game: save\\badversion.cf\\version.dat: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(UpdateAllocString(&game->saveVersion, c.version), 1);
    QueueKeys(c.keys);
    printed = Run([&] { game->LoadGamePrompt(); });
    EXPECT_NE(printed.find(c.shown), std::string::npos) << printed;
    EXPECT_EQ(printed.find(".tmp"), std::string::npos) << printed;
    EXPECT_EQ(Snapshot("save/Default1"), running);
    for (const std::string& entry : SaveRoot()) EXPECT_EQ(entry.find(".tmp"), std::string::npos) << entry;
    // The running game loads as it was saved.
    ASSERT_EQ(UpdateAllocString(&game->saveVersion, "1.0"), 1);
    printed = Run([&] { EXPECT_EQ(game->LoadGame(nullptr), GameLoad::kLoaded); });
    EXPECT_EQ(game->partyColumn, column + 1) << printed;
  }
}

// The end menu's save after the party died: the named save holds the dead
// party, the running save the game before the death, which a restart loads.
TEST_F(NamedSavesTest, SavingADeadPartyLeavesTheRunningSave) {
  game->combinedSaves = 0;
  ASSERT_EQ(SaveGame(game), 1);
  const std::string running = Snapshot("save/Default1");
  ASSERT_NE(game->activeChar, nullptr);
  ASSERT_NE(game->activeChar->body, nullptr);
  game->activeChar->body->hp = 0;
  EXPECT_EQ(SaveNamed("text dead\nkey RETURN\n"), 1) << printed;
  EXPECT_TRUE(fs::is_directory("save/dead"));
  EXPECT_NE(Snapshot("save/dead"), running);
  EXPECT_EQ(Snapshot("save/Default1"), running);
  printed = Run([&] { EXPECT_EQ(game->LoadGame(nullptr), GameLoad::kLoaded); });
  EXPECT_GT(game->activeChar->body->hp, 0) << printed;
}

TEST_F(NamedSavesTest, ADamagedArchiveNeverReachesTheRunningSave) {
  ASSERT_EQ(SaveNamed("text alpha\nkey RETURN\n"), 1) << printed;
  std::string archive = ReadBytes("save/alpha.cf");
  WriteBytes("save/cut.cf", archive.substr(0, archive.size() / 2));
  WriteBytes("save/escape.cf", std::string("KESTRELVAN1987 CF1") + '\0' + "..\\pc.dat" + '\0' +
                                   std::string("\4\0\0\0", 4) + "evil");
  // A header and no file: no save, and not a new game either.
  WriteBytes("save/hollow.cf", std::string("KESTRELVAN1987 CF1") + '\0');
  const std::string running = Snapshot("save/Default1");
  const std::pair<const char*, const char*> cases[] = {
      {"cut", "Archive ends inside the file \"pc.dat\" in save/cut.cf"},
      {"escape", "Invalid internal file name"},
      {"hollow", "ERROR (CFUncombineDirFiles): No file in save/hollow.cf"},
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    QueueKeys((std::string("key ESC\ntext ") + name + "\nkey RETURN\n").c_str());
    printed = Run([&] { EXPECT_EQ(game->LoadGamePrompt(), 1); });
    EXPECT_NE(printed.find(reason), std::string::npos) << printed;
    EXPECT_NE(printed.find("Failed to uncombine"), std::string::npos) << printed;
    EXPECT_EQ(Snapshot("save/Default1"), running);
    EXPECT_FALSE(fs::exists("pc.dat"));
    EXPECT_EQ(game->playing, 1);
  }
}

// A cell file of a square map of the given side, two bytes a cell, as the
// game writes a map's changed cells; one byte more than its cells with extra.
void WriteCells(const std::string& path, int side, size_t extra = 0) {
  const std::string header = "KESTRELVAN1987 B1 V1\n" + std::to_string(side) + " " + std::to_string(side) + " 2\n<Data>\n";
  WriteBytes(path, header + std::string(static_cast<size_t>(side) * static_cast<size_t>(side) * 2 + extra, '\1'));
}

// The writer and the reader of either form agree: what F3 writes (a
// foreign file in the running save left out, the largest map's cells kept)
// loads back; what the reader would refuse is not written, the named save
// there staying as it was; a folder save is read by the combined file's
// rules.
TEST_F(NamedSavesTest, EitherFormHoldsWhatItsReaderTakesAndNoMore) {
  for (const uint8_t combined : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(combined ? "combined" : "folder");
    game->combinedSaves = combined;
    const std::string target = combined ? "save/alpha.cf" : "save/alpha";
    auto named = [&] { return fs::is_directory(target) ? Snapshot(target) : ReadBytes(target); };
    // An editor's backup and a folder copied in are no files of a save.
    ASSERT_EQ(SaveGame(game), 1);
    WriteBytes("save/Default1/pc.dat~", "a backup");
    fs::create_directory("save/Default1/copied");
    WriteBytes("save/Default1/copied/pc.dat", "another save's");
    ASSERT_EQ(SaveNamed("key ESC\ntext alpha\nkey RETURN\nkey Y\n"), 1) << printed;
    EXPECT_EQ(named().find("a backup"), std::string::npos);
    EXPECT_EQ(named().find("another save's"), std::string::npos);
    // The player is told what the save does not hold.
    EXPECT_NE(printed.find("WARNING (SaveNamedGame): save\\Default1\\pc.dat~ is no part of a save and is left out of it"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("WARNING (SaveNamedGame): The directory save\\Default1\\copied is no part of a save and is "
                           "left out of it"),
              std::string::npos)
        << printed;
    QueueKeys("key ESC\ntext alpha\nkey RETURN\n");
    printed = Run([&] { EXPECT_EQ(game->LoadGamePrompt(), 1); });
    EXPECT_EQ(game->playing, 1) << printed;
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
    fs::remove("save/Default1/pc.dat~");
    fs::remove_all("save/Default1/copied");

    // A save's file twice in two letter cases (a copy from a disk that
    // ignores case), which the reader refuses: the save fails saying so.
    const std::string kept = named();
    fs::copy_file("save/Default1/pc.dat", "save/Default1/PC.DAT");
    EXPECT_EQ(SaveNamed("key ESC\ntext alpha\nkey RETURN\nkey Y\n"), 0) << printed;
    EXPECT_NE(printed.find("is in save\\Default1 twice, in two letter cases"), std::string::npos) << printed;
    EXPECT_NE(printed.find("The game could not be saved: A file name is there twice"), std::string::npos) << printed;
    EXPECT_EQ(named(), kept);
    fs::remove("save/Default1/PC.DAT");

    // The largest file the game writes: a 4096 x 4096 map's cells.
    ASSERT_EQ(SaveGame(game), 1);
    WriteCells("save/Default1/7.map", 4096);
    const uintmax_t largest = fs::file_size("save/Default1/7.map");
    EXPECT_EQ(largest, 33554472u);
    ASSERT_EQ(SaveNamed("key ESC\ntext alpha\nkey RETURN\nkey Y\n"), 1) << printed;
    ASSERT_EQ(ClearLoadDir(1), 1);
    printed = Run([&] {
      if (combined) EXPECT_EQ(SetupLoadFromArchive(target.c_str(), 1), LoadSetup::kUnpacked);
      else EXPECT_EQ(CopySaveFiles(target.c_str(), FormatLoadDir(1).c_str(), SaveCopy::kRead, nullptr, "Test", nullptr), 1);
    });
    EXPECT_EQ(fs::file_size("save/Default1.load.tmp/7.map"), largest) << printed;
    ASSERT_EQ(ClearLoadDir(1), 1);

    // One byte past it: the save fails with its reason, the named save stays.
    const std::string before = named();
    WriteCells("save/Default1/7.map", 4096, 6);
    printed.clear();
    EXPECT_EQ(SaveNamed("key RETURN\nkey Y\n"), 0) << printed;
    EXPECT_NE(printed.find("7.map"), std::string::npos) << printed;
    EXPECT_NE(printed.find("The game could not be saved: File too large"), std::string::npos) << printed;
    // The folder's copy says it once, in its own line with its reason.
    if (!combined) {
      EXPECT_NE(printed.find("ERROR (SaveNamedGame): Could not copy directory save\\Default1 to save\\alpha: "
                             "save\\Default1 holds what a save may not: the file \"7.map\" is larger than"),
                std::string::npos)
          << printed;
      EXPECT_EQ(printed.find("ERROR", printed.find("ERROR") + 1), std::string::npos) << printed;
    }
    EXPECT_EQ(named(), before);
    fs::remove("save/Default1/7.map");
  }
  // A folder save holding what a combined one may not is refused by name,
  // the running save as it was.
  ASSERT_EQ(SaveGame(game), 1);
  const std::string running = Snapshot("save/Default1");
  WriteBytes("save/alpha/pc.dat~", "a backup");
  printed = Run([&] { EXPECT_EQ(game->LoadNamedGame("save\\alpha"), 0); });
  EXPECT_NE(printed.find("A file that is no part of a save, \"pc.dat~\", in save\\alpha"), std::string::npos) << printed;
  EXPECT_EQ(Snapshot("save/Default1"), running);
  fs::remove("save/alpha/pc.dat~");
  fs::copy_file("save/alpha/pc.dat", "save/alpha/PC.DAT");
  printed = Run([&] { EXPECT_EQ(game->LoadNamedGame("save\\alpha"), 0); });
  EXPECT_NE(printed.find("is in save\\alpha twice"), std::string::npos) << printed;
  EXPECT_EQ(Snapshot("save/Default1"), running);
  fs::remove("save/alpha/PC.DAT");
  WriteCells("save/alpha/7.map", 4096, 6);
  printed = Run([&] { EXPECT_EQ(game->LoadNamedGame("save\\alpha"), 0); });
  EXPECT_NE(printed.find("is larger than"), std::string::npos) << printed;
  EXPECT_EQ(Snapshot("save/Default1"), running);
  // A folder of no file is no save, as a combined file of none is not.
  fs::create_directory("save/hollow");
  printed = Run([&] { EXPECT_EQ(game->LoadNamedGame("save\\hollow"), 0); });
  EXPECT_NE(printed.find("ERROR (LoadNamedGame): Could not copy directory save\\hollow to save\\Default1: No file in "
                         "save\\hollow"),
            std::string::npos)
      << printed;
  EXPECT_EQ(Snapshot("save/Default1"), running);
}

// Every kind of file a save is made of, packed and copied with a foreign
// file beside it, comes back byte for byte in either form; one byte past the
// largest a save's file may have (the cells of the largest map with the
// longest header, which the test above packs and unpacks whole) is refused
// by the writer of either form, the save as it was. (Each kind packed at
// that size would take a minute under the sanitizers, for the one bound
// they share.)
TEST_F(NamedSavesTest, EveryKindOfSaveFileComesBackWholeAndOneBytePastTheBoundIsNotWritten) {
  constexpr size_t kLargestSaveFile = 33554477;
  const std::string loaded = "save/Default1.load.tmp/";
  const char* const kinds[] = {"version.dat", "save.dat", "party.dat", "pc.dat",     "pc3.dat",    "pcid12.dat",
                               "map7.dat",    "7.map",    "trigsave7.dat", "qmstack7.dat", "egsave7.dat"};
  fs::create_directory("save/big");
  WriteBytes("save/big/notes.txt", "a foreign file");
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    const std::string file = std::string("save/big/") + kind;
    const std::string bytes = std::string("the bytes of ") + kind + '\0' + "\xff\n";
    WriteBytes(file, bytes);
    printed = Run([&] {
      EXPECT_EQ(PackSaveFiles("save\\big", "save\\big.cf", nullptr, "Test"), 1);
      EXPECT_EQ(SetupLoadFromArchive("save\\big.cf", 1), LoadSetup::kUnpacked);
    });
    EXPECT_EQ(ReadBytes(loaded + kind), bytes) << printed;
    EXPECT_FALSE(fs::exists(loaded + "notes.txt"));
    ASSERT_EQ(ClearLoadDir(1), 1);
    std::string why;
    printed = Run([&] {
      EXPECT_EQ(CopySaveFiles("save\\big", "save\\bigcopy", SaveCopy::kWrite, nullptr, "Test", &why), 1) << why;
      EXPECT_EQ(CopySaveFiles("save\\bigcopy", FormatLoadDir(1).c_str(), SaveCopy::kRead, nullptr, "Test", &why), 1)
          << why;
    });
    EXPECT_EQ(ReadBytes(loaded + kind), bytes);
    ASSERT_EQ(ClearLoadDir(1), 1);
    fs::remove_all("save/bigcopy");

    // One byte past the bound: neither writer writes it.
    const std::string packed = ReadBytes("save/big.cf");
    fs::resize_file(file, kLargestSaveFile + 1);
    printed = Run([&] { EXPECT_EQ(PackSaveFiles("save\\big", "save\\big.cf", nullptr, "Test"), 0); });
    EXPECT_NE(printed.find(std::string(kind) + " is larger than 33554477 bytes"), std::string::npos) << printed;
    EXPECT_EQ(ReadBytes("save/big.cf"), packed);
    EXPECT_EQ(CopySaveFiles("save\\big", "save\\bigcopy", SaveCopy::kWrite, nullptr, "Test", &why), 0);
    EXPECT_NE(why.find(std::string("the file \"") + kind + "\" is larger than 33554477 bytes"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists("save/bigcopy"));
    fs::remove(file);
  }
}

// A save of the name in either form, in any letter case, is the save the
// name loads: F3 asks about it, and the new save replaces it whole, so the
// name then loads what was just saved.
TEST_F(NamedSavesTest, ASaveOfTheNameInTheOtherFormIsAskedAboutAndReplaced) {
  struct Case {
    uint8_t before, after;
    const char* old;
    const char* made;
  };
  const int column = game->partyColumn;
  for (const Case& c : {Case{0, 1, "save/delta", "save/delta.cf"}, Case{1, 0, "save/delta.cf", "save/delta"},
                        Case{0, 1, "save/DELTA", "save/delta.cf"}}) {
    SCOPED_TRACE(c.old);
    game->combinedSaves = c.before;
    game->partyColumn = column;
    ASSERT_EQ(SaveNamed("key ESC\ntext delta\nkey RETURN\n"), 1) << printed;
    if (fs::path(c.old).filename() == "DELTA") fs::rename("save/delta", c.old);
    ASSERT_TRUE(fs::exists(c.old));
    game->combinedSaves = c.after;
    game->partyColumn = column + 1;
    EXPECT_EQ(SaveNamed("key ESC\ntext delta\nkey RETURN\nkey N\n"), 2) << printed;
    EXPECT_NE(printed.find("Save exists, overwrite? NO"), std::string::npos) << printed;
    EXPECT_TRUE(fs::exists(c.old));
    EXPECT_FALSE(fs::exists(c.made));
    EXPECT_EQ(SaveNamed("key ESC\ntext delta\nkey RETURN\nkey Y\n"), 1) << printed;
    EXPECT_EQ(SaveRoot(), (std::set<std::string>{"Default1", fs::path(c.made).filename()}));
    game->partyColumn = column;
    QueueKeys("key ESC\ntext delta\nkey RETURN\n");
    printed = Run([&] { EXPECT_EQ(game->LoadGamePrompt(), 1); });
    EXPECT_EQ(game->partyColumn, column + 1) << printed;
    fs::remove_all(c.made);
  }
}

// Both forms of one name, left by an older run: the load takes the folder,
// as it always has, and says so, naming how to load the other.
TEST_F(NamedSavesTest, BothFormsOfANameLoadTheFolderAndSaySo) {
  const int column = game->partyColumn;
  game->combinedSaves = 0;
  ASSERT_EQ(SaveNamed("key ESC\ntext delta\nkey RETURN\n"), 1) << printed;
  game->partyColumn = column + 1;
  ASSERT_EQ(SaveGame(game), 1);
  printed = Run([&] { ASSERT_EQ(PackSaveFiles("save\\Default1", "save\\delta.cf", nullptr, "Test"), 1); });
  game->partyColumn = column + 2;
  QueueKeys("key ESC\ntext delta\nkey RETURN\n");
  printed = Run([&] { EXPECT_EQ(game->LoadGamePrompt(), 1); });
  EXPECT_NE(printed.find("Two saves are named delta: loading the folder save\\delta (enter delta.cf for the other)"),
            std::string::npos)
      << printed;
  EXPECT_EQ(game->partyColumn, column) << printed;
  QueueKeys("key ESC\ntext delta.cf\nkey RETURN\n");
  printed = Run([&] { EXPECT_EQ(game->LoadGamePrompt(), 1); });
  EXPECT_EQ(printed.find("Two saves"), std::string::npos) << printed;
  EXPECT_EQ(game->partyColumn, column + 1) << printed;
}

// Nothing but a save is replaced by a named save: an input of the run (the
// key script, the configuration) under the name or in a save of it, or a
// file that is no save where a folder save would go, refuses the name
// before anything is written or asked.
TEST_F(NamedSavesTest, ANamedSaveReplacesNoInputAndNoFileThatIsNoSave) {
  game->combinedSaves = 0;
  ASSERT_EQ(SaveNamed("text beta\nkey RETURN\n"), 1) << printed;
  WriteBytes("save/run.cf", "key F3\n");
  WriteBytes("save/run.keys", "key F3\n");
  WriteBytes("save/alpha", "help text");
  WriteBytes("save/beta/play.cfg", "the configuration\n");
  WriteBytes("save/notes/photo.jpg", "a photo");
  WriteBytes("save/mix/pc.dat", "a save's file");
  WriteBytes("save/mix/photo.jpg", "a photo");
  plat::GuardInput("save/run.cf", "the key script");
  plat::GuardInput("save/run.keys", "the key script");
  plat::GuardInput("save/beta/play.cfg", "the configuration");
  const std::string beta = Snapshot("save/beta");
  struct Case {
    uint8_t combined;
    const char* typed;
    const char* said;
  };
  for (const Case& c : {Case{1, "run", "Will not write save\\run.cf: it is the key script"},
                        Case{1, "RUN.CF", "Will not write save\\RUN.CF: it is the key script"},
                        Case{0, "run.keys", "Will not write save\\run.keys: it is the key script"},
                        Case{0, "alpha", "Will not write save\\alpha: a file that is no save has that name"},
                        Case{1, "notes", "Will not write save\\notes.cf: a directory that is no save has that name"},
                        Case{0, "NOTES", "Will not write save\\NOTES: a directory that is no save has that name"},
                        Case{1, "mix", "Will not write save\\mix.cf: a directory that holds a file that is no part "
                                       "of a save, \"photo.jpg\", has that name"},
                        Case{0, "Mix", "Will not write save\\Mix: a directory that holds a file that is no part of "
                                       "a save, \"photo.jpg\", has that name"},
                        Case{1, "beta", "Will not write save\\beta.cf: it is the configuration"}}) {
    SCOPED_TRACE(c.typed);
    game->combinedSaves = c.combined;
    EXPECT_EQ(SaveNamed(std::string("key ESC\ntext ") + c.typed + "\nkey RETURN\nkey Y\n"), 2) << printed;
    EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Save exists"), std::string::npos) << printed;
  }
  plat::ClearOutputGuards();
  EXPECT_EQ(ReadBytes("save/run.cf"), "key F3\n");
  EXPECT_EQ(ReadBytes("save/run.keys"), "key F3\n");
  EXPECT_EQ(ReadBytes("save/alpha"), "help text");
  EXPECT_EQ(ReadBytes("save/notes/photo.jpg"), "a photo");
  EXPECT_EQ(ReadBytes("save/mix/photo.jpg"), "a photo");
  EXPECT_EQ(ReadBytes("save/mix/pc.dat"), "a save's file");
  EXPECT_EQ(Snapshot("save/beta"), beta);
  EXPECT_EQ(SaveRoot(), (std::set<std::string>{"Default1", "alpha", "beta", "mix", "notes", "run.cf", "run.keys"}));
  // A help file under the bare name is no save a combined one replaces.
  game->combinedSaves = 1;
  EXPECT_EQ(SaveNamed("key ESC\ntext alpha\nkey RETURN\n"), 1) << printed;
  EXPECT_EQ(printed.find("Save exists"), std::string::npos) << printed;
  EXPECT_EQ(ReadBytes("save/alpha"), "help text");
}

// A help file named like a save neither replaces it nor hides it.
TEST_F(NamedSavesTest, AFileNamedLikeASaveInAnyFormIsRefused) {
  ASSERT_EQ(SaveNamed("text alpha\nkey RETURN\n"), 1) << printed;
  game->combinedSaves = 0;
  ASSERT_EQ(SaveNamed("key ESC\ntext beta\nkey RETURN\n"), 1) << printed;
  for (const char* name : {"alpha", "ALPHA", "alpha.cf", "Alpha.CF", "beta", "BETA.cf", "gamma.cf"}) {
    SCOPED_TRACE(name);
    printed = Run([&] { EXPECT_EQ(CheckNoSaveReplaced((std::string("save\\") + name).c_str(), "Test"), 0); });
    EXPECT_NE(printed.find("ERROR (Test): Will not write save\\"), std::string::npos) << printed;
  }
  printed = Run([&] { EXPECT_EQ(CheckNoSaveReplaced("save\\notes", "Test"), 1); });
  // Every output the program makes for the player (the help file, a
  // character file, a tool's output) is checked here: nor does one replace
  // a file of a data set or an input of the run.
  WriteBytes("play.cfg", "");
  plat::GuardDataSets(".");
  plat::GuardInput("play.cfg", "the configuration");
  struct Refusal {
    const char* path;
    const char* why;
  };
  for (const Refusal& r : {Refusal{"DATA1\\main.cfg", "it is a file of the data set DATA1"},
                           Refusal{"DATA1\\objdefs.dat", "it is a file of the data set DATA1"},
                           Refusal{"DATA1\\vale.map", "it is a file of the data set DATA1"},
                           Refusal{"play.cfg", "it is the configuration"}}) {
    SCOPED_TRACE(r.path);
    printed = Run([&] { EXPECT_EQ(CheckNoSaveReplaced(r.path, "Test"), 0); });
    EXPECT_NE(printed.find(std::string("ERROR (Test): Will not write ") + r.path + ": " + r.why), std::string::npos)
        << printed;
  }
  printed = Run([&] { EXPECT_EQ(CheckNoSaveReplaced("DATA1\\new.til", "Test"), 1); });
  plat::ClearOutputGuards();
  // A plain file under the bare name, made before such names were refused,
  // hides no combined save.
  WriteBytes("save/alpha", "help text");
  QueueKeys("key ESC\ntext alpha\nkey RETURN\n");
  printed = Run([&] { EXPECT_EQ(game->LoadGamePrompt(), 1); });
  EXPECT_EQ(printed.find("Invalid save"), std::string::npos) << printed;
  EXPECT_EQ(game->playing, 1) << printed;
}

}  // namespace
