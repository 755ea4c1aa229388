// The save area: paths, save names, the save-name prompt and setting up a
// named save for loading.
#include "gamedata/saves/save_area.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/files/atomic_file.h"
#include "framework/files/combined_file.h"
#include "gamedata/save_files_support.h"
#include "platform/save_sync.h"

namespace {

TEST(SaveAreaPathsTest, StandardPaths) {
  EXPECT_STREQ(GetSaveDir(), "save");
  EXPECT_STREQ(GetDefaultSaveBase(), "save\\Default");
  EXPECT_STREQ(GetPCFileName(), "pc.dat");
  EXPECT_EQ(FormatDefaultSaveDir(3), "save\\Default3");
  EXPECT_EQ(FormatBufferDir(7), "save\\Buffer7");
  EXPECT_EQ(FormatSaveMapPath(1, 65535), "save\\Default1\\map65535.dat");
  EXPECT_EQ(FormatSaveQMStackPath(2, 12), "save\\Default2\\qmstack12.dat");
  EXPECT_EQ(FormatSaveCellsPath(2, 12), "save\\Default2\\12.map");
  EXPECT_EQ(FormatSaveFilePath(2, "pc.dat"), "save\\Default2\\pc.dat");
  EXPECT_EQ(FormatGameStatePath(), "save\\game.dat");
}

// The names a save's files have, and some that a save never writes.
TEST(SaveAreaPathsTest, TheFilesOfASaveAreKnownByName) {
  for (const char* name : {"version.dat", "save.dat", "party.dat", "pc.dat", "pc2.dat", "pcid902.dat", "map1.dat",
                           "65535.map", "trigsave3.dat", "qmstack1.dat", "egsave12.dat", "PC.DAT", "Map7.DAT"})
    EXPECT_EQ(IsSaveFileName(name), 1) << name;
  for (const char* name : {"", "notes.txt", "pc.dat.tmp", "map.dat", ".map", "map123456.dat", "map1a.dat",
                           "game.dat", "pcx.dat", "1.map.cf", "trigsave.dat"})
    EXPECT_EQ(IsSaveFileName(name), 0) << name;
}

struct NameCase {
  const char* name;
  bool accepted;
};

class SaveNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(SaveNameTest, CheckedBeforeItTouchesTheFileSystem) {
  const NameCase& c = GetParam();
  EXPECT_EQ(GetSaveNameFault(c.name) == nullptr, c.accepted) << c.name;
}

const NameCase kNames[] = {
    {"", false},           {".", false},          {"..", false},           {"a/b", false},
    {"a\\b", false},       {"/abs", false},       {"\\abs", false},        {"C:game", false},
    {"c:", false},         {"tab\there", false},  {"bell\a", false},       {"del\x7f", false},
    {"Default1", false},   {"default12", false},  {"DEFAULT3", false},     {"Buffer4", false},
    {"buffer0", false},    {"game.dat", false},   {"GAME.DAT", false},     {"x-conv", false},
    {"Default1-CONV", false}, {"keep.tmp", false}, {"Default1.TMP", false},
    {"mygame", true},      {"my game", true},     {"save.cf", true},       {"Default", true},
    {"Defaults1", true},   {"Default1x", true},   {"Buffer", true},        {"...", true},
    {"a.b.c", true},       {"conv", true},        {"x-conv2", true},       {"tmp", true},
    {"1:2", true},         {"Gr\xc3\xbcn", true},
    {" ", false},          {"   ", false},         {" a ", true},
};

std::string NameCaseName(const testing::TestParamInfo<NameCase>& info) {
  std::string out = (info.param.accepted ? "ok_" : "refused_") + std::to_string(info.index);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Names, SaveNameTest, testing::ValuesIn(kNames), NameCaseName);

// A name the file system would refuse once the save's extension and its
// temporary suffix are added is the player's to change: refused up front.
TEST(SaveNameTest, ANameTooLongForTheFileSystemIsRefused) {
  EXPECT_EQ(GetSaveNameFault(std::string(240, 'a').c_str()), nullptr);
  EXPECT_STREQ(GetSaveNameFault(std::string(241, 'a').c_str()), "it is longer than 240 characters");
  EXPECT_STREQ(GetSaveNameFault(std::string(300, 'a').c_str()), "it is longer than 240 characters");
}

TEST(SaveNameTest, NullIsRefusedAndCheckPrintsWhy) {
  EXPECT_NE(GetSaveNameFault(nullptr), nullptr);
  RunText("", [](CTextDisplay& display, CTextInput&) {
    EXPECT_EQ(CheckSaveName("Default2"), 0);
    EXPECT_EQ(CheckSaveName("fine"), 1);
    EXPECT_EQ(ConsoleText(display), "Invalid save name: the save area uses that name itself\n");
  });
}

class SaveAreaTest : public SaveFilesTest {
 protected:
  // The running game of data set 1 with two files.
  void MakeRunningGame() {
    Write("save/Default1/pc.dat", "running pc\n");
    Write("save/Default1/version.dat", "running version\n");
  }
  std::string Prompted(const char* keys, int dataSet, LoadSetup* result, std::string* path, char** held) {
    std::string shown;
    RunText(keys, [&](CTextDisplay& display, CTextInput&) {
      *result = PromptSetupLoad(path, held, static_cast<uint16_t>(dataSet));
      shown = ConsoleText(display);
    });
    return shown;
  }
};

TEST_F(SaveAreaTest, PromptSaveNameFormsThePathAndKeepsTheName) {
  char* held = nullptr;
  std::string path;
  RunText("text journey\nkey RETURN\n", [&](CTextDisplay& display, CTextInput&) {
    EXPECT_EQ(PromptSaveName(&path, &held), 1);
    EXPECT_EQ(ConsoleText(display), "Please enter save name: journey\n");
  });
  EXPECT_EQ(path, "save\\journey");
  ASSERT_NE(held, nullptr);
  EXPECT_STREQ(held, "journey");
  // The held name is offered again; RETURN takes it.
  RunText("key RETURN\n", [&](CTextDisplay&, CTextInput&) { EXPECT_EQ(PromptSaveName(&path, &held), 1); });
  EXPECT_EQ(path, "save\\journey");
  free(held);
}

TEST_F(SaveAreaTest, EmptyOrRefusedNamesLeaveTheHeldName) {
  char* held = nullptr;
  std::string path = "unchanged";
  RunText("key RETURN\ntext ../escape\nkey RETURN\ntext Default1\nkey RETURN\n",
          [&](CTextDisplay& display, CTextInput&) {
            EXPECT_EQ(PromptSaveName(&path, &held), 0);
            EXPECT_EQ(PromptSaveName(&path, &held), 0);
            EXPECT_EQ(PromptSaveName(&path, &held), 0);
            std::string shown = ConsoleText(display);
            EXPECT_NE(shown.find("Canceled\n"), std::string::npos) << shown;
            EXPECT_NE(shown.find("Invalid save name: it holds a path separator\n"), std::string::npos) << shown;
            EXPECT_NE(shown.find("Invalid save name: the save area uses that name itself\n"), std::string::npos);
          });
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(path, "unchanged");
}

TEST_F(SaveAreaTest, SetupLoadOfADirectoryOrAnUppercaseCfIsALoadFromThePath) {
  Write("save/trip/pc.dat", "x");
  Write("save/x.CF/pc.dat", "x");
  LoadSetup result = LoadSetup::kNone;
  std::string path;
  Prompted("text trip\nkey RETURN\n", 1, &result, &path, nullptr);
  EXPECT_EQ(result, LoadSetup::kSaveDirectory);
  EXPECT_EQ(path, "save\\trip");
  Prompted("text x.CF\nkey RETURN\n", 1, &result, &path, nullptr);
  EXPECT_EQ(result, LoadSetup::kSaveDirectory);
  EXPECT_EQ(path, "save\\x.CF");
}

// The running game is never touched by the set-up: the archive is unpacked
// whole beside it, where the load takes it from.
TEST_F(SaveAreaTest, SetupLoadUnpacksACombinedFileBesideTheRunningGame) {
  MakeRunningGame();
  Write("named/pc.dat", "named pc\n");
  Write("named/map1.dat", "named map\n");
  ASSERT_EQ(CFCombineDirFiles("named", "save\\x.cf"), 1);
  Write("save/Default1.load.tmp/stale.dat", "left by an earlier load\n");
  for (const char* typed : {"x", "x.cf"}) {
    LoadSetup result = LoadSetup::kNone;
    std::string path;
    Prompted((std::string("text ") + typed + "\nkey RETURN\n").c_str(), 1, &result, &path, nullptr);
    EXPECT_EQ(result, LoadSetup::kUnpacked) << typed;
    EXPECT_EQ(path, "save\\Default1.load.tmp");
    EXPECT_EQ(ReadBytes("save/Default1.load.tmp/pc.dat"), "named pc\n");
    EXPECT_EQ(ReadBytes("save/Default1.load.tmp/map1.dat"), "named map\n");
    EXPECT_FALSE(Exists("save/Default1.load.tmp/stale.dat"));
    EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "running pc\n");
    EXPECT_EQ(ReadBytes("save/Default1/version.dat"), "running version\n");
    EXPECT_EQ(ClearLoadDir(1), 1);
    EXPECT_FALSE(Exists("save/Default1.load.tmp"));
  }
}

TEST_F(SaveAreaTest, AFailedUnpackLeavesTheRunningGameUntouched) {
  MakeRunningGame();
  // A combined file whose entry claims more bytes than it holds.
  std::string crafted("KESTRELVAN1987 CF1\0pc.dat\0", 26);
  crafted += std::string("\xe8\x03\x00\x00", 4) + "abc";
  Write("save/bad.cf", crafted);
  // One without any entry would leave nothing to load either.
  Write("save/empty.cf", std::string("KESTRELVAN1987 CF1\0", 19));
  for (const char* typed : {"bad", "empty.cf"}) {
    LoadSetup result = LoadSetup::kNone;
    std::string path;
    std::string shown = Prompted((std::string("text ") + typed + "\nkey RETURN\n").c_str(), 1, &result, &path, nullptr);
    EXPECT_EQ(result, LoadSetup::kNone) << typed;
    EXPECT_NE(shown.find("ERROR (PromptSetupLoad): Failed to uncombine save\\"), std::string::npos) << shown;
    EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "running pc\n");
    EXPECT_EQ(ReadBytes("save/Default1/version.dat"), "running version\n");
    EXPECT_FALSE(Exists("save/Default1.load.tmp"));
  }
}

// A combined file's entry: its name, a zero byte, its size (little-endian)...
std::string Head(const std::string& name, uint32_t size) {
  const char sizeBytes[4] = {static_cast<char>(size & 0xff), static_cast<char>((size >> 8) & 0xff),
                             static_cast<char>((size >> 16) & 0xff), static_cast<char>(size >> 24)};
  return name + std::string(1, '\0') + std::string(sizeBytes, 4);
}
// ... and its bytes.
std::string Entry(const std::string& name, const std::string& bytes) {
  return Head(name, static_cast<uint32_t>(bytes.size())) + bytes;
}

// A named save packed into one file is unpacked only when it holds the files
// of a save and nothing more: anything else is refused whole, named, and the
// running save stays as it was.
TEST_F(SaveAreaTest, AnArchiveBeyondWhatASaveHoldsIsRefusedWhole) {
  MakeRunningGame();
  const std::string header("KESTRELVAN1987 CF1\0", 19);
  const std::string save = Entry("pc.dat", "pc\n") + Entry("save.dat", "dat\n") + Entry("1.map", "cells");
  std::string manyFiles = header + save;
  for (int map = 1; map <= 4100; ++map) manyFiles += Entry("map" + std::to_string(map) + ".dat", "m");
  struct Case {
    const char* what;
    std::string archive;
    const char* message;
  };
  const Case cases[] = {
      {"a file of no save", header + save + Entry("notes.txt", "x"),
       "ERROR (CFUncombineDirFiles): A file that is no part of a save, \"notes.txt\", in save/odd.cf"},
      {"a name twice", header + save + Entry("PC.DAT", "again"),
       "ERROR (CFUncombineDirFiles): The file \"PC.DAT\" is in save/odd.cf twice"},
      {"too many files", manyFiles, "ERROR (CFUncombineDirFiles): More than 4096 files in save/odd.cf"},
      // A size past the limit is refused before the bytes are looked for.
      // The bound holds the largest map's cells (33,554,472 bytes) with room
      // for the widest header line.
      {"a file too large", header + save + Head("2.map", 33554478),
       "ERROR (CFUncombineDirFiles): The file \"2.map\" in save/odd.cf is larger than 33554477 bytes"},
      // A size that was read whole but no file can have is damage, named
      // as the entry of the archive it is.
      {"a damaged size", header + save + Head("2.map", 0xFFFFFFF0u),
       "ERROR (CFUncombineDirFiles): The size of \"2.map\" in save/odd.cf is damaged (-16)"},
      {"cut inside a size", header + save + Head("2.map", 1).substr(0, 7),
       "ERROR (CFUncombineDirFiles): The archive ends inside the size of \"2.map\" in save/odd.cf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("save/odd.cf", c.archive);
    LoadSetup result = LoadSetup::kNone;
    std::string path;
    std::string shown = Prompted("key ESC\ntext odd\nkey RETURN\n", 1, &result, &path, nullptr);
    for (char& c : shown) c = c == '\n' ? ' ' : c;  // as one text, however the console broke it
    EXPECT_EQ(result, LoadSetup::kNone);
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_NE(shown.find("ERROR (PromptSetupLoad): Failed to uncombine save\\odd.cf to save\\Default1"),
              std::string::npos)
        << shown;
    EXPECT_FALSE(Exists("save/Default1.load.tmp"));
    EXPECT_EQ(TreeBytes("save/Default1"), "pc.dat:\nrunning pc\n\nversion.dat:\nrunning version\n\n");
  }
  // The same files without what broke a bound: the save loads.
  Write("save/odd.cf", header + save);
  LoadSetup result = LoadSetup::kNone;
  std::string path;
  Prompted("key ESC\ntext odd\nkey RETURN\n", 1, &result, &path, nullptr);
  EXPECT_EQ(result, LoadSetup::kUnpacked);
  EXPECT_EQ(TreeBytes("save/Default1.load.tmp"), "1.map:\ncells\npc.dat:\npc\n\nsave.dat:\ndat\n\n");
  // A folder of nothing is refused as an archive of nothing is: at once,
  // before the load asks about the save's version.
  std::filesystem::create_directories("save/empty");
  result = LoadSetup::kSaveDirectory;
  const std::string shown = Prompted("key ESC\ntext empty\nkey RETURN\n", 1, &result, &path, nullptr);
  EXPECT_EQ(result, LoadSetup::kNone);
  EXPECT_NE(shown.find("ERROR (PromptSetupLoad): No file in save\\empty"), std::string::npos) << shown;
  EXPECT_EQ(TreeBytes("save/Default1"), "pc.dat:\nrunning pc\n\nversion.dat:\nrunning version\n\n");
}

// A file made for the player (a character file, the help file, a tool's
// output) never takes a save's place, whatever the letter case.
TEST_F(SaveAreaTest, AnOutputNeverReplacesASave) {
  MakeRunningGame();
  Write("save/alpha/pc.dat", "named\n");
  Write("save/beta.cf", "packed\n");
  Write("save/game.dat", "LOADNAME: alpha\n");
  Write("save/notes.dat", "a character file\n");
  Write("elsewhere/keep.txt", "k\n");
  struct Case {
    const char* path;
    const char* fault;  // null: may be written
  };
  const Case cases[] = {
      {"save\\alpha", "a save has that name"},
      {"save\\ALPHA", "a save has that name"},
      {"save\\Beta.CF", "a save has that name"},
      {"save\\Default1", "the save area uses that name itself"},
      {"save\\GAME.DAT", "the save area uses that name itself"},
      {"save\\Default1\\pc.dat", "it lies in a save"},
      {"save\\alpha\\extra.dat", "it lies in a save"},
      {"save", "it is the save area"},
      {"save\\notes.dat", nullptr},
      {"save\\hero.dat", nullptr},
      // A save is named with or without its extension, and a new name of a
      // combined file's form would be offered as one.
      {"save\\beta", "a save has that name"},
      {"save\\ALPHA.cf", "a save has that name"},
      {"save\\gamma.CF", "that is the name of a combined save"},
      {"elsewhere\\keep.txt", nullptr},
  };
  for (const Case& c : cases) {
    const char* fault = GetSaveReplacementFault(c.path);
    EXPECT_STREQ(fault, c.fault) << c.path;
  }
  std::string printed;
  RunText("", [&](CTextDisplay& display, CTextInput&) {
    EXPECT_EQ(CheckNoSaveReplaced("save\\beta.cf", "CombineFile"), 0);
    EXPECT_EQ(CheckTypedNameReplacesNoSave("save\\beta.cf"), 0);
    EXPECT_EQ(CheckTypedNameReplacesNoSave("save\\hero.dat"), 1);
    printed = ConsoleText(display);
  });
  // A tool's output is an error; a name the player typed is a refusal.
  EXPECT_EQ(printed, "ERROR (CombineFile): Will not write save\\beta.cf: a save has that name\n"
                     "Will not write save\\beta.cf: a save has that name\n");
}

TEST_F(SaveAreaTest, APlainFileIsNoDirectorySave) {
  MakeRunningGame();
  Write("named/pc.dat", "named pc\n");
  ASSERT_EQ(CFCombineDirFiles("named", "save\\x.cf"), 1);
  Write("save/notes", "a plain file\n");
  Write("save/notes.txt", "a plain file\n");
  for (const char* typed : {"notes", "notes.txt"}) {
    LoadSetup result = LoadSetup::kNone;
    std::string path;
    std::string shown = Prompted((std::string("text ") + typed + "\nkey RETURN\n").c_str(), 1, &result, &path, nullptr);
    EXPECT_EQ(result, LoadSetup::kNone) << typed;
    EXPECT_NE(shown.find("Invalid save, canceled"), std::string::npos) << shown;
    EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "running pc\n");
  }
  // A combined file named in another letter case is still a combined file.
  LoadSetup result = LoadSetup::kNone;
  std::string path;
  Prompted("text x.CF\nkey RETURN\n", 1, &result, &path, nullptr);
  EXPECT_EQ(result, LoadSetup::kUnpacked);
  EXPECT_EQ(ReadBytes("save/Default1.load.tmp/pc.dat"), "named pc\n");
  EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "running pc\n");
}

TEST_F(SaveAreaTest, SetupLoadOfNoSaveIsCanceled) {
  MakeRunningGame();
  LoadSetup result = LoadSetup::kNone;
  std::string path;
  std::string shown = Prompted("text nothing\nkey RETURN\n", 1, &result, &path, nullptr);
  EXPECT_EQ(result, LoadSetup::kNone);
  EXPECT_NE(shown.find("Invalid save, canceled"), std::string::npos);
  EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "running pc\n");
}

TEST_F(SaveAreaTest, BaseAndBufferDirectories) {
  EXPECT_EQ(VerifyCreateBaseDirs(), 1);
  EXPECT_TRUE(std::filesystem::is_directory("save"));
  EXPECT_EQ(VerifyCreateBaseDirs(), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(DeleteBufferDir(4), 1);  // never there
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(CreateBufferDir(4), 1);
  Write("save/Buffer4/map2.dat", "x");
  EXPECT_EQ(DeleteBufferDir(4), 1);
  EXPECT_FALSE(Exists("save/Buffer4"));
}

TEST_F(SaveAreaTest, ReplaceSaveDirPutsTheOldBackWhenTheNewCannotMove) {
  Write("save/Default1/pc.dat", "old\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(ReplaceSaveDir("save\\missing", "save\\Default1", "Test"), 0);
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_NE(shown.find("ERROR (Test): Could not rename save\\missing to save\\Default1"), std::string::npos);
  EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "old\n");
  EXPECT_FALSE(Exists("save/Default1.old.tmp"));
}

TEST_F(SaveAreaTest, ReplaceSaveDirSwapsInOneStep) {
  Write("save/Default1/pc.dat", "old\n");
  Write("save/Default1/old.dat", "old only\n");
  Write("save/new/pc.dat", "new\n");
  EXPECT_EQ(ReplaceSaveDir("save\\new", "save\\Default1", "Test"), 1);
  EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "new\n");
  EXPECT_FALSE(Exists("save/Default1/old.dat"));
  EXPECT_FALSE(Exists("save/new"));
  EXPECT_FALSE(Exists("save/Default1.old.tmp"));
  // Into an empty slot it is a plain rename.
  Write("save/other/pc.dat", "other\n");
  EXPECT_EQ(ReplaceSaveDir("save\\other", "save\\Default2", "Test"), 1);
  EXPECT_EQ(ReadBytes("save/Default2/pc.dat"), "other\n");
}

TEST_F(SaveAreaTest, RecoveryPutsBackACutOffReplacement) {
  // Cut off between setting the old directory aside and moving the new one in.
  Write("save/Default1.old.tmp/pc.dat", "old running\n");
  Write("save/Default1.load.tmp/pc.dat", "half unpacked\n");
  Write("save/Default1.stage.tmp/pc.dat", "half staged\n");
  Write("save/Default1.conv.tmp/pc.dat", "half converted\n");
  Write("save/trip.save.tmp/pc.dat", "half copied\n");
  Write("save/game.dat.tmp", "half");
  // Cut off after the new one was in place, before the old was deleted.
  Write("save/Default2/pc.dat", "new running\n");
  Write("save/Default2.old.tmp/pc.dat", "stale\n");
  // File writers cut off before their rename.
  Write("save/Default2/pc.dat.tmp", "half");
  Write("save/Buffer3/map1.dat.tmp", "half");
  Write("save/trip/keep.tmp", "a named save is left as it is\n");
  // Making sure the root exists recovers nothing: a load may own the aside copy.
  EXPECT_EQ(VerifyCreateBaseDirs(), 1);
  EXPECT_TRUE(Exists("save/Default1.old.tmp"));
  EXPECT_TRUE(Exists("save/Default2/pc.dat.tmp"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(RecoverSaveArea(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "old running\n");
  for (const char* gone : {"save/Default1.load.tmp", "save/Default1.stage.tmp", "save/Default1.conv.tmp",
                           "save/trip.save.tmp", "save/game.dat.tmp"})
    EXPECT_FALSE(Exists(gone)) << gone;
  EXPECT_FALSE(Exists("save/Default1.old.tmp"));
  EXPECT_EQ(ReadBytes("save/Default2/pc.dat"), "new running\n");
  EXPECT_FALSE(Exists("save/Default2.old.tmp"));
  EXPECT_FALSE(Exists("save/Default2/pc.dat.tmp"));
  EXPECT_FALSE(Exists("save/Buffer3/map1.dat.tmp"));
  EXPECT_TRUE(Exists("save/trip/keep.tmp"));
}

TEST_F(SaveAreaTest, SwapInSaveDirKeepsTheOldAsideUntilDropped) {
  Write("save/Default1/pc.dat", "old\n");
  Write("save/in/pc.dat", "new\n");
  EXPECT_EQ(SwapInSaveDir("save\\in", "save\\Default1", "Test"), 1);
  EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "new\n");
  EXPECT_EQ(ReadBytes("save/Default1.old.tmp/pc.dat"), "old\n");
  EXPECT_FALSE(Exists("save/in"));
  EXPECT_EQ(PutSaveDirBack("save\\Default1", "Test"), 1);
  EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "old\n");
  EXPECT_FALSE(Exists("save/Default1.old.tmp"));
}

// While a stage is open every path of the running save names the stage;
// the running save changes only at the commit, which goes to the disk twice
// however many files it holds (the staged files together, then the saves
// root), and a stage dropped (or never committed) leaves it and nothing else.
TEST_F(SaveAreaTest, AStageReplacesTheRunningSaveOnlyWhenCommitted) {
  Write("save/Default1/pc.dat", "old pc\n");
  Write("save/Default1/map3.dat", "old map\n");
  for (int commit = 0; commit <= 1; ++commit) {
    SCOPED_TRACE(commit);
    const uint64_t syncs = plat::DiskSyncCount();
    {
      CSaveStage stage;
      ASSERT_EQ(stage.Begin(1), 1);
      EXPECT_EQ(FormatDefaultSaveDir(1), "save\\Default1.stage.tmp");
      EXPECT_EQ(FormatDefaultSaveDir(2), "save\\Default2");
      EXPECT_EQ(ReadBytes("save/Default1.stage.tmp/map3.dat"), "old map\n");
      ASSERT_EQ(WriteFileAtomically(FormatSaveMapPath(1, 3).c_str(), "new map\n"), 1);
      {
        CSaveStage joined;  // a writer inside the save joins it
        ASSERT_EQ(joined.Begin(1), 1);
        ASSERT_EQ(WriteFileAtomically((FormatDefaultSaveDir(1) + "\\egsave3.dat").c_str(), "new eg\n"), 1);
        EXPECT_EQ(joined.Commit("Test"), 1);
      }
      EXPECT_EQ(ReadBytes("save/Default1/map3.dat"), "old map\n");
      EXPECT_FALSE(Exists("save/Default1/egsave3.dat"));
      if (commit) {
        EXPECT_EQ(stage.Commit("Test"), 1);
      }
    }
    EXPECT_EQ(plat::DiskSyncCount() - syncs, commit ? 2u : 0u);
    EXPECT_EQ(FormatDefaultSaveDir(1), "save\\Default1");
    EXPECT_EQ(ReadBytes("save/Default1/pc.dat"), "old pc\n");
    EXPECT_EQ(ReadBytes("save/Default1/map3.dat"), commit ? "new map\n" : "old map\n");
    EXPECT_EQ(Exists("save/Default1/egsave3.dat") ? 1 : 0, commit);
    EXPECT_FALSE(Exists("save/Default1.stage.tmp"));
  }
  // The first save of a game makes the directory.
  {
    CSaveStage stage;
    ASSERT_EQ(stage.Begin(4), 1);
    ASSERT_EQ(WriteFileAtomically((FormatDefaultSaveDir(4) + "\\pc.dat").c_str(), "first\n"), 1);
    EXPECT_EQ(stage.Commit("Test"), 1);
  }
  EXPECT_EQ(ReadBytes("save/Default4/pc.dat"), "first\n");
}

}  // namespace
