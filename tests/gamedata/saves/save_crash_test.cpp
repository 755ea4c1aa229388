// Every save writer killed at random moments: each time, the save it was
// replacing is still there whole, or the new one is. A child runs the writer
// over and over; the test kills it after a random delay and looks at the save.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/combined_file.h"
#include "framework/files/image_array.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/saves/save_conversion.h"
#include "gamedata/save_files_support.h"
#include "support/child_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTrials = 60;
// Together with the file size this makes 640 KiB per save directory, so replacing one takes many
// writes and a kill can land between two files as well as inside one.
constexpr int kSaveFiles = 40;
constexpr size_t kSaveFileSize = 16 * 1024;
constexpr const char* kHeader = "KESTRELVAN1987 DATA V1\n\n";

// One save writer under test: how to set up the save, how to write it and how to judge what a kill
// left behind.
struct Writer {
  // May be null. Each trial then starts from whatever the last kill left, including a half-written
  // temporary file.
  std::function<void()> prepare;        // in the test, before each trial
  std::function<void(int round)> write;  // in the child, round after round
  std::function<std::string()> fault;    // what is wrong with the save, or ""
  // Upper bound of the random delay before the kill. Slower writers need a larger one, or the kill
  // would mostly hit their first steps.
  int maxDelayMicroseconds = 5000;
};

// Starts a child process for each trial, lets it write without end, kills it after a random delay
// and asks writer.fault for a verdict. SIGKILL cannot be caught, so the writer has no chance to
// tidy up. An ASSERT here leaves just this function, so the calling test goes on to its own
// cleanup.
void KillTrials(const Writer& writer) {
  std::random_device seeds;
  unsigned seed = seeds();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, writer.maxDelayMicroseconds);
  for (int trial = 0; trial < kTrials; ++trial) {
    if (writer.prepare) writer.prepare();
    pid_t child = StartChild([&] {
      // The loop does not end by itself; the return after it merely gives the lambda its int
      // result.
      for (int round = 0;; ++round) writer.write(round);
      return 0;
    });
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child, SIGKILL);
    // Waiting comes before the check: once the child is gone, nothing can still be changing the
    // files. The -1 also confirms that it was killed and did not exit on its own.
    EXPECT_EQ(WaitChild(child), -1);
    std::string fault = writer.fault();
    // The seed allows the same delays to be drawn again, though the exact point the writer had
    // reached still depends on the machine.
    ASSERT_EQ(fault, "") << "trial " << trial << " (seed " << seed << ")";
  }
}

// The whole file in one read: the checks read megabytes per trial.
std::string ReadWhole(const std::string& path) {
  std::string bytes;
  FILE* file = fopen(path.c_str(), "rb");
  // A missing file reads as "", the same as an empty one. Callers that must tell them apart check
  // for existence first.
  if (!file) return bytes;
  char block[65536];
  for (size_t got; (got = fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, got);
  fclose(file);
  return bytes;
}

// "" when the bytes of the file are one of the versions.
std::string OneOf(const std::string& path, const std::vector<std::string>& versions) {
  // Checked separately so that a lost file is reported as missing and not as a file of 0 bytes.
  if (!fs::exists(path)) return path + " is missing";
  std::string bytes = ReadWhole(path);
  for (const std::string& version : versions)
    if (bytes == version) return "";
  return path + " is not whole (" + std::to_string(bytes.size()) + " bytes)";
}

// A save directory's files, each kSaveFileSize bytes that name the save.
std::string SaveFileBytes(const std::string& save, int index) {
  // The first line carries the save's name and the file's index, so a file from another save or in
  // the wrong place differs. The rest is padding up to the fixed size, its letter repeating every
  // 26 files: index 1 and index 27 both use 'b'.
  std::string bytes = save + " " + std::to_string(index) + "\n";
  bytes.resize(kSaveFileSize, static_cast<char>('a' + index % 26));
  return bytes;
}

// Clears the directory first, so nothing from an earlier trial can be counted as part of the new
// save.
void WriteSaveDir(const std::string& directory, const std::string& save) {
  fs::remove_all(directory);
  for (int index = 0; index < kSaveFiles; ++index)
    WriteBytes(directory + "/file" + std::to_string(index) + ".dat", SaveFileBytes(save, index));
}

// "" when save/Default1 holds all of one save's files.
std::string RunningSaveFault(const std::vector<std::string>& saves) {
  if (!fs::is_directory("save/Default1")) return "no running save";
  for (const std::string& save : saves) {
    // The count starts over for each candidate save. A mix of 39 files from one and 1 from the
    // other reaches 40 for neither and is reported. Files beyond these 40 are not looked at.
    int whole = 0;
    for (int index = 0; index < kSaveFiles; ++index)
      whole += ReadWhole("save/Default1/file" + std::to_string(index) + ".dat") == SaveFileBytes(save, index);
    if (whole == kSaveFiles) return "";
  }
  return "the running save is not whole";
}

// Creates the running game's directory up front, since the writers under test put their files into
// it.
class SaveCrashTest : public SaveFilesTest {
 protected:
  void SetUp() override {
    SaveFilesTest::SetUp();
    MakeDir("save/Default1");
  }
};

// Builds two characters whose files differ in name and length, then saves them in turn over the
// same pc.dat. The expected bytes come from SavePC itself, so the check concerns wholeness and not
// the format.
TEST_F(SaveCrashTest, CharacterFile) {
  std::string inventory = "INV: 4000";
  for (int item = 1; item <= 3000; ++item) inventory += "; " + std::to_string(item) + " 2 " + std::to_string(item % 7);
  std::string versions[2];
  std::unique_ptr<CGPC> pcs[2];
  for (int which = 0; which < 2; ++which) {
    // The second inventory is cut by 500 characters. A shorter file written over a longer one in
    // place would leave the old tail behind, which the comparison would catch.
    Write("template.dat", std::string(kHeader) + "!GENERAL\nBDEF: 12 5\nDEF: 13 6\n!CHARACTER\nNAME: Hero " +
                              std::to_string(which) + "\n!INVENTORY\n" + inventory.substr(0, inventory.size() - which * 500) +
                              "\n");
    pcs[which] = std::make_unique<CGPC>();
    ASSERT_EQ(pcs[which]->InitNew(0), 1);
    ASSERT_EQ(LoadPC(pcs[which].get(), "template.dat", nullptr), 1);
    ASSERT_EQ(SavePC(pcs[which].get(), "expected.dat", nullptr), 1);
    versions[which] = ReadBytes("expected.dat");
  }
  // pc.dat must exist before the first trial, because a kill before the first write finishes would
  // otherwise be reported as a missing file.
  ASSERT_EQ(SavePCDefault(pcs[0].get(), 1), 1);
  KillTrials({nullptr, [&](int round) { SavePCDefault(pcs[round % 2].get(), 1); },
              [&] { return OneOf("save/Default1/pc.dat", {versions[0], versions[1]}); }});
}

TEST_F(SaveCrashTest, VersionFile) {
  std::string versions[2] = {std::string(20000, 'a'), std::string(30000, 'b')};
  ASSERT_EQ(SaveDefaultVersionFile(1, versions[0].c_str()), 1);
  KillTrials({nullptr, [&](int round) { SaveDefaultVersionFile(1, versions[round % 2].c_str()); },
              [&] {
                // The inner parentheses make a std::string first. Without them kHeader and "MAIN:
                // " would be two pointers, which cannot be added.
                return OneOf("save/Default1/version.dat",
                             {kHeader + ("MAIN: " + versions[0]) + "\n", kHeader + ("MAIN: " + versions[1]) + "\n"});
              }});
}

TEST_F(SaveCrashTest, TriggerSave) {
  CGQMap qmap;
  ASSERT_EQ(qmap.Create(120, 120, 16), 1);
  Write("DATA1/triglist2.dat", "LIST: 2\nT: 0 0 0\nP: 0 0 119 119\nT: 0 0 0\nP: 0 0 59 119\n");
  CVPIList* list = LoadTriggerListFile(1, 2, &qmap, nullptr);
  ASSERT_NE(list, nullptr);
  auto* first = static_cast<CGTrigger*>(list->GetAt(0));
  std::string versions[2];
  // Counts down so that version 0 is recorded last and is also what lies on disk when the trials
  // begin. The other writers below use the same order.
  for (int which = 1; which >= 0; --which) {
    first->flags = which ? kTriggerFired : 0;
    ASSERT_EQ(SaveTriggerList(1, 2, list, &qmap), 1);
    versions[which] = ReadBytes("save/Default1/trigsave2.dat");
  }
  KillTrials({nullptr,
              [&](int round) {
                // The child changes the flag in its own process, so the trigger in the test keeps
                // the value from the loop above.
                first->flags = round % 2 ? kTriggerFired : 0;
                SaveTriggerList(1, 2, list, &qmap);
              },
              [&] { return OneOf("save/Default1/trigsave2.dat", {versions[0], versions[1]}); }});
  FreeTriggerList(list);
}

// Covers two ways of writing the same map5.dat: replacing the whole file with new game data, and
// then adding item sections behind that data.
TEST_F(SaveCrashTest, MapGameDataAndObjectLists) {
  CGMapGameData data[2];
  data[1].flags = 3;
  data[1].food = 40;
  std::string versions[2];
  for (int which = 1; which >= 0; --which) {
    ASSERT_EQ(SaveMapGameDatSaveMap(&data[which], 1, 5), 1);
    versions[which] = ReadBytes("save/Default1/map5.dat");
  }
  KillTrials({nullptr, [&](int round) { SaveMapGameDatSaveMap(&data[round % 2], 1, 5); },
              [&] { return OneOf("save/Default1/map5.dat", {versions[0], versions[1]}); }});

  // Each item section is added to the map file whole or not at all.
  std::string items = "ILIST: 3000\n";
  for (int item = 1; item <= 2000; ++item) items += "I: " + std::to_string(item) + " 2 3 4; 5 6\n";
  Write("items.dat", items + "END\n");
  CVPList* list = nullptr;
  ASSERT_EQ(LoadObjectList(&list, 'I', "items.dat"), 1);
  ASSERT_EQ(CreateOLSaveFile("section.dat"), 1);
  ASSERT_EQ(SaveObjectList("section.dat", list, 'I'), 1);
  std::string base = versions[0];
  // Saving the list to a fresh file and dropping its header line gives exactly the bytes one
  // append should add to the map file.
  std::string section = ReadBytes("section.dat").substr(strlen("KESTRELVAN1987 DATA V1\n"));
  // Sections pile up round after round, so each trial starts again from the bare map data.
  KillTrials({[&] { Write("save/Default1/map5.dat", base); },
              [&](int) { SaveObjectListSaveMap(list, 'I', 1, 5); },
              [&]() -> std::string {
                std::string bytes = ReadWhole("save/Default1/map5.dat");
                if (bytes.compare(0, base.size(), base) != 0) return "the map file lost its start";
                // Walks the file one section at a time behind the base. With one and a half
                // sections, the second step compares the remaining half with a full section and
                // reports it. No section at all is also valid, as the kill may come before the
                // first append ends.
                for (size_t at = base.size(); at < bytes.size(); at += section.size())
                  if (bytes.compare(at, section.size(), section) != 0) return "an item section is not whole";
                return "";
              },
              20000});
  FreeItemList(list);
}

// Each version is 262144 bytes of cells filled with one letter, 'A' or 'B', so a file mixing the
// two or ending early matches neither.
TEST_F(SaveCrashTest, MapCells) {
  CGMap maps[2];
  std::string versions[2];
  for (int which = 1; which >= 0; --which) {
    maps[which].id = 3;
    CBArray* cells = maps[which].CreateArray();
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->Create(512, 256, 2), 1);
    memset(cells->GetBuffer(), 'A' + which, 512 * 256 * 2);
    ASSERT_EQ(SaveMap(&maps[which], 1), 1);
    versions[which] = ReadBytes("save/Default1/3.map");
  }
  KillTrials({nullptr, [&](int round) { SaveMap(&maps[round % 2], 1); },
              [&] { return OneOf("save/Default1/3.map", {versions[0], versions[1]}); }});
}

// Watched without a kill: while a child replaces the running game's
// directory again and again, the slot is never empty for a moment.
TEST_F(SaveCrashTest, TheRunningSaveIsNeverMissing) {
  Write("save/Default1/pc.dat", "first\n");
  pid_t child = StartChild([] {
    for (int round = 0;; ++round) {
      MakeDir("save/next");
      WriteBytes("save/next/pc.dat", std::to_string(round) + "\n");
      // The next save is complete before it is swapped in, so the watching loop tests the swap and
      // not the writing.
      ReplaceSaveDir("save\\next", "save\\Default1", "Test");
    }
    return 0;
  });
  ASSERT_GT(child, 0);
  int missing = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  // Polls without a pause for half a second. A gap is counted if a probe happens to fall into it,
  // so a passing run is strong evidence but no proof.
  while (std::chrono::steady_clock::now() < end)
    if (access("save/Default1", F_OK) != 0) ++missing;
  kill(child, SIGKILL);
  WaitChild(child);
  EXPECT_EQ(missing, 0);
  EXPECT_TRUE(Exists("save/Default1/pc.dat"));
}

// The prompts run on the headless console, the key script answering them
// round after round.
std::string Repeated(const char* keys) {
  // The prompts are asked in an endless loop, so the script must hold more answers than the child
  // can use before it is killed. Over the longest delay of 40 ms, 2000 rounds would leave 20
  // microseconds for each.
  std::string script;
  for (int round = 0; round < 2000; ++round) script += keys;
  return script;
}

// Loads a combined file over the running save. Both outcomes are fine, all files of "running" or
// all of "named", but no mixture. The running save is rebuilt before each trial, since a finished
// load has replaced it.
TEST_F(SaveCrashTest, LoadingACombinedFile) {
  WriteSaveDir("named", "named");
  ASSERT_EQ(CFCombineDirFiles("named", "save\\trip.cf"), 1);
  std::string keys = Repeated("text trip\nkey RETURN\n");
  KillTrials({[] { WriteSaveDir("save/Default1", "running"); },
              [&](int) {
                RunText(keys.c_str(), [](CTextDisplay&, CTextInput&) {
                  // The loop sits inside RunText so that one key script serves all rounds.
                  for (;;) (void)PromptSetupLoad(nullptr, nullptr, 1);
                });
              },
              [] { return RunningSaveFault({"running", "named"}); }, 40000});
}

// VERLSIZE 2 equals the save's trigger count, so the conversion goes through to its end instead of
// failing early. save/trip stays at version 1.0, which lets every round convert it again.
TEST_F(SaveCrashTest, ConvertingASave) {
  Write("DATA1/saveconv.dat", "DEF: 3 1.0 2.0\nTYPE TRIG 3\nVERLSIZE 2\nINSERT 2\n");
  WriteSaveDir("save/trip", "trip");
  Write("save/trip/version.dat", std::string(kHeader) + "MAIN: 1.0\n");
  Write("save/trip/trigsave3.dat", std::string(kHeader) + "TRIGGERS: 2\nT: 0 1 1\nT: 1 2 0\n");
  std::string keys = Repeated("key Y\n");
  KillTrials({[] { WriteSaveDir("save/Default1", "running"); },
              [&](int) {
                RunText(keys.c_str(), [](CTextDisplay&, CTextInput&) {
                  for (;;) (void)CheckConvertSave("save\\trip", "2.0", 1);
                });
              },
              // Only a load puts a converted save in place: a conversion cut
              // off anywhere leaves the running save as it was.
              [] { return RunningSaveFault({"running"}); }, 40000});
}

}  // namespace
