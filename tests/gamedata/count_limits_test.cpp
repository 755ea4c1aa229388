// Every reader of the game's data and save files sizes a list from a count in
// the file. A count above the reader's limit must be refused with a message
// before anything is allocated: a file of a few bytes may not cost gigabytes.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "framework/containers/counted_array.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/data_count.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/objdefs_file.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/item_entries.h"
#include "gamedata/records_support.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "gamedata/tables/effects.h"
#include "gamedata/tables/resistance_groups.h"
#include "gamedata/tables/space_objects.h"
#include "gamedata/tables/terrain_file.h"
#include "gamedata/tables/treasure.h"
#include "gamedata/tables/treasure_ex.h"

namespace {

// Runs a loader on the file just written; 1 when it gave a result (which it frees).
using Loader = std::function<int()>;

// The parameter named free hides the C library function inside the body. It runs after a refusal
// too, so it has to cope with whatever the loader left in list.
int ObjDefs(char kind, void (*free)(CVPList*)) {
  CVPList* list = nullptr;
  int loaded = LoadCreateDefs(&list, kind, 1);
  free(list);
  return loaded;
}

int ObjectList(char kind, void (*free)(CVPList*)) {
  CVPList* list = nullptr;
  int loaded = LoadObjectList(&list, kind, "list.dat");
  // Here the list is freed just after a successful load, unlike in ObjDefs.
  if (loaded) free(list);
  return loaded;
}

// A character-file line: the reader stands behind its keyword.
int CharacterLine(const std::function<int(CDataFile*)>& read) {
  CDataFile reader;
  // A file that does not open also gives 0, the same value as a refusal; the test tells them apart
  // by requiring the reader's message as well.
  if (!reader.Open("pc.dat") || !reader.NextKeyword()) return 0;
  return read(&reader);
}

int Flags() {
  return CharacterLine([](CDataFile* reader) {
    CBList* flags = nullptr;
    int loaded = LoadCreateBListOpenFile(reader, &flags);
    delete flags;
    return loaded;
  });
}

int Morale() {
  return CharacterLine([](CDataFile* reader) {
    CGPC pc;
    return LoadPCMoraleOpenFile(reader, &pc);
  });
}

int Inventory() {
  return CharacterLine([](CDataFile* reader) {
    CGInventory inventory;
    CLastItem last;
    return LoadInventoryOpenFile(reader, &inventory, &last, 0);
  });
}

int Triggers() {
  CVPList* zones = nullptr;
  // Zone triggers come back through a separate pointer and are freed apart from the returned list.
  CVPIList* list = LoadTriggerList("list.dat", 1, nullptr, &zones);
  FreeZoneTriggerList(zones);
  FreeTriggerList(list);
  return list != nullptr;
}

struct Case {
  const char* path;
  std::string text;
  Loader load;
  // Holds either the whole line or just its start; a text without the word count gets the shared
  // ending from kIdRefusal in the loop.
  const char* refusal;  // the line the reader must print
};

class CountLimitsTest : public DataFileDirTest {};

TEST_F(CountLimitsTest, ACountAboveTheLimitIsRefusedWithItsMessage) {
  // One above the limit is the smallest count that must fail. The message spells out 65535 as
  // text, so changing the constant makes these cases fail until the text follows.
  const std::string kOver = std::to_string(kMaxIdListCount + 1);
  const std::string kIdRefusal = " count " + kOver + " is above the limit of 65535";
  // Each row gives a reader as little text as brings it to the count under test: the ZLIST row
  // first needs a valid LIST, and in the MORALE row the count is the second number. The 4294967297
  // of the LLIST row is 2^32 + 1, which 32 bits would cut down to 1. In the script row the result
  // of FreeScript serves as the loaded flag, so it has to be 0 for a null script.
  const Case cases[] = {
      {"list.dat", "CLIST: " + kOver + "\n", [] { return ObjectList('C', FreeCreatureList); },
       "ERROR (LoadObjectList): CLIST:"},
      {"list.dat", "ILIST: 2000000000\n", [] { return ObjectList('I', FreeItemList); },
       "ERROR (LoadObjectList): ILIST: count 2000000000 is above the limit of 65535"},
      // A number past 32 bits is not wrapped into a small count.
      {"list.dat", "LLIST: 4294967297\n", [] { return ObjectList('L', FreeLocationList); },
       "ERROR (LoadObjectList): LLIST: count 4294967297 is above the limit of 65535"},
      {"pc.dat", "FLAGS: " + kOver + "; 1 1\n", Flags, "ERROR (LoadCreateBListOpenFile): FLAGS:"},
      {"pc.dat", "MORALE: 3 " + kOver + " 1 2\n", Morale, "ERROR (LoadPCMoraleOpenFile): MORALE:"},
      {"pc.dat", "INV: " + kOver + "\n", Inventory, "ERROR (LoadInventoryOpenFile): INV:"},
      {"list.dat", "LIST: " + kOver + "\n", Triggers, "ERROR (Trigger loader): LIST:"},
      {"list.dat", "LIST: 1\nZLIST: " + kOver + "\n", Triggers, "ERROR (Trigger loader): ZLIST:"},
      {"script.dat", "SCRIPT: " + kOver + "\n10 NOOP\nEND\n",
       [] { return FreeScript(LoadScriptFile("script.dat", 1)); }, "ERROR (SCRIPT LOADER): SCRIPT:"},
      {"DATA1/treasure.dat", "LIST: " + kOver + "\n",
       [] {
         CVPList* list = nullptr;
         int loaded = LoadTreasureFile(&list, 1);
         FreeTreasureList(list);
         return loaded;
       },
       "ERROR (LoadTreasureDefs): LIST:"},
      {"DATA1/treasureex.dat", "LIST: " + kOver + "\n",
       [] {
         CVPList* list = LoadTreasureExFile(1);
         FreeTreasureExList(list);
         return list != nullptr;
       },
       "ERROR (LoadTreasureExDefs): LIST:"},
      {"DATA1/effects.dat", "LIST: " + kOver + "\n",
       [] {
         CVPList* table = nullptr;
         int loaded = LoadEffectsFile(&table, 1);
         FreeEffectTable(table);
         return loaded;
       },
       "ERROR (LoadEffectTable): LIST:"},
      {"DATA1/space.dat", "LIST: " + kOver + "\n",
       [] {
         CVPList* list = LoadScenarioSpaceList(1);
         FreeSpaceList(list);
         return list != nullptr;
       },
       "ERROR (LoadSpaceList): LIST:"},
      {"DATA1/cspells.dat", "LIST: " + kOver + "\n",
       [] {
         std::unique_ptr<CGCSpellList> list(LoadCSpellList(1));
         // A spell list object without any spells also counts as not loaded, so the reader may
         // return an empty one after refusing the count.
         return list && list->spells.GetSize() > 0;
       },
       "ERROR (LoadCSpellList): LIST:"},
      {"DATA1/resistance.dat", "LIST: " + kOver + "\n",
       [] {
         CVPList* list = LoadScenarioResistanceList(1);
         // The temporary unique_ptr takes the list over for freeing, and a null list is fine for
         // it.
         FreeCountedArrayList(std::unique_ptr<CVPList>(list));
         return list != nullptr;
       },
       "ERROR (LoadResistanceList): LIST:"},
      {"DATA1/classes.dat", "LIST: " + kOver + "\n",
       [] {
         CVPIList* list = LoadCreateClassList("DATA1/classes.dat", nullptr);
         FreeClassList(list);
         return list != nullptr;
       },
       "ERROR (LoadCreateClassList): LIST:"},
      {"DATA1/Terrain.dat", "LIST: " + kOver + "\n",
       [] {
         CVPIList* list = LoadScenarioTerrainDefs(1);
         FreeCountedArrayIList(std::unique_ptr<CVPIList>(list));
         return list != nullptr;
       },
       "ERROR (LoadTerrainDefs): LIST:"},
      {"DATA1/objdefs.dat", "CLIST: " + kOver + "\n", [] { return ObjDefs('C', FreeCreatureDefList); },
       "ERROR (LoadCreateDefs): CLIST:"},
      {"DATA1/objdefs.dat", "NLIST: " + kOver + "\n", [] { return ObjDefs('N', FreeNPCDefList); },
       "ERROR (LoadCreateDefs): NLIST:"},
      {"DATA1/objdefs.dat", "LLIST: " + kOver + "\n", [] { return ObjDefs('L', FreeLocationDefList); },
       "ERROR (LoadCreateDefs): LLIST:"},
      {"DATA1/objdefs.dat", "VLIST: " + kOver + "\n", [] { return ObjDefs('V', FreeVehicleDefList); },
       "ERROR (LoadCreateDefs): VLIST:"},
      {"DATA1/objdefs.dat", "ILIST: " + kOver + "\n", [] { return ObjDefs('I', FreeItemDefList); },
       "ERROR (LoadCreateDefs): ILIST:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Several rows share a path, so the file is written anew in each round, right before its
    // loader runs.
    Write(c.path, c.text);
    // Starts at 1 so that the check for 0 holds only if the loader ran and reported a refusal.
    int loaded = 1;
    std::string output = CaptureOutput([&] { loaded = c.load(); });
    EXPECT_EQ(loaded, 0);
    std::string refusal = c.refusal;
    if (refusal.find(" count ") == std::string::npos) refusal += kIdRefusal;
    // The line break in the search text pins the end of the message, so a limit of 655350 would
    // not pass. Searching, rather than comparing the whole output, leaves room for further lines
    // such as a closing failure message.
    EXPECT_NE(output.find(refusal + "\n"), std::string::npos) << output;
  }
}

// The largest count a reader takes is still taken.
TEST_F(CountLimitsTest, ACountAtTheLimitStillLoads) {
  // No creature follows the count, yet the load succeeds without a message: the size comes from
  // the count, not from the entries found.
  Write("list.dat", "CLIST: 65535\nEND\n");
  CVPList* list = nullptr;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(LoadObjectList(&list, 'C', "list.dat"), 1); }), "");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSize(), 65535);
  FreeCreatureList(list);

  Write("script.dat", "SCRIPT: 65535\n10 NOOP\nEND\n");
  CVPIList* script = LoadScriptFile("script.dat", 1);
  ASSERT_NE(script, nullptr);
  // One script line is enough, as the size again follows the stated count.
  EXPECT_EQ(script->GetSize(), kMaxScriptLines);
  FreeScript(script);
}

// Included script files add their counts: the sum is held to the same limit.
TEST_F(CountLimitsTest, ScriptIncludesCannotGrowPastTheLineLimit) {
  Write("DATA1/more.dat", "SCRIPT: 65000\n20 NOOP\n");
  // The script's own 600 lines and the 65000 of the included file make 65600. Each count alone is
  // within the limit, so just a check on the sum can refuse them, and the message names that sum.
  Write("script.dat", "SCRIPT: 600\n10 NOOP\nINCLUDE: more.dat -SCRIPT\nEND\n");
  CVPIList* script = nullptr;
  std::string output = CaptureOutput([&] { script = LoadScriptFile("script.dat", 1); });
  EXPECT_EQ(script, nullptr);
  FreeScript(script);
  EXPECT_EQ(output, "ERROR (SCRIPT LOADER): SCRIPT: count 65600 is above the limit of 65535\n");

  // 600 + 64935 is exactly 65535, the largest sum that loads.
  Write("DATA1/more.dat", "SCRIPT: 64935\n20 NOOP\n");
  script = LoadScriptFile("script.dat", 1);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetSize(), kMaxScriptLines);
  FreeScript(script);
}

TEST_F(CountLimitsTest, AResistanceGroupHasAStatedSizeLimit) {
  const std::string group = "LIST: 2\nRG: 1 " + std::to_string(kMaxResistanceGroupSize);
  // Groups have a limit of their own, far below the one for lists. A group of the full size loads
  // with a single member line, which is then found by group 1 and resistance 4.
  Write("DATA1/resistance.dat", group + "\nE: 4 50\n");
  CVPList* list = LoadScenarioResistanceList(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(FindResistance(list, 1, 4)->percent, 50);
  FreeCountedArrayList(std::unique_ptr<CVPList>(list));

  Write("DATA1/resistance.dat", "LIST: 2\nRG: 1 200000000\nE: 4 50\n");
  // The bad size belongs to one group, but the whole table is refused: the reader returns null and
  // adds a closing line after the one that names the count.
  std::string output = CaptureOutput([&] { list = LoadScenarioResistanceList(1); });
  EXPECT_EQ(list, nullptr);
  FreeCountedArrayList(std::unique_ptr<CVPList>(list));
  EXPECT_EQ(output,
            "ERROR (LoadResistanceList): RG: count 200000000 is above the limit of 1024\n"
            "ERROR (LoadResistanceList): Failed\n");
}

}  // namespace
