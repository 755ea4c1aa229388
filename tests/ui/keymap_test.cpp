/*
 * Checks how the text of a keymap.dat turns into key definitions, and how a pressed key then finds
 * its command. A text is written into a scratch data set and loaded into a list of numbered slots,
 * which is flattened to tuples and compared with a table. The loaded list is next split into an
 * override list and an unused-key list, with characters translated to key codes on the way. Loader
 * errors go to stdout, so tests capture that and compare it whole. The search by key and modifiers
 * runs on lists built by hand, and the demo's own key map goes through both load and split.
 */
#include "ui/keymap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "framework/text/text_input.h"
#include "platform/key_codes.h"
#include "platform/window_events.h"
#include "support/child_process.h"
#include "support/source_root.h"
#include "ui/ui_test_dir.h"

namespace {

// (key, modifiers, command) of every slot, empty slots as (0, 0, 0).
using Defs = std::vector<std::tuple<int, int, int>>;

// Positions run from 1 to GetSize() inclusive. A null list and a list without slots both give an
// empty result, so a caller that cares must test for null itself.
Defs Slots(const CKeyDefList* list) {
  Defs defs;
  if (!list) return defs;
  for (int position = 1; position <= list->GetSize(); ++position) {
    const CKeyDef* def = list->Get(position);
    defs.emplace_back(def ? def->key : 0, def ? def->modifiers : 0, def ? def->command : 0);
  }
  return defs;
}

// Calls must not nest, since googletest allows one stdout capture at a time. A failed EXPECT
// inside the body still counts, but its text lands in the returned string.
template <class Body>
std::string Output(Body&& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

// Closes the output of a failed load, after the line that names the cause.
constexpr const char* kFailed = "ERROR (LoadKeymap): Failed\n";

// Each test gets a fresh directory, while repeated loads within one test overwrite the same file.
class KeymapTest : public testing::Test {
 protected:
  // Writes keymap.dat of data set 1 and loads it.
  KeyDefListPtr Load(const std::string& text, std::string* output) {
    UITestDir::Write(dir_.Native("DATA1/keymap.dat"), text);
    KeyDefListPtr list;
    *output = Output([&] { list = LoadScenarioKeymap(1); });
    return list;
  }
  UITestDir dir_;
};

// Skipped lines take no slot: with LIST: 2, the lines for a and F1 are passed over and RET lands
// in slot 1, leaving slot 2 empty. A line too many fails the load, and a failed load gives no
// partial list. Modifiers combine as bits, so C S and S C give the same value.
TEST_F(KeymapTest, FileCases) {
  struct Case {
    const char* name;
    const char* text;
    bool loads;
    Defs defs;
    std::string output;
  } cases[] = {
      {"three lines for LIST 2", "LIST: 2\nA ATTACK\nB BOARD\nC CAST\n", false, {},
       std::string("ERROR (LoadKeymap): Could not add object to list\n") + kFailed},
      {"a one-character token that is neither C nor S", "LIST: 2\nA ATTACK\nQ PASS X\n", false, {},
       std::string("ERROR (LoadKeymap): Invalid token: X\n") + kFailed},
      {"a key without a command", "LIST: 1\nQ\n", false, {},
       std::string("ERROR (LoadKeymap): Could not read command token\n") + kFailed},
      {"lower-case and named function keys are skipped", "LIST: 2\na ATTACK\nF1 ATTACK\nRET SGO\n", true,
       {{'\r', 0, 42}, {0, 0, 0}}, ""},
      {"longer tokens after the command are passed over", "LIST: 1\nQ PASS CTRL\n", true, {{'Q', 0, 24}}, ""},
      {"both modifiers, either order", "LIST: 2\nD DESCEND C S\nE ENTER S C\n", true,
       {{'D', kKeyModCtrl | kKeyModShift, 8}, {'E', kKeyModCtrl | kKeyModShift, 10}}, ""},
      {"an unknown command name gives id 0", "LIST: 1\n5 NOSUCH\n", true, {{'5', 0, 0}}, ""},
      {"command names are case-sensitive", "LIST: 1\nL look\n", true, {{'L', 0, 0}}, ""},
      {"key names", "LIST: 4\nSB YELL\nTAB VIEW\nBS REST\nsb YELL\n", true,
       {{' ', 0, 39}, {'\t', 0, 36}, {'\b', 0, 29}, {0, 0, 0}}, ""},
      {"comments, blocks and the header line", "KESTRELVAN1987 DATA V1\n# Q QUITSAVE\nLIST: 1\n/*\nW WEAR\n*/\nU USE\n",
       true, {{'U', 0, 33}}, ""},
      {"Windows line ends", "LIST: 2\r\nU USE\r\nG GET C\r\n", true, {{'U', 0, 33}, {'G', kKeyModCtrl, 12}}, ""},
      {"fewer lines than slots leave empty slots", "LIST: 3\n; LOOK\n", true, {{';', 0, 19}, {0, 0, 0}, {0, 0, 0}},
       ""},
      // Looking for the LIST line reads the whole file.
      {"no LIST line: an empty list", "A ATTACK\n", true, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    KeyDefListPtr list = Load(c.text, &output);
    EXPECT_EQ(output, c.output);
    // Slots() flattens a failed load and a loaded but empty list to the same result; only this
    // check tells them apart.
    ASSERT_EQ(list != nullptr, c.loads);
    EXPECT_EQ(Slots(list.get()), c.defs);
  }
}

TEST_F(KeymapTest, NoFileIsNoKeyMapAndNoMessage) {
  KeyDefListPtr list;
  EXPECT_EQ(Output([&] { list = LoadScenarioKeymap(1); }), "");
  EXPECT_EQ(list, nullptr);

  // Neither a missing nor a broken file touches the lists the caller holds.
  KeyDefListPtr unused(new CKeyDefList), overrides;
  CKeyDefList* held = unused.get();
  // Having no key map is no failure, so the result is 1 and only the untouched pointers show that
  // nothing was loaded.
  EXPECT_EQ(LoadKeyMapLists(1, &unused, &overrides), 1);
  std::string output;
  Load("LIST: 1\nQ PASS X\n", &output);
  Output([&] { EXPECT_EQ(LoadKeyMapLists(1, &unused, &overrides), 1); });
  EXPECT_EQ(unused.get(), held);
  EXPECT_EQ(overrides, nullptr);
}

// A keymap.dat that is a FIFO or a device is no key map: the game start
// neither waits for a writer nor reads without end, and the link to the
// device is left as it is.
TEST_F(KeymapTest, AKeyMapThatIsNoFileIsNone) {
  std::filesystem::create_directories(dir_.Native("DATA1"));
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
  ASSERT_EQ(mkfifo(dir_.Native("DATA1/keymap.dat").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir_.Native("DATA2").c_str(), 0700), 0);
  std::filesystem::create_symlink("/dev/zero", dir_.Native("DATA2/keymap.dat"));
  for (int dataSet : {1, 2}) {
    SCOPED_TRACE(dataSet);
    // In a child, so that an open or a read that waits ends there.
    const int outcome = RunInChildWithin(5, [&] { return LoadScenarioKeymap(dataSet) == nullptr ? 2 : 0; });
    // The child answers 2 for no key map and 0 for a list, so an ordinary exit with 0 does not
    // pass.
    EXPECT_EQ(outcome, 2);
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir_.Native("DATA1/keymap.dat")));
}

TEST_F(KeymapTest, SplitTranslatesKeysIntoTheirListsInFileOrder) {
  std::string output;
  // Only the written file matters here; the returned list is discarded because LoadKeyMapLists
  // reads the file again.
  Load("LIST: 8\n; LOOK\n= GET\nA ATTACK\n\n1 INVENTORY\n` STATS C\n- DROP S\n", &output);
  KeyDefListPtr unused, overrides;
  EXPECT_EQ(Output([&] { EXPECT_EQ(LoadKeyMapLists(1, &unused, &overrides), 1); }), "");
  // Exactly as many slots as definitions: the loaded list's empty slots are dropped.
  EXPECT_EQ(Slots(overrides.get()), (Defs{{VK_OEM_PLUS, 0, 12}, {'A', 0, 5}, {VK_OEM_MINUS, kKeyModShift, 9}}));
  EXPECT_EQ(Slots(unused.get()), (Defs{{VK_OEM_1, 0, 19}, {'1', 0, 15}, {VK_OEM_3, kKeyModCtrl, 40}}));

  // A list no definition falls into is none.
  Load("LIST: 2\nQ PASS\nRET SGO\n", &output);
  // Both pointers still hold the lists of the first split. A successful load replaces both, so the
  // unused-key list must become null and not keep its old keys.
  EXPECT_EQ(LoadKeyMapLists(1, &unused, &overrides), 1);
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(Slots(overrides.get()), (Defs{{'Q', 0, 24}, {VK_RETURN, 0, 42}}));
}

TEST(KeymapSplit, RefusesMissingParametersAndKeysOutsideTheTable) {
  CKeyDefList loaded;
  KeyDefListPtr unused, overrides;
  EXPECT_EQ(Output([&] { EXPECT_EQ(CreateKMLists(nullptr, &unused, &overrides), 0); }),
            "ERROR (CreateKMLists): Missing param(s)\n");
  loaded.Init(2);
  loaded.Put(1, std::make_unique<CKeyDef>(CKeyDef{'A', 0, 5}));
  // The file loader skips lower-case keys, so this one has to be put into the list by hand.
  loaded.Put(2, std::make_unique<CKeyDef>(CKeyDef{'a', 0, 5}));
  EXPECT_EQ(Output([&] { EXPECT_EQ(CreateKMLists(&loaded, &unused, &overrides), 0); }),
            "ERROR (TranslateKMKey): Invalid key 97\n");
  // The valid 'A' in slot 1 comes before the bad key, yet no half-built list may come out.
  EXPECT_EQ(overrides, nullptr);
  EXPECT_EQ(loaded.CountUsed(), 2);  // nothing was moved
}

TEST(KeymapTables, CommandNamesAndKeyCodes) {
  EXPECT_EQ(GetKeyCommandID("LEFT"), 1);
  EXPECT_EQ(GetKeyCommandID("PASS"), 24);
  EXPECT_EQ(GetKeyCommandID("SGOCREATURE"), 50);
  EXPECT_EQ(GetKeyCommandID("Left"), 0);
  EXPECT_EQ(GetKeyCommandID(nullptr), 0);
  struct Row {
    char key;
    int code;
    // 1 sends the key to the override list, 0 to the unused-key list.
    int isOverride;
  } rows[] = {{'A', 'A', 1},       {'Z', 'Z', 1},         {'\t', 9, 1},   {'\r', 13, 1},  {' ', 32, 1},
              {'-', 189, 1},       {'=', 187, 1},         {'0', '0', 0},  {'9', '9', 0},  {'\b', 8, 0},
              {'\'', 222, 0},      {',', 188, 0},         {'.', 190, 0},  {'/', 191, 0},  {';', 186, 0},
              {'[', 219, 0},       {'\\', 220, 0},        {']', 221, 0},  {'`', 192, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    uint8_t code = 0;
    // Starts at a value no row expects, so a call that leaves it unwritten is caught.
    int isOverride = -1;
    ASSERT_EQ(TranslateKMKey(static_cast<uint8_t>(row.key), &code, &isOverride), 1);
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(isOverride, row.isOverride);
  }
  EXPECT_EQ(Output([] { EXPECT_EQ(TranslateKMKey('!', nullptr, nullptr), 0); }),
            "ERROR (TranslateKMKey): Invalid key 33\n");
}

// A definition's modifiers must all be down, but extra ones held do not rule it out. Plain D
// listed before Ctrl+D therefore also takes Ctrl+D and gives 9; with Ctrl+D listed first, the same
// press gives 8.
TEST(KeymapFind, FirstMatchingDefinitionWinsAndEmptySlotsArePassedOver) {
  struct Case {
    const char* name;
    Defs defs;  // key 0: an empty slot
    bool shift, ctrl;
    int key;
    int command;  // 0: none found
  } cases[] = {
      {"plain D first catches D", {{'D', 0, 9}, {'D', kKeyModCtrl, 8}}, false, false, 'D', 9},
      {"plain D first catches Ctrl+D", {{'D', 0, 9}, {'D', kKeyModCtrl, 8}}, false, true, 'D', 9},
      {"Ctrl+D first: plain D drops", {{'D', kKeyModCtrl, 8}, {'D', 0, 9}}, false, false, 'D', 9},
      {"Ctrl+D first: Ctrl+D descends", {{'D', kKeyModCtrl, 8}, {'D', 0, 9}}, false, true, 'D', 8},
      {"both modifiers needed, one down", {{'D', kKeyModCtrl | kKeyModShift, 8}}, true, false, 'D', 0},
      {"both modifiers down", {{'D', kKeyModCtrl | kKeyModShift, 8}}, true, true, 'D', 8},
      {"empty slots before the match", {{0, 0, 0}, {0, 0, 0}, {186, 0, 19}}, false, false, 186, 19},
      {"no definition of the key", {{'D', 0, 9}, {0, 0, 0}}, false, false, 'E', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKeyDefList list;
    list.Init(static_cast<int>(c.defs.size()));
    int position = 0;
    for (auto [key, modifiers, command] : c.defs) {
      // Counts empty slots too, so the definitions after them keep their positions.
      ++position;
      if (key)
        list.Put(position, std::make_unique<CKeyDef>(CKeyDef{static_cast<uint8_t>(key),
                                                             static_cast<uint8_t>(modifiers),
                                                             static_cast<uint8_t>(command)}));
    }
    // A new input for each case starts without held keys; the key-down messages have no key-up, so
    // the modifiers stay down during the search.
    CTextInput input(nullptr);
    if (c.shift) input.HandleMessage(WM_KEYDOWN, VK_SHIFT);
    if (c.ctrl) input.HandleMessage(WM_KEYDOWN, VK_CONTROL);
    const CKeyDef* found = FindKeyDef(&list, c.key, &input);
    EXPECT_EQ(found ? found->command : 0, c.command);
  }
  // A split can leave a list null, so searching one must simply find nothing.
  EXPECT_EQ(FindKeyDef(nullptr, 'D', nullptr), nullptr);
}

TEST(KeymapDemo, DemoKeyMapLoadsAndSplitsWithoutMessages) {
  std::string path = (SourceRoot() / "data" / "DATA1" / "keymap.dat").string();
  KeyDefListPtr loaded, unused, overrides;
  EXPECT_EQ(Output([&] {
              loaded = LoadKeymap(path.c_str());
              // Splitting a null list prints an error of its own, which would blur the loader's
              // message.
              if (loaded) {
                EXPECT_EQ(CreateKMLists(loaded.get(), &unused, &overrides), 1);
              }
            }),
            "");
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(unused, nullptr);
  ASSERT_NE(overrides, nullptr);
  // Every definition names a command the table holds.
  for (const CKeyDefList* list : {unused.get(), overrides.get()})
    for (int position = 1; position <= list->GetSize(); ++position) {
      // Split lists have no empty slots, so unlike in a loaded list a null here is a failure.
      ASSERT_NE(list->Get(position), nullptr);
      // An unknown command name loads as id 0 without a message, so the silent load above does not
      // rule out a misspelt one.
      EXPECT_NE(list->Get(position)->command, 0) << position;
    }
}

}  // namespace
