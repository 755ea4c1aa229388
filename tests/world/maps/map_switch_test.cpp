// Map switching on a copy of the demo data set whose maps' buffering keys
// each test sets: what leaving a map saves and keeps, the group buffers, a
// map coming back from memory, a full memory-buffer list and a map that
// cannot be entered.
#include "world/maps/map_switch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "display/overhead/map_display.h"
#include "framework/containers/array_set.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "gamedata/tables/encounter_table.h"
#include "support/child_process.h"
#include "support/headless_fixture.h"
#include "support/temp_dir.h"
#include "world/game/demo_game_fixture.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_tiles.h"

namespace {

namespace fs = std::filesystem;

// The keys that decide what leaving a map keeps; each test sets its own.
const char* const kBufferingKeys[] = {"SAVE:", "GROUP:", "MBUFFER:", "FBUFFER:", "USECBUFFERING:", "ENCTABLE:"};

std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

class MapSwitchTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(demo_test::RequireSourceRoot());
    fs::remove_all(fs::path(dir.Root()) / "DATA1");
    fs::copy(demo_test::DataSetDir(), fs::path(dir.Root()) / "DATA1", fs::copy_options::recursive);
    // Every map in no group and saving nothing until a test says otherwise.
    for (int map = 1; map <= 5; ++map) ASSERT_NO_FATAL_FAILURE(SetKeys(map, {}));
  }

  // A fresh data set and save area for the next case of a table.
  void Restart() {
    TearDown();
    game = nullptr, tiles = nullptr, frames = nullptr;
    printed.clear();
    fs::remove_all(dir.Native("save"));
    SetUp();
  }

  std::string MapFile(int map) const { return dir.Native("DATA1/map" + std::to_string(map) + ".dat"); }

  // The map's buffering keys replaced by these lines.
  void SetKeys(int map, const std::vector<std::string>& lines) {
    const std::string bytes = ReadBytes(MapFile(map));
    ASSERT_FALSE(bytes.empty());
    std::string kept;
    size_t start = 0;
    bool inserted = false;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      const std::string line = bytes.substr(start, end - start);
      start = end + 1;
      bool drop = false;
      for (const char* key : kBufferingKeys) drop = drop || FirstWord(line) == key;
      if (!inserted && FirstWord(line) == "CLIST:") {
        for (const std::string& added : lines) kept += added + "\n";
        inserted = true;
      }
      if (!drop) kept += line + "\n";
    }
    ASSERT_TRUE(inserted);
    ASSERT_NO_FATAL_FAILURE(WriteBytes(MapFile(map), kept));
  }
  void Replace(int map, const std::string& from, const std::string& to) {
    std::string bytes = ReadBytes(MapFile(map));
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    ASSERT_NO_FATAL_FAILURE(WriteBytes(MapFile(map), bytes));
  }

  // A new game on map 1.
  void Start() {
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NE(game->map, nullptr);
    ASSERT_EQ(game->map->id, 1);
  }
  int Change(uint16_t map, int column = -1, int row = -1) {
    int result = 0;
    printed += CaptureOutput([&] { result = ChangeMapPos(game, map, column, row, 1); });
    return result;
  }
  int Exists(const std::string& relative) const { return fs::exists(dir.Native(relative)); }
  CMapBuffer* Held(uint16_t map) const {
    return static_cast<CMapBuffer*>(game->mapBuffers->GetByID(static_cast<int16_t>(map)));
  }
  CGCreature* Creature(int position) const { return static_cast<CGCreature*>(game->creatures->Get(position)); }
  std::vector<std::string> Faults() const { return demo_test::FaultLines(printed); }

  TempDir dir;
};

struct LeaveCase {
  const char* name;
  std::vector<std::string> keys;  // of map 1
  int zoomTransition;
  int saved;     // save\Default1\map1.dat
  int memory;    // held in the memory-buffer list
  int fileKept;  // save\Buffer1\map1.dat
};

TEST_F(MapSwitchTest, LeavingAMapSavesAndBuffersByItsMode) {
  const std::vector<std::string> all = {"SAVE: 1", "GROUP: 1", "MBUFFER: 1", "FBUFFER: 1"};
  auto with = [&](const char* extra) {
    std::vector<std::string> keys = all;
    keys.push_back(extra);
    return keys;
  };
  const LeaveCase cases[] = {
      {"mode 0 saves and buffers", all, 0, 1, 1, 1},
      {"mode 1 saves only", with("USECBUFFERING: 1"), 0, 1, 0, 0},
      {"mode 2 saves and buffers", with("USECBUFFERING: 2"), 0, 1, 1, 1},
      {"mode 1 in a zoom-map transition buffers only", with("USECBUFFERING: 1"), 1, 0, 1, 1},
      {"no SAVE keeps it in the buffers only", {"GROUP: 1", "MBUFFER: 1", "FBUFFER: 1"}, 0, 0, 1, 1},
      {"no group buffers nothing", {"SAVE: 1", "MBUFFER: 1", "FBUFFER: 1"}, 0, 1, 0, 0},
  };
  for (const LeaveCase& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(SetKeys(1, row.keys));
    ASSERT_NO_FATAL_FAILURE(SetKeys(2, {"GROUP: 1"}));
    ASSERT_NO_FATAL_FAILURE(Start());
    game->leaveMapBufferOnly = static_cast<uint8_t>(row.zoomTransition);
    ASSERT_EQ(Change(2), 1);
    EXPECT_EQ(game->map->id, 2);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_EQ(Exists("save/Default1/map1.dat"), row.saved);
    EXPECT_EQ(Held(1) != nullptr, row.memory != 0);
    EXPECT_EQ(Exists("save/Buffer1/map1.dat"), row.fileKept);
    if (row.fileKept) {
      // The buffer file holds the creatures the map was left with.
      EXPECT_NE(ReadBytes(dir.Native("save/Buffer1/map1.dat")).find("CLIST: "), std::string::npos);
    }
  }
}

// The bag (item 2) taken from map 1 and the character changed with it: what
// the map holds and what the party holds must reach the save together.
TEST_F(MapSwitchTest, AMapThatCannotBeSavedIsNotLeftAndTheNextSaveHoldsItWithTheParty) {
  ASSERT_NO_FATAL_FAILURE(SetKeys(1, {"SAVE: 1", "GROUP: 1", "MBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(SetKeys(2, {"SAVE: 1", "GROUP: 1"}));
  ASSERT_NO_FATAL_FAILURE(Start());
  CVPList* creatures = game->creatures;
  auto* bag = static_cast<CGItem*>(game->items->Get(2));
  ASSERT_NE(bag, nullptr);
  ASSERT_EQ(RemoveKindFromCell(game, bag->x, bag->y, kQMapItem, 2), 1);
  game->items->Set(2, nullptr);
  delete bag;
  game->activeChar->experience = 4321;

  // Fails here: the character file runs into a full disk (the save's files
  // are a few hundred bytes; what is printed meanwhile must fit as well).
  {
    FileSizeLimit limit(320);
    EXPECT_EQ(Change(2), 0);
  }
  EXPECT_NE(printed.find("The game could not be saved: File too large"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ERROR: Failed to save game"), std::string::npos) << printed;
  EXPECT_NE(printed.find("The party stays here: this map could not be saved."), std::string::npos) << printed;
  ASSERT_EQ(game->map->id, 1);
  EXPECT_EQ(game->creatures, creatures);  // still in play, not buffered
  EXPECT_EQ(Held(1), nullptr);
  EXPECT_EQ(game->items->Get(2), nullptr);
  EXPECT_FALSE(Exists("save/Default1/map1.dat"));

  // Saves elsewhere: the same gate with room on the disk.
  printed.clear();
  ASSERT_EQ(Change(2), 1);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  ASSERT_NE(Held(1), nullptr);

  // Loads (on map 1, where the save was made): the character as it was
  // changed and the map without the bag.
  printed += CaptureOutput([&] { ASSERT_EQ(game->LoadGame(nullptr), GameLoad::kLoaded); });
  ASSERT_EQ(game->map->id, 1);
  EXPECT_EQ(game->mapBits & 2, 0);  // from the save, not from memory
  EXPECT_EQ(game->activeChar->experience, 4321);
  EXPECT_EQ(game->items->Get(2), nullptr);
  EXPECT_NE(game->items->Get(1), nullptr);
}

// A map file larger than the stream's buffer fails inside its writes, not at
// its commit: the failure still says its own reason, not that of a later
// clean-up.
TEST_F(MapSwitchTest, AMapFileThatFailsPartWayNamesItsOwnReason) {
  ASSERT_NO_FATAL_FAILURE(SetKeys(1, {"SAVE: 1"}));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(UpdateAllocString(&game->mapGameData->startText, std::string(64 * 1024, 'x').c_str()), 1);
  {
    FileSizeLimit limit(16 * 1024);
    EXPECT_EQ(Change(2), 0);
  }
  EXPECT_NE(printed.find("Could not write file: save\\Default1\\map1.dat: File too large"), std::string::npos) << printed;
  EXPECT_NE(printed.find("The game could not be saved: File too large"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("No such file or directory"), std::string::npos) << printed;
  ASSERT_EQ(game->map->id, 1);
}

TEST_F(MapSwitchTest, TheSameMapOnlyMovesTheParty) {
  ASSERT_NO_FATAL_FAILURE(SetKeys(1, {"SAVE: 1", "GROUP: 1", "MBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(Start());
  CGMap* map = game->map;
  ASSERT_EQ(Change(1, 12, 16), 1);
  EXPECT_EQ(game->map, map);
  EXPECT_EQ(game->partyColumn, 12);
  EXPECT_EQ(game->partyRow, 16);
  EXPECT_EQ(game->activeChar->body->head.x, 12);
  EXPECT_FALSE(Exists("save/Default1/map1.dat"));
  EXPECT_EQ(Held(1), nullptr);
}

TEST_F(MapSwitchTest, AMapFromMemoryComesBackAsItWasLeft) {
  ASSERT_NO_FATAL_FAILURE(SetKeys(1, {"GROUP: 5", "MBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(SetKeys(2, {"GROUP: 5", "MBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(Start());
  CVPList* creatures = game->creatures;
  CGCreature* wolf = Creature(1);
  ASSERT_NE(wolf, nullptr);
  // The wolf was hurt and stepped aside; the creatures' pass stopped at 2.
  wolf->hp = 1;
  ASSERT_NE(game->objectMap->MoveObject(20, 7, 21, 7, kQMapCreature, 1), 0);
  ASSERT_EQ(display.MoveOverlayTile(20, 7, 21, 7), 1);
  wolf->head.x = 21;
  game->creatureTurnIndex = 2;

  ASSERT_EQ(Change(2), 1);
  ASSERT_NE(Held(1), nullptr);
  EXPECT_EQ(game->creatureTurnIndex, 0);
  ASSERT_EQ(Change(1), 1);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  EXPECT_NE(game->mapBits & 2, 0);  // restored from memory
  EXPECT_EQ(Held(1), nullptr);      // taken out of the list
  ASSERT_NE(Held(2), nullptr);
  EXPECT_EQ(game->creatures, creatures);
  EXPECT_EQ(Creature(1), wolf);
  EXPECT_EQ(wolf->hp, 1);
  EXPECT_EQ(game->creatureTurnIndex, 2);
  CGQMapEntry* top = game->objectMap->GetTop(21, 7, kQMapCreature);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->index, 1);
  EXPECT_EQ(game->objectMap->GetTop(20, 7, 0), nullptr);
  ASSERT_NE(display.GetOverlayMap(), nullptr);
  const auto* overlay = reinterpret_cast<const uint16_t*>(display.GetOverlayMap()->GetBuffer());
  EXPECT_EQ(overlay[21 + 7 * game->mapWidth], FilterOverlayTile(game, wolf->def->head.tile, 0));
  EXPECT_EQ(game->RedrawAll(), 1);
}

TEST_F(MapSwitchTest, TheReturnMapIsFoundInMemoryOnlyWhileItIsHeld) {
  ASSERT_NO_FATAL_FAILURE(SetKeys(1, {"GROUP: 5", "MBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(SetKeys(2, {"GROUP: 5", "MBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(GetReturnMapBuffer(game), nullptr);  // an empty return stack
  ASSERT_EQ(Change(2), 1);
  ASSERT_NE(Held(1), nullptr);
  ASSERT_EQ(PushReturnPosition(game, 1, 3, 4), 1);
  EXPECT_EQ(GetReturnMapBuffer(game), Held(1));
  EXPECT_EQ(Held(1), GetReturnMapBuffer(game));  // looked at, not taken out
  ASSERT_EQ(PushReturnPosition(game, 3, 0, 0), 1);
  EXPECT_EQ(GetReturnMapBuffer(game), nullptr);  // map 3 is not held
  ASSERT_EQ(PopReturnPosition(game), 1);
  EXPECT_EQ(GetReturnMapBuffer(game), Held(1));
}

TEST_F(MapSwitchTest, TheGroupsBuffersLastWhileThePartyStaysInTheGroup) {
  ASSERT_NO_FATAL_FAILURE(SetKeys(1, {"GROUP: 5", "MBUFFER: 1", "FBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(SetKeys(2, {"GROUP: 5", "MBUFFER: 1", "FBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(SetKeys(5, {"GROUP: 6"}));
  // A directory an earlier game left behind is not this visit's.
  ASSERT_NO_FATAL_FAILURE(WriteBytes(dir.Native("save/Buffer6/map5.dat"), "stale"));
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(game->groupBuffer, 5);
  EXPECT_TRUE(fs::is_directory(dir.Native("save/Buffer5")));

  ASSERT_EQ(Change(2), 1);  // 5 to 5
  EXPECT_NE(Held(1), nullptr);
  EXPECT_TRUE(Exists("save/Buffer5/map1.dat"));
  ASSERT_EQ(Change(1), 1);  // back from memory, still in group 5
  EXPECT_NE(Held(2), nullptr);
  EXPECT_TRUE(Exists("save/Buffer5/map2.dat"));

  ASSERT_EQ(Change(5), 1);  // 5 to 6
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  EXPECT_EQ(game->groupBuffer, 6);
  EXPECT_EQ(Held(1), nullptr);
  EXPECT_EQ(Held(2), nullptr);
  EXPECT_FALSE(Exists("save/Buffer5"));
  EXPECT_FALSE(Exists("save/Buffer6/map5.dat"));
}

TEST_F(MapSwitchTest, ABufferOnlyRequestEndsWithTheMapItLetsGoEvenIntoMemory) {
  // Map 1 is saved, not buffered, when it is left, unless a request (a
  // teleport's -CBUFFERING) asks to keep it in the buffers only.
  ASSERT_NO_FATAL_FAILURE(SetKeys(1, {"SAVE: 1", "GROUP: 5", "MBUFFER: 1", "USECBUFFERING: 1"}));
  ASSERT_NO_FATAL_FAILURE(SetKeys(2, {"SAVE: 1", "GROUP: 5", "MBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(Start());
  game->leaveMapBufferOnly = 1;
  ASSERT_EQ(Change(2), 1);  // map 2 from disk
  ASSERT_NE(Held(1), nullptr);
  EXPECT_FALSE(Exists("save/Default1/map1.dat"));
  EXPECT_EQ(game->leaveMapBufferOnly, 0);

  game->leaveMapBufferOnly = 1;
  ASSERT_EQ(Change(1), 1);  // map 1 from memory
  EXPECT_NE(game->mapBits & 2, 0);
  EXPECT_EQ(game->leaveMapBufferOnly, 0);

  // Left with no request, map 1 is saved as its mode says.
  ASSERT_EQ(Change(2), 1);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  EXPECT_TRUE(Exists("save/Default1/map1.dat"));
  EXPECT_EQ(Held(1), nullptr);
}

TEST_F(MapSwitchTest, AFullMemoryBufferWritesOutTheMapItGivesUp) {
  // Brookholm is never saved: only its memory buffer keeps it.
  ASSERT_NO_FATAL_FAILURE(SetKeys(1, {"GROUP: 5", "MBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(SetKeys(2, {"GROUP: 5", "MBUFFER: 1"}));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Change(2), 1);
  CGCreature* tom = Creature(4);
  ASSERT_NE(tom, nullptr);
  tom->hp = 2;
  ASSERT_NE(game->objectMap->MoveObject(8, 10, 8, 11, kQMapCreature, 4), 0);
  tom->head.y = 11;
  ASSERT_EQ(Change(1), 1);
  ASSERT_NE(Held(2), nullptr);
  // Every other slot taken by maps of the group.
  for (int16_t id = 100; id < 100 + kMapBufferSlots - 1; ++id) {
    auto record = std::make_unique<CMapBuffer>();
    record->map = std::make_unique<CGMap>();
    record->map->id = static_cast<uint16_t>(id);
    record->gameData = std::make_unique<CGMapGameData>();
    ASSERT_EQ(PutMapBuffer(game->mapBuffers, static_cast<uint16_t>(id), &record), 1);
  }

  ASSERT_EQ(Change(2), 1);  // the Vale needs a slot: Brookholm's
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  EXPECT_NE(Held(1), nullptr);
  EXPECT_EQ(game->mapBits & 2, 0);  // from the save directory now
  EXPECT_TRUE(Exists("save/Default1/map2.dat"));
  tom = Creature(4);
  ASSERT_NE(tom, nullptr);
  EXPECT_EQ(tom->hp, 2);
  EXPECT_EQ(tom->head.y, 11);
  EXPECT_NE(game->objectMap->GetTop(8, 11, kQMapCreature), nullptr);
}

// The old mine is seen in the first person, and these games have no
// first-person display: entering it fails once its cells are loaded.
TEST_F(MapSwitchTest, AMapThatCannotBeEnteredLeavesThePartyWhereItWas) {
  struct Case {
    const char* name;
    std::vector<std::string> vale;  // keys of map 1
    std::vector<std::string> mine;  // keys of map 3
  };
  const Case cases[] = {
      {"not buffered", {"SAVE: 1"}, {}},
      {"held in memory, same group", {"GROUP: 5", "MBUFFER: 1"}, {"GROUP: 5"}},
      {"held in memory, another group", {"GROUP: 5", "MBUFFER: 1", "FBUFFER: 1"}, {"GROUP: 6", "FBUFFER: 1"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(SetKeys(1, row.vale));
    ASSERT_NO_FATAL_FAILURE(SetKeys(2, row.mine));
    ASSERT_NO_FATAL_FAILURE(SetKeys(3, row.mine));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(Change(1, 12, 16), 1);
    CGMap* vale = game->map;
    CVPList* creatures = game->creatures;
    CGQMap* objects = game->objectMap;
    CGMapGameData* data = game->mapGameData;
    const uint16_t group = game->groupBuffer;

    EXPECT_EQ(Change(3), 0);
    EXPECT_NE(printed.find("ERROR: FP map display undefined"), std::string::npos) << printed;
    ASSERT_EQ(game->map, vale);
    EXPECT_EQ(display.GetMap(), vale);
    EXPECT_EQ(game->displayType, 1);
    EXPECT_EQ(game->creatures, creatures);
    EXPECT_EQ(game->objectMap, objects);
    EXPECT_EQ(game->mapGameData, data);
    EXPECT_EQ(game->groupBuffer, group);
    EXPECT_EQ(game->partyColumn, 12);
    EXPECT_EQ(game->partyRow, 16);
    EXPECT_EQ(game->mapWidth, 40);
    EXPECT_NE(display.GetOverlayMap(), nullptr);
    EXPECT_EQ(game->RedrawAll(), 1);
    // And play goes on from there.
    EXPECT_EQ(Change(2), 1);
    EXPECT_EQ(game->map->id, 2);
  }
}

TEST_F(MapSwitchTest, AStartMapThatCannotBeEnteredLeavesNoMap) {
  // The new character starts on the mine, a first-person map without a first-person display.
  const std::string character = dir.Native("DATA1/pc.dat");
  std::string text = ReadBytes(character);
  const size_t position = text.find("POS: 1 ");
  ASSERT_NE(position, std::string::npos);
  text.replace(position, 7, "POS: 3 ");
  std::filesystem::remove(character);
  ASSERT_NO_FATAL_FAILURE(WriteBytes(character, text));
  ASSERT_NO_FATAL_FAILURE(MakeGame());
  printed += CaptureOutput([&] { EXPECT_EQ(game->NewGameDChar(), 0); });
  EXPECT_EQ(game->map, nullptr);
  EXPECT_EQ(game->mapCells, nullptr);
  EXPECT_EQ(game->creatures, nullptr);
  EXPECT_EQ(game->objectMap, nullptr);
  EXPECT_EQ(game->mapGameData, nullptr);
  EXPECT_EQ(game->playing, 0);
}

TEST_F(MapSwitchTest, AMapFromTheSaveDirectoryGetsItsStackOrderTableAndTriggers) {
  ASSERT_NO_FATAL_FAILURE(SetKeys(1, {"SAVE: 1", "USECBUFFERING: 1", "ENCTABLE: 1"}));
  // Two torches and a ration on one cell of the Vale: the ration on top.
  ASSERT_NO_FATAL_FAILURE(Replace(1, "ILIST: 16\n", "ILIST: 16\nI: 10 3 11 15; 1 0\nI: 11 2 11 15; 1 0\n"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NE(game->encounters, nullptr);
  ASSERT_NE(game->triggers, nullptr);
  EXPECT_EQ(game->objectMap->GetTrigger(10, 15), 1);
  CGQMapEntry* top = game->objectMap->GetTop(11, 15, kQMapItem);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->index, 11);
  // The player put the torch back on top; one encounter stands.
  ASSERT_NE(game->objectMap->MoveObject(11, 15, 12, 15, kQMapItem, 10), 0);
  ASSERT_NE(game->objectMap->MoveObject(12, 15, 11, 15, kQMapItem, 10), 0);
  game->encounters->SetEncCount(1);

  ASSERT_EQ(Change(2), 1);
  EXPECT_TRUE(Exists("save/Default1/qmstack1.dat"));
  EXPECT_EQ(game->encounters, nullptr);  // Brookholm has none
  ASSERT_EQ(Change(1), 1);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  top = game->objectMap->GetTop(11, 15, kQMapItem);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->index, 10);
  const auto* overlay = reinterpret_cast<const uint16_t*>(display.GetOverlayMap()->GetBuffer());
  EXPECT_EQ(overlay[11 + 15 * game->mapWidth], FilterOverlayTile(game, 122, 122));
  ASSERT_NE(game->encounters, nullptr);
  EXPECT_EQ(game->encounters->GetEncCount(), 1);
  EXPECT_EQ(game->objectMap->GetTrigger(10, 15), 1);
}

TEST_F(MapSwitchTest, AFillTableFillsTheMapOnItsFirstVisitOnly) {
  // Three wolves, placed when the table is made for a map not yet set up.
  ASSERT_NO_FATAL_FAILURE(WriteBytes(dir.Native("DATA1/enctab7.dat"),
                                     "KESTRELVAN1987 DATA V1\nENCTABLE: 4 8 30 3\nENC: 10 CREATURE 1\nFILL\n"));
  ASSERT_NO_FATAL_FAILURE(SetKeys(2, {"SAVE: 1", "ENCTABLE: 7"}));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Change(2), 1);
  const int townsfolk = 8;  // Brookholm's own
  EXPECT_EQ(game->creatures->CountUsed(), townsfolk + 3);
  ASSERT_NE(game->encounters, nullptr);
  EXPECT_EQ(game->encounters->GetEncCount(), 3);
  // Two wolves are killed, so that a second filling would have room.
  for (int killed = 0, position = 1; killed < 2 && position <= game->creatures->GetSize(); ++position) {
    CGCreature* creature = Creature(position);
    if (creature && creature->defID == 1 && RemoveCreature(game, creature)) ++killed;
  }
  ASSERT_EQ(game->encounters->GetEncCount(), 1);
  // Left, the map is saved as set up; back from the save directory it keeps
  // the wolf it had and gets no more.
  ASSERT_EQ(Change(1), 1);
  EXPECT_NE(ReadBytes(dir.Native("save/Default1/map2.dat")).find("\nINITDONE: 1\n"), std::string::npos);
  ASSERT_EQ(Change(2), 1);
  EXPECT_EQ(game->creatures->CountUsed(), townsfolk + 1);
  ASSERT_NE(game->encounters, nullptr);
  EXPECT_EQ(game->encounters->GetEncCount(), 1);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(MapSwitchTest, AMissingEncounterTableIsOnlyAWarning) {
  ASSERT_NO_FATAL_FAILURE(SetKeys(2, {"ENCTABLE: 9"}));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Change(2), 1);
  EXPECT_EQ(game->map->id, 2);
  EXPECT_EQ(game->encounters, nullptr);
  const std::vector<std::string> faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("WARNING: Could not create random encounter table"), std::string::npos) << faults[0];
}

}  // namespace

namespace {

// The demo's own maps as its data set keeps them (data/source/DESIGN.md).
class DemoMapSwitchTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(gameDir.Open());
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
  }
  int Change(uint16_t map, int column, int row) {
    int result = 0;
    printed += CaptureOutput([&] { result = ChangeMapPos(game, map, column, row, 1); });
    return result;
  }
  int Exists(const char* relative) const { return fs::exists(gameDir.Path() / relative); }
  int Held(uint16_t map) const { return game->mapBuffers->GetByID(static_cast<int16_t>(map)) != nullptr; }

  demo_test::GameDir gameDir;
};

TEST_F(DemoMapSwitchTest, TheValeTownAndFieldKeepWhatTheirDataSays) {
  ASSERT_EQ(game->map->id, 1);
  CVPList* valeCreatures = game->creatures;
  // Through the gate into Brookholm, and out again one step south of it.
  ASSERT_EQ(Change(2, 12, 16), 1);
  EXPECT_EQ(game->map->id, 2);
  EXPECT_EQ(game->mapEntryReason, 3);
  EXPECT_TRUE(Exists("save/Default1/map1.dat"));  // SAVE
  EXPECT_TRUE(Held(1));                           // MBUFFER
  EXPECT_TRUE(Exists("save/Buffer1/map1.dat"));   // FBUFFER

  ASSERT_EQ(Change(1, 10, 15), 1);
  EXPECT_EQ(game->creatures, valeCreatures);
  EXPECT_EQ(game->partyColumn, 10);
  EXPECT_EQ(game->partyRow, 15);
  EXPECT_TRUE(Exists("save/Default1/map2.dat"));  // saved, USECBUFFERING 1
  EXPECT_FALSE(Held(2));
  EXPECT_FALSE(Exists("save/Buffer1/map2.dat"));

  // The skirmish field is in the Vale's group and keeps nothing.
  ASSERT_EQ(Change(5, 6, 9), 1);
  EXPECT_EQ(game->groupBuffer, 1);
  EXPECT_TRUE(Held(1));
  ASSERT_EQ(Change(1, 10, 15), 1);
  EXPECT_FALSE(Exists("save/Default1/map5.dat"));
  EXPECT_FALSE(Held(5));
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});
  EXPECT_EQ(game->RedrawAll(), 1);
}

TEST_F(DemoMapSwitchTest, CGameChangeMapEntersTheMapAtItsStart) {
  printed.clear();
  printed += CaptureOutput([&] { EXPECT_EQ(game->ChangeMap(2), 1); });
  EXPECT_EQ(game->map->id, 2);
  EXPECT_EQ(game->partyColumn, 12);
  EXPECT_EQ(game->partyRow, 16);
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});
}

}  // namespace
