// Scripts that free the very object the engine holds while they run: each
// row is a deleting command run inside one kind of script run that holds an
// object, on a new demo game. In the sanitizer build a use of the freed
// object fails the row; each row also checks what the player sees after.
// The second table moves the party (to another map, out of a battle) or
// replaces a table under the holder instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/sound/sound_set.h"
#include "framework/utilities/life_marks.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "gamedata/tables/effects.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/tables/encounter_table.h"
#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "display/overhead/map_display.h"
#include "framework/containers/array_set.h"
#include "gamedata/maps/object_list_file.h"
#include "world/checks/state_check.h"
#include "world/game/script_runs.h"
#include "world/items/container_checks.h"
#include "world/locations/use_location.h"
#include "world/look/look.h"
#include "world/combat/attack.h"
#include "world/combat/hostility.h"
#include "world/combat/powers.h"
#include "world/creatures/creature_retreat.h"
#include "world/game/game_codes.h"
#include "world/game/saves/game_save.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/maps/revert_list.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/objects/item_list.h"
#include "world/objects/location_list.h"
#include "world/stores/store_fixture.h"
#include "world/talk/talk.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/border_move.h"
#include "world/turns/map_triggers.h"
#include "world/turns/party_turns.h"
#include "world/turns/passability.h"
#include "world/turns/random_encounters.h"
#include "world/turns/turn_cycle.h"
#include "world/zoom/zm_enc_info.h"
#include "world/zoom/zoom_encounter.h"

namespace {

// The triggers these tests run are looked at for what they print and what
// they leave of the objects, not for their result.

constexpr uint16_t kDemoTownsfolk = 5;
constexpr uint16_t kNPCAlda = 7;
constexpr uint16_t kDemoTorch = 3;
constexpr uint16_t kScript = 90;

class ObjectLifetimeTest : public StoreTest, public ::testing::WithParamInterface<size_t> {
 public:
  using StoreTest::body;
  using StoreTest::game;
  using StoreTest::Quantity;
  using StoreTest::Spawn;
  using StoreTest::pc;
  using TurnGameTest::AddPartyMember;
  using TurnGameTest::Body;
  using TurnGameTest::Count;
  using TurnGameTest::PutDataFile;
  using TurnGameTest::QueueKeys;
  using TurnGameTest::Run;

  // Makes the party a party of two: the leader and Tamsin, who can walk
  // wherever the leader can.
  void MakePartyOfTwo(CGPC** second) {
    const CGPC* leader = game->activeChar;
    ASSERT_NE(leader, nullptr);
    game->partySize = 4;
    ASSERT_EQ(CreateParty(game), 1);
    ASSERT_NO_FATAL_FAILURE(AddPartyMember(2, "Tamsin", second));
    (*second)->body->def->moveClass = leader->body->def->moveClass;
  }

  // Makes a party of the size: the leader, then Tamsin, Bram and Ysolde,
  // who can walk wherever the leader can. Call through ASSERT_NO_FATAL_FAILURE.
  void MakeParty(int size) {
    const CGPC* leader = game->activeChar;
    ASSERT_NE(leader, nullptr);
    game->partySize = 4;
    ASSERT_EQ(CreateParty(game), 1);
    static const char* const kNames[] = {"Tamsin", "Bram", "Ysolde"};
    for (int slot = 2; slot <= size; ++slot) {
      CGPC* member = nullptr;
      ASSERT_NO_FATAL_FAILURE(AddPartyMember(slot, kNames[slot - 2], &member));
      member->body->def->moveClass = leader->body->def->moveClass;
    }
  }
  int Living() const { return game->party ? CountPartyMembers(game->party, kCountAlive) : 0; }
  int Members() const { return game->party ? CountPartyMembers(game->party, kCountPresent) : 0; }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
    QuietWorld();
  }
  // An NPC beside the party (east) whose conversation is the test's script.
  CGCreature* Talker() {
    CGCreature* creature = Spawn(kDemoTownsfolk, 1, 0, 10);
    if (!creature) return nullptr;
    creature->aiMode = 2;  // STATIC
    creature->npcID = kNPCAlda;
    creature->npc = static_cast<CGNPCDef*>(game->npcDefs->Get(kNPCAlda));
    if (creature->npc) creature->npc->convScript = kScript;
    return creature;
  }
  // One torch at the offset whose definition is made of the kind given,
  // with the test's script as its own.
  CGItem* Item(int dx, int dy, uint16_t type) {
    auto* def = static_cast<CGItemDef*>(game->itemDefs->Get(kDemoTorch));
    if (!def) return nullptr;
    def->head.type = type;
    CGItem* item = CreateApplyItem(game, kDemoTorch, game->partyColumn + dx, game->partyRow + dy);
    if (!item) return nullptr;
    item->quantity = 1;
    item->refType = 3;  // SCRIPT
    item->refID = kScript;
    return item;
  }
  // DATA1\script90.dat of the statements. Call through ASSERT_NO_FATAL_FAILURE.
  void Put(const std::string& lines) { ASSERT_NO_FATAL_FAILURE(PutDataFile("script90.dat", Script(lines))); }
  static std::string Script(const std::string& lines) {
    const auto count = std::count(lines.begin(), lines.end(), '\n');
    return "SCRIPT: " + std::to_string(count) + "\n" + lines + "END\n";
  }
  std::string Cell(int dx, int dy) const {
    return std::to_string(game->partyColumn + dx) + " " + std::to_string(game->partyRow + dy);
  }
  CGCreature* Creature(int id) const { return static_cast<CGCreature*>(game->creatures->Get(id)); }
  uint16_t MapID() const { return game->map ? game->map->id : 0; }
  // The items of the definition the current map's list puts on the cell.
  int ItemsAt(int x, int y, uint16_t defID) const {
    int count = 0;
    for (int i = 1; game->items && i <= game->items->GetSize(); ++i) {
      const auto* item = static_cast<const CGItem*>(game->items->Get(i));
      if (item && item->defID == defID && item->x == x && item->y == y) ++count;
    }
    return count;
  }
  // DATA1\script<id>.dat of the statements. Call through ASSERT_NO_FATAL_FAILURE.
  void PutScript(int id, const std::string& lines) {
    ASSERT_NO_FATAL_FAILURE(PutDataFile("script" + std::to_string(id) + ".dat", Script(lines)));
  }
  // The game saved, then the running save loaded: what play goes on with
  // after the next save. Call through ASSERT_NO_FATAL_FAILURE.
  void SaveAndLoad() {
    const std::string printed = Run([&] {
      ASSERT_EQ(SaveGame(game), 1);
      ASSERT_EQ(game->LoadGame(nullptr), GameLoad::kLoaded);
    });
    pc = game->activeChar;  // the loaded party's own
    body = pc ? pc->body : nullptr;
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  }
  // The survivors the current map's ZM encounter list keeps for a creature.
  int Survivors(int16_t creature) const {
    for (const CVPINode* node = game->zmEncounters ? game->zmEncounters->GetHead() : nullptr; node;
         node = node->next) {
      const auto* info = static_cast<const CZMEncInfo*>(node->item);
      if (node->id == creature && info && info->specs) return info->specs->Total();
    }
    return 0;
  }
  void ExpectPartyAt(uint16_t map, int column, int row) const {
    EXPECT_EQ(MapID(), map);
    EXPECT_EQ(game->partyColumn, column);
    EXPECT_EQ(game->partyRow, row);
  }
  // Brookholm's encounter table FILLs it on entry with script 90's
  // encounter, which prints "swept away" and teleports the party to the
  // Vale's 12 16. Call through ASSERT_NO_FATAL_FAILURE.
  void SweepAwayOnBrookholm() {
    ASSERT_NO_FATAL_FAILURE(
        PutDataFile("enctab7.dat", "KESTRELVAN1987 DATA V1\nENCTABLE: 4 8 30 3\nENC: 10 SCRIPT 90\nFILL\n"));
    ASSERT_NO_FATAL_FAILURE(AddMapData(2, "ENCTABLE: 7\n"));
    ASSERT_NO_FATAL_FAILURE(Put("10 M \"swept away\"\n20 Teleport 1 12 16\n"));
  }
  // A game-data line put first in DATA1\map<map>.dat, in the place of the
  // map's own line of its key. Call through ASSERT_NO_FATAL_FAILURE.
  void AddMapData(int map, const std::string& line) {
    const std::string header = "KESTRELVAN1987 DATA V1\n", name = "map" + std::to_string(map) + ".dat";
    const std::string data = ReadBytes("DATA1/" + name);
    ASSERT_EQ(data.rfind(header, 0), 0u);
    const std::string key = line.substr(0, line.find(':') + 1);
    std::string kept;
    for (size_t at = header.size(); at < data.size();) {
      const size_t end = std::min(data.find('\n', at), data.size() - 1) + 1;
      if (data.compare(at, key.size(), key) != 0) kept += data.substr(at, end - at);
      at = end;
    }
    ASSERT_NO_FATAL_FAILURE(PutDataFile(name, header + line + kept));
  }
  // The party crosses the current map's east edge by the border: what it printed.
  std::string CrossEastBorder(const CGBorder& border) {
    int column = game->mapWidth, row = game->partyRow;
    return Run([&] { EXPECT_EQ(BorderMove(game, &column, &row, &border, 1, 0), BorderCrossing::kHandled); });
  }
  void ExpectExitPoints(const CExitPoint (&points)[3]) const {
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(game->exitPoints[slot].map, points[slot].map) << slot;
      if (points[slot].map == 0) continue;
      EXPECT_EQ(game->exitPoints[slot].column, points[slot].column) << slot;
      EXPECT_EQ(game->exitPoints[slot].row, points[slot].row) << slot;
    }
  }
  // Creatures on the current map's list that the game has killed (no hit
  // points left): none may stay there once a kill is done.
  int DeadOnList() const {
    int dead = 0;
    for (int id = 1; game->creatures && id <= game->creatures->GetSize(); ++id)
      if (const CGCreature* creature = Creature(id); creature && creature->hp < 1) ++dead;
    return dead;
  }
  // Brookholm's start put where no cell is: its row 99 lies below the map.
  void MoveBrookholmStartOff() {
    std::string mapSet = ReadBytes("DATA1/MAPSET.dat");
    const std::string line = "M: 2 brookholm; 12 16 0", moved = "M: 2 brookholm; 12 99 0";
    const size_t at = mapSet.find(line);
    ASSERT_NE(at, std::string::npos);
    mapSet.replace(at, line.size(), moved);
    ASSERT_NO_FATAL_FAILURE(PutDataFile("MAPSET.dat", mapSet));
  }
  // A refused map change: the party stands where it stood, the Vale's cell
  // on screen, and a save of it loads to the same place.
  void ExpectChangeRefused(const std::string& printed, const char* why, int column, int row) {
    EXPECT_NE(printed.find(why), std::string::npos) << printed;
    ExpectPartyAt(1, column, row);
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
    ExpectPartyAt(1, column, row);
  }
  // The party back on the Vale (map 1) by a script of its own.
  void BackToVale() {
    ASSERT_NO_FATAL_FAILURE(Put("10 Teleport 1 10 16\n"));
    Run([&] { EXPECT_EQ(RunScriptByID(game, kScript, kScriptTypeNone), 1); });
    ASSERT_EQ(MapID(), 1);
  }
};

// The player's command ended with the prompt, and play goes on.
void ExpectCommandEnded(const CGame* game, const std::string& printed) {
  EXPECT_EQ(game->playing, 1);
  EXPECT_NE(printed.rfind("CMD: "), std::string::npos) << printed;
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
}

constexpr char kHandleGone[] = "SCRIPT ERROR (ScriptVal -GETDEFO): Failed to get value from def command line 5 arg 0";

struct Row {
  const char* what;
  // Makes the holder and the script, runs the script through its starter
  // and checks what the player sees then.
  void (*run)(ObjectLifetimeTest& t);
};

const Row kRows[] = {
    {"conversation: RemoveMapObj C 0, the NPC leaves as the talk ends",
     [](ObjectLifetimeTest& t) {
       CGCreature* npc = t.Talker();
       ASSERT_NE(npc, nullptr);
       const int x = npc->head.x, y = npc->head.y;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"Farewell.\"\n20 RemoveMapObj C 0\n"));
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Talk(), 1); });
       EXPECT_NE(printed.find("Farewell."), std::string::npos) << printed;
       EXPECT_EQ(GetCreatureAt(t.game, x, y, 0), nullptr);
       EXPECT_EQ(t.game->scriptCreature.Get(), nullptr);
       ExpectCommandEnded(t.game, printed);
     }},
    {"conversation: MakeMapObj -ID gives the NPC's slot to a newcomer",
     [](ObjectLifetimeTest& t) {
       CGCreature* npc = t.Talker();
       ASSERT_NE(npc, nullptr);
       const int id = npc->head.id;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 MakeMapObj C 2 " + t.Cell(3, 0) + " -ID " + std::to_string(id) + "\n"));
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Talk(), 1); });
       const CGCreature* made = t.Creature(id);
       ASSERT_NE(made, nullptr);
       EXPECT_EQ(made->head.x, t.game->partyColumn + 3);
       EXPECT_FALSE(made->flags2 & kCreatureMet);  // the newcomer was never talked to
       ExpectCommandEnded(t.game, printed);
     }},
    {"USE: RemoveMapObj I 0 -DELETE, the item's script deletes it",
     [](ObjectLifetimeTest& t) {
       CGItem* item = t.Item(1, 0, kItemTypeScript);
       ASSERT_NE(item, nullptr);
       item->defender = 0;
       const int x = item->x, y = item->y;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"It crumbles.\"\n20 RemoveMapObj I 0 -DELETE\n"));
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Use(0), 1); });
       EXPECT_NE(printed.find("It crumbles."), std::string::npos) << printed;
       EXPECT_EQ(GetItemAt(t.game, x, y, 0), nullptr);
       ExpectCommandEnded(t.game, printed);
     }},
    {"USE: Get takes the script object, then SetItem TARGET",
     [](ObjectLifetimeTest& t) {
       CGItem* item = t.Item(1, 0, kItemTypeScript);
       ASSERT_NE(item, nullptr);
       const int x = item->x, y = item->y;
       const int torches = t.Quantity(kDemoTorch);
       ASSERT_NO_FATAL_FAILURE(t.Put("10 Get -POS " + t.Cell(1, 0) + "\n20 SetItem TARGET -QUANTITY 5\n"));
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
       // The refused SetItem fails the use, as any failed script command does.
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Use(0), 0); });
       EXPECT_NE(printed.find("SCRIPT ERROR (SetItem TARGET): Could not get item from script target object"),
                 std::string::npos)
           << printed;
       EXPECT_EQ(GetItemAt(t.game, x, y, 0), nullptr);
       EXPECT_EQ(t.Quantity(kDemoTorch), torches + 1);  // the torch taken, not five
       EXPECT_EQ(t.game->playing, 1);
     }},
    {"LOOK: RemoveMapObj I 0 -DELETE, the look script deletes the item looked at",
     [](ObjectLifetimeTest& t) {
       CGItem* item = t.Item(1, 0, 0);
       ASSERT_NE(item, nullptr);
       item->flags |= kItemLookScript;
       const int x = item->x, y = item->y;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"It fades.\"\n20 RemoveMapObj I 0 -DELETE\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(LOOK(t.game, x, y), 1); });
       EXPECT_NE(printed.find("It fades."), std::string::npos) << printed;
       EXPECT_EQ(GetItemAt(t.game, x, y, 0), nullptr);
       ExpectCommandEnded(t.game, printed);
     }},
    {"container: RemoveMapObj I n -DELETE, its script deletes the container",
     [](ObjectLifetimeTest& t) {
       CGItem* item = t.Item(0, 0, kItemTypeIContainer);
       ASSERT_NE(item, nullptr);
       ASSERT_NO_FATAL_FAILURE(t.Put("10 RemoveMapObj I " + std::to_string(item->id) + " -DELETE\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Get(), 1); });
       EXPECT_EQ(GetItemAt(t.game, t.game->partyColumn, t.game->partyRow, 0), nullptr);
       ExpectCommandEnded(t.game, printed);
       // The checks themselves tell the caller.
       item = t.Item(0, 0, kItemTypeIContainer);
       ASSERT_NE(item, nullptr);
       ASSERT_NO_FATAL_FAILURE(t.Put("10 RemoveMapObj I " + std::to_string(item->id) + " -DELETE\n"));
       t.Run([&] { EXPECT_EQ(PreprocessGetContainer(t.game, item), ContainerCheck::kGone); });
     }},
    {"trigger: RemoveMapObj C 0 on the script creature, then it is named",
     [](ObjectLifetimeTest& t) {
       CGCreature* goblin = t.Spawn(kDemoGoblin, 2, 0, 5);
       ASSERT_NE(goblin, nullptr);
       t.game->scriptCreature = goblin;
       t.game->mapGameData->triggerList = 77;
       ASSERT_NO_FATAL_FAILURE(t.PutDataFile(
           "triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nT: 5 0 0\nP: " + t.Cell(0, 0) + "\n" +
                                 ObjectLifetimeTest::Script("10 RemoveMapObj C 0\n20 CM \"<\" -CREATURE \">\" -NL\n") +
                                 "END\n"));
       ASSERT_EQ(LoadMapTriggers(t.game), 1);
       const std::string printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_NE(printed.find("<>"), std::string::npos) << printed;  // no creature to name
       EXPECT_EQ(t.game->scriptCreature.Get(), nullptr);
       EXPECT_EQ(GetCreatureAt(t.game, t.game->partyColumn + 2, t.game->partyRow, 0), nullptr);
       EXPECT_EQ(t.game->playing, 1);
     }},
    {"turn script: a creature handle kept over MakeMapObj -ID on its slot",
     [](ObjectLifetimeTest& t) {
       CGCreature* goblin = t.Spawn(kDemoGoblin, 2, 0, 5);
       ASSERT_NE(goblin, nullptr);
       const int id = goblin->head.id;
       t.game->scriptCreature = goblin;
       ASSERT_NO_FATAL_FAILURE(t.Put("5 Def 0\n10 ScriptVal -GETCREATUREVAL -SETDEFO 5 0\n20 MakeMapObj C 2 " +
                                     t.Cell(4, 0) + " -ID " + std::to_string(id) +
                                     "\n30 ScriptVal -GETDEFO 5 0 -SETCREATUREVAL\n40 CM -CREATURE -NL\n"));
       ASSERT_EQ(SetTurnScript(t.game, kScript), 1);
       const std::string printed = t.Run([&] { CheckRunTurnScript(t.game); });
       EXPECT_NE(printed.find(kHandleGone), std::string::npos) << printed;  // the handle finds nothing
       EXPECT_EQ(t.game->scriptCreature.Get(), nullptr);
       ASSERT_NE(t.Creature(id), nullptr);
       EXPECT_EQ(t.Creature(id)->head.x, t.game->partyColumn + 4);
     }},
    {"ScriptVal handle: StartCircleIterator again frees the iterator kept",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(t.Put(
           "5 Def 0\n10 StartCircleIterator PC 1\n20 ScriptVal -GETTARGETVAL -SETDEFO 5 0\n"
           "30 StartCircleIterator PC 2\n50 ScriptVal -GETDEFO 5 0 -SETTARGETVAL\n60 SetTargetCircleIterator 90\n"
           "70 M \"walked\"\n90 M \"done\"\n"));
       const std::string printed = t.Run([&] { RunScriptByID(t.game, kScript, kScriptTypeNone); });
       EXPECT_NE(printed.find(kHandleGone), std::string::npos) << printed;
       EXPECT_EQ(printed.find("walked"), std::string::npos) << printed;
       EXPECT_EQ(t.game->playing, 1);
     }},
    {"ScriptVal handle: RemoveMapObj C n -DELETE, the handle brought back, CM -CREATURE",
     [](ObjectLifetimeTest& t) {
       CGCreature* goblin = t.Spawn(kDemoGoblin, 2, 0, 5);
       ASSERT_NE(goblin, nullptr);
       t.game->scriptCreature = goblin;
       ASSERT_NO_FATAL_FAILURE(t.Put("5 Def 0\n10 ScriptVal -GETCREATUREVAL -SETDEFO 5 0\n20 RemoveMapObj C " +
                                     std::to_string(goblin->head.id) +
                                     " -DELETE\n30 ScriptVal -GETDEFO 5 0 -SETCREATUREVAL\n40 CM -CREATURE -NL\n"));
       const std::string printed = t.Run([&] { RunScriptByID(t.game, kScript, kScriptTypeNone); });
       EXPECT_NE(printed.find(kHandleGone), std::string::npos) << printed;
       EXPECT_EQ(t.game->scriptCreature.Get(), nullptr);
     }},
    {"sound: DeleteSound of an alias's sound after the alias was replaced, then reverted",
     [](ObjectLifetimeTest& t) {
       ASSERT_NE(t.game->soundSet, nullptr);
       CWaveSound* shared = GetSetSound(t.game->soundSet, 9);
       ASSERT_NE(shared, nullptr);
       ASSERT_EQ(GetSetSound(t.game->soundSet, 1), shared);  // ALIAS: 1 9
       ASSERT_NO_FATAL_FAILURE(t.Put("10 CreateSound 1 -REPLACE -LOAD 2.wav\n20 DeleteSound 9\n"));
       t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
       EXPECT_EQ(GetSetSound(t.game->soundSet, 9), nullptr);
       EXPECT_EQ(GetSetSound(t.game->soundSet, 3), nullptr);  // the other alias of 9 lets go too
       ASSERT_EQ(ProcessTCRevList(t.game->tcRevList.get(), t.game->TCRevParams()), 1);
       EXPECT_EQ(GetSetSound(t.game->soundSet, 1), shared);  // back, alive: the revert entry held it
       EXPECT_EQ(PlaySetSound(t.game->soundSet, 9, 2), 0);   // nothing to play
       EXPECT_EQ(PlaySetSound(t.game->soundSet, 1, 2), 1);
     }},
};

constexpr char kToBrookholm[] = "10 Teleport 2 3 4\n";
constexpr char kOffBrookholm[] = "Position 12 99 lies outside map 2";

// How a split party's turn loop is taken to Brookholm.
enum SplitTeleport { kByTurnScript, kByTurnScriptPastDelay, kByTurnChangeTrigger };

// A party of two split on the Vale; the cycle wraps to the leader and a
// script teleports the party: the loop over the members ends with one
// prompt, the party whole on Brookholm (every member on the map, the leader
// active), also after a save.
void SplitPartyTeleported(ObjectLifetimeTest& t, SplitTeleport how) {
  CGPC* leader = t.game->activeChar;
  ASSERT_NE(leader, nullptr);
  CGPC* second = nullptr;
  ASSERT_NO_FATAL_FAILURE(t.MakePartyOfTwo(&second));
  t.Run([&] { ASSERT_EQ(SplitParty(t.game, kSplitHere), kSplitDone); });
  if (how == kByTurnChangeTrigger) {
    t.game->mapGameData->triggerList = 77;
    ASSERT_NO_FATAL_FAILURE(t.PutDataFile("triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nT: 5 0 0\nP: 1 1\n" +
                                                                ObjectLifetimeTest::Script(kToBrookholm) + "END\n"));
    ASSERT_EQ(LoadMapTriggers(t.game), 1);
    t.game->mapGameData->psTrigger = 5;
  } else {
    ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
    ASSERT_EQ(SetTurnScript(t.game, kScript), 1);
  }
  if (how == kByTurnScriptPastDelay) t.game->autoTurns = 2;  // the active member's delay lives in the game
  const std::string printed = t.Run([&] { EXPECT_EQ(EndPlayerTurnPM(t.game), 1); });
  EXPECT_EQ(ObjectLifetimeTest::Count(printed, "CMD: "), 1) << printed;
  if (how == kByTurnChangeTrigger) {
    EXPECT_EQ(printed.find("TURN:"), std::string::npos) << printed;
  }
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  t.ExpectPartyAt(2, 3, 4);
  EXPECT_FALSE(IsSplit(t.game));
  EXPECT_EQ(t.game->activeChar, leader);
  EXPECT_EQ(leader->body->head.state, 0);
  EXPECT_EQ(second->body->head.state, 0);
  ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
  t.ExpectPartyAt(2, 3, 4);
  EXPECT_FALSE(IsSplit(t.game));
}


// Each holder's script moves the party on (or replaces its table): the
// command stops where the party is now, the map it began on keeps its own
// objects, and nothing of the new map is touched.
const Row kContextRows[] = {
    {"get: a chest's own script teleports and ends; the chest is taken from the Vale, which holds it",
     [](ObjectLifetimeTest& t) {
       CGItem* chest = t.Item(0, 0, kItemTypeContainer);
       ASSERT_NE(chest, nullptr);
       const int x = chest->x, y = chest->y;
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Get(), 1); });
       EXPECT_EQ(t.MapID(), 2);
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), 0);
     }},
    {"look: the look script teleports; nothing of Brookholm is described",
     [](ObjectLifetimeTest& t) {
       CGItem* item = t.Item(1, 0, 0);
       ASSERT_NE(item, nullptr);
       item->flags |= kItemLookScript;
       const int x = item->x, y = item->y;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"It flickers.\"\n20 Teleport 2 3 4\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(LOOK(t.game, x, y), 1); });
       EXPECT_NE(printed.find("It flickers."), std::string::npos) << printed;
       EXPECT_EQ(t.MapID(), 2);
       ExpectCommandEnded(t.game, printed);
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), 1);
     }},
    {"USE: a map item's script teleports; no charge is taken, the item stays",
     [](ObjectLifetimeTest& t) {
       CGItem* item = t.Item(1, 0, kItemTypeScript);
       ASSERT_NE(item, nullptr);
       item->defender = 0;
       const int x = item->x, y = item->y;
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Use(0), 1); });
       EXPECT_EQ(t.MapID(), 2);
       ExpectCommandEnded(t.game, printed);
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), 1);
     }},
    {"conversation: the NPC's script teleports; the talk ends on Brookholm",
     [](ObjectLifetimeTest& t) {
       CGCreature* npc = t.Talker();
       ASSERT_NE(npc, nullptr);
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Talk(), 1); });
       EXPECT_EQ(t.MapID(), 2);
       EXPECT_EQ(t.game->scriptCreature.Get(), nullptr);
       ExpectCommandEnded(t.game, printed);
     }},
    {"trigger: the cell's script teleports; the walk over the cell ends",
     [](ObjectLifetimeTest& t) {
       t.game->mapGameData->triggerList = 77;
       ASSERT_NO_FATAL_FAILURE(t.PutDataFile("triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nT: 5 0 0\nP: " +
                                                                   t.Cell(0, 0) + "\n" +
                                                                   ObjectLifetimeTest::Script(kToBrookholm) + "END\n"));
       ASSERT_EQ(LoadMapTriggers(t.game), 1);
       const std::string printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_EQ(t.MapID(), 2);
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
     }},
    {"turn script: it teleports; the next map's turn script takes over",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       ASSERT_EQ(SetTurnScript(t.game, kScript), 1);
       const std::string printed = t.Run([&] { CheckRunTurnScript(t.game); });
       EXPECT_EQ(t.MapID(), 2);
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
     }},
    {"kill script: it teleports; the kill is not counted on Brookholm",
     [](ObjectLifetimeTest& t) {
       CGCreature* goblin = t.Spawn(kDemoGoblin, 2, 0, 0);
       ASSERT_NE(goblin, nullptr);
       const_cast<CGCreatureDef*>(goblin->def)->killScript = kScript;
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       const std::string printed = t.Run([&] { EXPECT_EQ(CheckCreatureKilled(t.game, goblin, nullptr), EncounterResult::kGoOn); });
       EXPECT_EQ(t.MapID(), 2);
       EXPECT_EQ(t.game->hostileKills, 0);
       EXPECT_EQ(printed.find("Victory!"), std::string::npos) << printed;
     }},
    {"encounter script: Util -ENCTABLE replaces the table the entry lies in",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(
           t.PutDataFile("enctab7.dat", "KESTRELVAN1987 DATA V1\nENCTABLE: 1 1 100 3\nENC: 10 SCRIPT 90\n"));
       t.game->mapGameData->encTable = 7;
       ASSERT_EQ(CreateRandomEncTable(t.game), 1);
       ASSERT_NE(t.game->encounters, nullptr);
       ASSERT_NO_FATAL_FAILURE(t.Put("10 Util -ENCTABLE 1\n20 M \"ambush\"\n"));
       const std::string printed =
           t.Run([&] { EXPECT_EQ(GenerateRandomEnc(t.game, t.game->encounters->GetEntry(0)), 1); });
       EXPECT_NE(printed.find("ambush"), std::string::npos) << printed;
       ASSERT_NE(t.game->encounters, nullptr);
       EXPECT_EQ(t.game->encounters->GetEntryCount(), 3);  // the Vale's own table now
     }},
    {"battle: EnterZM, InitZMEnemies 1, ExitZM; a kill on the Vale wins nothing",
     [](ObjectLifetimeTest& t) {
       t.game->zoomAttack = 1;
       const int items = t.game->items ? t.game->items->GetSize() : 0;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 EnterZM\n20 InitZMEnemies 1\n30 ExitZM\n"));
       t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
       ASSERT_EQ(t.MapID(), 1);
       EXPECT_EQ(t.game->encounterKillsToWin, 1);  // carried: CheckZoom ACTIVE stays true
       EXPECT_FALSE(OnBattleMap(t.game));
       CGCreature* goblin = t.Spawn(kDemoGoblin, 2, 0, 0);
       ASSERT_NE(goblin, nullptr);
       const std::string printed = t.Run([&] { EXPECT_EQ(CheckCreatureKilled(t.game, goblin, nullptr), EncounterResult::kGoOn); });
       EXPECT_EQ(printed.find("Victory!"), std::string::npos) << printed;
       ASSERT_NE(t.game->items, nullptr);  // the Vale keeps its own items
       EXPECT_GE(t.game->items->GetSize(), items);
     }},
    {"location: its link script teleports; the link to the mine is not followed from Brookholm",
     [](ObjectLifetimeTest& t) {
       CGLocation entrance;
       entrance.linkMap = 3;  // the mine's first level
       entrance.script = kScript;
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       const std::string printed = t.Run([&] { EXPECT_EQ(UseLocation(t.game, &entrance), LocationUse::kDone); });
       EXPECT_EQ(t.MapID(), 2);
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
     }},
    {"location: the start script of the map it leads to teleports; its arrival splits no party where that took it",
     [](ObjectLifetimeTest& t) {
       CGPC* leader = t.game->activeChar;
       ASSERT_NE(leader, nullptr);
       t.game->partySize = 4;
       ASSERT_EQ(CreateParty(t.game), 1);
       CGPC* second = nullptr;
       ASSERT_NO_FATAL_FAILURE(t.AddPartyMember(2, "Tamsin", &second));
       // Brookholm's start script takes the party on to the skirmish
       // field, a map that splits its party always.
       ASSERT_NO_FATAL_FAILURE(t.AddMapData(2, "STARTSCRIPT: 90\n"));
       ASSERT_NO_FATAL_FAILURE(t.AddMapData(5, "PARTYSPLIT: ALWAYS\n"));
       ASSERT_NO_FATAL_FAILURE(t.Put("10 Teleport 5 3 4\n"));
       CGLocation gate;
       gate.linkMap = 2;
       const std::string printed = t.Run([&] { EXPECT_EQ(UseLocation(t.game, &gate), LocationUse::kDone); });
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(5, 3, 4);
       EXPECT_FALSE(IsSplit(t.game));
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(5, 3, 4);
       EXPECT_FALSE(IsSplit(t.game));
     }},
    {"descend: the start script of the map below teleports; the climb's way down is not kept on the map it chose",
     [](ObjectLifetimeTest& t) {
       // The mine's mouth, led to Brookholm; Brookholm's start script takes
       // the party on to the skirmish field.
       CGLocation* mouth = GetLocationAt(t.game, 36, 16, 0);
       ASSERT_NE(mouth, nullptr);
       mouth->linkMap = 2;
       ASSERT_NO_FATAL_FAILURE(t.AddMapData(2, "STARTSCRIPT: 90\n"));
       ASSERT_NO_FATAL_FAILURE(t.Put("10 Teleport 5 3 4\n"));
       t.game->partyColumn = 36, t.game->partyRow = 16;
       MoveActiveBodyToPartyCell(t.game);
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Descend(), 1); });
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(5, 3, 4);
       EXPECT_NE(t.game->borderDirection, kBorderDown);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(5, 3, 4);
       EXPECT_NE(t.game->borderDirection, kBorderDown);
     }},
    {"split party: a trigger teleports while the leader waits off the map; all arrive, the leader active",
     [](ObjectLifetimeTest& t) {
       CGPC* leader = t.game->activeChar;
       ASSERT_NE(leader, nullptr);
       CGPC* second = nullptr;
       ASSERT_NO_FATAL_FAILURE(t.MakePartyOfTwo(&second));
       t.Run([&] { ASSERT_EQ(SplitParty(t.game, kSplitHere), kSplitDone); });
       leader->body->head.state = kObjectOffMap;  // stepped into the mine entrance
       ChangeActiveMember(t.game, second);
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
       ASSERT_EQ(t.MapID(), 2);
       EXPECT_FALSE(IsSplit(t.game));
       EXPECT_EQ(t.game->activeChar, leader);
       EXPECT_EQ(leader->body->head.state, 0);
       EXPECT_EQ(second->body->head.state, 0);
     }},
    {"split party: the turn script teleports as the cycle wraps to the leader; one prompt, on Brookholm",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitPartyTeleported(t, kByTurnScript)); }},
    {"split party: the turn script teleports as the cycle wraps past the delayed leader; one prompt, on Brookholm",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitPartyTeleported(t, kByTurnScriptPastDelay)); }},
    {"split party: the trigger run as the turn passes (PSTTRIGGER) teleports; no member's turn follows on Brookholm",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitPartyTeleported(t, kByTurnChangeTrigger)); }},
    {"battle left by Teleport: the battle is over on Brookholm",
     [](ObjectLifetimeTest& t) {
       t.game->zoomAttack = 1;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 EnterZM\n20 InitZMEnemies 1\n30 Teleport 2 3 4\n"));
       t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
       ASSERT_EQ(t.MapID(), 2);
       EXPECT_FALSE(OnBattleMap(t.game));
       const int items = t.game->items ? t.game->items->GetSize() : 0;
       CGCreature* wolf = t.Spawn(1, 2, 0, 0);
       ASSERT_NE(wolf, nullptr);
       const std::string printed = t.Run([&] { EXPECT_EQ(CheckCreatureKilled(t.game, wolf, nullptr), EncounterResult::kGoOn); });
       EXPECT_EQ(printed.find("Victory!"), std::string::npos) << printed;
       ASSERT_NE(t.game->items, nullptr);  // Brookholm keeps its own items
       EXPECT_GE(t.game->items->GetSize(), items);
     }},
    {"encounter script: it teleports; the party stands on Brookholm, also after a save",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(
           t.PutDataFile("enctab7.dat", "KESTRELVAN1987 DATA V1\nENCTABLE: 1 1 100 3\nENC: 10 SCRIPT 90\n"));
       t.game->mapGameData->encTable = 7;
       ASSERT_EQ(CreateRandomEncTable(t.game), 1);
       ASSERT_NE(t.game->encounters, nullptr);
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       const std::string printed =
           t.Run([&] { EXPECT_EQ(GenerateRandomEnc(t.game, t.game->encounters->GetEntry(0)), 1); });
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(2, 3, 4);
     }},
    {"kill script on the battle map: ExitZM; the kill wins nothing and the Vale keeps its items",
     [](ObjectLifetimeTest& t) {
       t.game->zoomAttack = 1;
       ASSERT_NE(t.game->items, nullptr);
       const int items = t.game->items->CountUsed();
       ASSERT_NO_FATAL_FAILURE(t.Put("10 EnterZM\n20 InitZMEnemies 1\n"));
       t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
       ASSERT_TRUE(OnBattleMap(t.game));
       CGCreature* goblin = t.Spawn(kDemoGoblin, 1, 0, 0);
       ASSERT_NE(goblin, nullptr);
       ASSERT_NO_FATAL_FAILURE(t.PutScript(91, "10 ExitZM\n"));
       const_cast<CGCreatureDef*>(goblin->def)->killScript = 91;
       const std::string printed = t.Run([&] { EXPECT_EQ(CheckCreatureKilled(t.game, goblin, nullptr), EncounterResult::kGoOn); });
       EXPECT_EQ(t.MapID(), 1);
       EXPECT_EQ(printed.find("Victory!"), std::string::npos) << printed;
       ASSERT_NE(t.game->items, nullptr);
       EXPECT_EQ(t.game->items->CountUsed(), items);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.MapID(), 1);
       ASSERT_NE(t.game->items, nullptr);
       EXPECT_EQ(t.game->items->CountUsed(), items);
     }},
    {"map change: the Vale's exit script teleports; the change to the mine ends on Brookholm",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(t.PutScript(91, "10 Teleport 2 6 5\n"));
       t.game->mapGameData->exitScript = 91;
       const std::string printed = t.Run([&] { EXPECT_EQ(ChangeMapPos(t.game, 3, 1, 1, 0), 1); });
       t.ExpectPartyAt(2, 6, 5);  // the script's place, not the mine's cell
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(2, 6, 5);
     }},
    {"map change: a FILL script of Brookholm teleports; the party is not placed by Brookholm's cell",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(t.SweepAwayOnBrookholm());
       const std::string printed = t.Run([&] { EXPECT_EQ(ChangeMapPos(t.game, 2, 3, 4, 0), 1); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "swept away"), 1) << printed;
       t.ExpectPartyAt(1, 12, 16);
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(1, 12, 16);
     }},
    {"border EXIT: a FILL script of the map it returns to teleports; the exit point is used up all the same",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(t.SweepAwayOnBrookholm());
       CExitPoint before[3];
       std::copy(std::begin(t.game->exitPoints), std::end(t.game->exitPoints), before);
       ASSERT_EQ(PushReturnPosition(t.game, 2, 3, 4), 1);
       CGBorder border;
       border.action = kCrossExit;
       const std::string printed = t.CrossEastBorder(border);
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "swept away"), 1) << printed;
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(1, 12, 16);
       t.ExpectExitPoints(before);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(1, 12, 16);
       t.ExpectExitPoints(before);
     }},
    {"border LINK: the start script of the map it leads to teleports; the crossing marks no first turn and no arrival triggers where that took it",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(t.AddMapData(2, "STARTSCRIPT: 90\n"));
       ASSERT_NO_FATAL_FAILURE(t.Put("10 Teleport 1 12 16\n"));
       CGBorder border;
       border.action = kCrossLink;
       border.targetMap = 2;
       border.x = 3;
       border.y = 4;
       border.flags = kBorderDoTriggers | kBorderCrFirstTurn;
       const std::string printed = t.CrossEastBorder(border);
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "CMD: "), 1) << printed;
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(1, 12, 16);
       EXPECT_EQ(t.game->mapBits & kMapBitCreaturesAct, 0);
       EXPECT_EQ(t.game->mapEntryReason, kEntryMapChanged);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(1, 12, 16);
     }},
    {"Teleport -EXIT: a FILL script of the map it returns to pushes its own entry and teleports; that entry stays on top of the exit point",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(t.SweepAwayOnBrookholm());
       ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"swept away\"\n20 Teleport 1 12 16 -ENTER\n"));
       ASSERT_EQ(PushReturnPosition(t.game, 2, 6, 5), 1);
       // The FILL script stands at Brookholm's start when it pushes its own.
       CExitPoint after[3];
       std::copy(std::begin(t.game->exitPoints), std::end(t.game->exitPoints), after);
       {
         CGMap* brookholm = nullptr;
         ASSERT_EQ(LoadMap(&brookholm, 1, 2), 1);
         const CExitPoint pushed{2, static_cast<int16_t>(brookholm->startX), static_cast<int16_t>(brookholm->startY)};
         delete brookholm;
         ASSERT_FALSE(pushed.column == 6 && pushed.row == 5);
         ASSERT_EQ(after[2].map, 0);
         after[after[1].map ? 2 : 1] = pushed;
       }
       ASSERT_NO_FATAL_FAILURE(t.PutScript(91, "10 Teleport 0 -1 -1 -EXIT\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, 91, kScriptTypeNone), 1); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "swept away"), 1) << printed;
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(1, 12, 16);
       t.ExpectExitPoints(after);  // the FILL's entry on top of the one -EXIT went to
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(1, 12, 16);
       t.ExpectExitPoints(after);
     }},
    {"automatic turns: a trigger of the party's cell splits the party; the loop stops with the split member's prompt",
     [](ObjectLifetimeTest& t) {
       CGPC* leader = t.game->activeChar;
       ASSERT_NE(leader, nullptr);
       CGPC* second = nullptr;
       ASSERT_NO_FATAL_FAILURE(t.MakePartyOfTwo(&second));
       t.game->mapGameData->triggerList = 77;
       ASSERT_NO_FATAL_FAILURE(t.PutDataFile("triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nT: 5 0 0\nP: " +
                                                                   t.Cell(0, 0) + "\n" +
                                                                   ObjectLifetimeTest::Script(
                                                                       "10 M \"parting\"\n20 Party -SPLIT 4\n") +
                                                                   "END\n"));
       ASSERT_EQ(LoadMapTriggers(t.game), 1);
       t.game->autoTurns = 3;
       t.game->creaturesSkipTurn = 0;
       const std::string printed = t.Run([&] { EXPECT_EQ(EndPlayerTurn(t.game), 1); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "parting"), 1) << printed;
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "CMD: "), 1) << printed;
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       EXPECT_TRUE(IsSplit(t.game));
       EXPECT_EQ(t.game->activeChar, leader);
       EXPECT_EQ(t.MapID(), 1);
       // A loaded map starts with its party whole.
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.MapID(), 1);
       EXPECT_FALSE(IsSplit(t.game));
       ASSERT_NE(t.game->party, nullptr);
       EXPECT_EQ(CountPartyMembers(t.game->party, kCountOnMap), 2);
     }},
    {"battle entry: the battle map's start script teleports; the battle's own start script does not run where that took the party",
     [](ObjectLifetimeTest& t) {
       t.game->zoomAttack = 1;
       t.game->mapGameData->zmStartScript = 91;
       ASSERT_NO_FATAL_FAILURE(t.PutScript(91, "10 M \"battle begins\"\n"));
       ASSERT_NO_FATAL_FAILURE(t.AddMapData(5, "STARTSCRIPT: 92\n"));
       ASSERT_NO_FATAL_FAILURE(t.PutScript(92, kToBrookholm));
       ASSERT_NO_FATAL_FAILURE(t.Put("10 EnterZM\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
       EXPECT_EQ(printed.find("battle begins"), std::string::npos) << printed;
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(2, 3, 4);
       EXPECT_FALSE(OnBattleMap(t.game));
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(2, 3, 4);
       EXPECT_FALSE(OnBattleMap(t.game));
     }},
    {"definitions: a creature's own SCRIPT power retires its definition and teleports twice; it runs on",
     [](ObjectLifetimeTest& t) {
       auto* def = static_cast<CGCreatureDef*>(t.game->creatureDefs->Get(kDemoTownsfolk));
       ASSERT_NE(def, nullptr);
       CGCreature* target = t.Spawn(kDemoTownsfolk, 2, 0, 5);
       ASSERT_NE(target, nullptr);
       delete def->power;
       def->power = new CGCreaturePower;
       CGCreaturePower* power = def->power;
       // -NOREV retires the definition that owns the power at once; each
       // set-up the Teleports cause frees what is retired, but not while a
       // script runs.
       ASSERT_NO_FATAL_FAILURE(t.Put("10 CreateCreatureDef " + std::to_string(kDemoTownsfolk) + " -REPLACE -NOREV -COPY " +
                                     std::to_string(kDemoTownsfolk) +
                                     "\n20 Teleport 2 3 4\n30 Teleport 1 12 16\n40 M \"still here\"\n"));
       power->kind = kPowerKindScript;
       power->reference = LoadNumberedScript(1, kScript);
       ASSERT_NE(power->reference, nullptr);
       const std::string printed = t.Run([&] { EXPECT_EQ(DoPowerNPC(t.game, power, target, nullptr, nullptr), 1); });
       EXPECT_NE(printed.find("still here"), std::string::npos) << printed;
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(1, 12, 16);
       EXPECT_NE(t.game->creatureDefs->Get(kDemoTownsfolk), def);  // the copy stands for good
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(1, 12, 16);
       EXPECT_NE(t.game->creatureDefs->Get(kDemoTownsfolk), nullptr);
     }},
    {"battle left by Teleport: its return entry is used up, the group's survivors wait on the Vale",
     [](ObjectLifetimeTest& t) {
       t.game->zoomAttack = 1;
       const CExitPoint top = t.game->exitPoints[0];
       ASSERT_NO_FATAL_FAILURE(t.Put("10 EnterZM\n20 CreateZMEnemies -CTYPE 4 -DIRPOS W -POS 1 1 2 1\n30 SetZMRetreat -CREATURE 4\n"));
       const std::string entered =
           t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
       ASSERT_TRUE(OnBattleMap(t.game)) << entered;
       const int16_t chaser = t.game->zmCreatureIndex;
       ASSERT_NE(chaser, 0) << entered;
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       const std::string printed = t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(2, 3, 4);
       EXPECT_FALSE(OnBattleMap(t.game));
       EXPECT_EQ(t.game->exitPoints[0].map, top.map);  // nothing left to return to
       EXPECT_EQ(t.game->exitPoints[1].map, 0);
       EXPECT_EQ(t.game->encounterKillsToWin, 0);
       EXPECT_EQ(t.game->zmCreatureIndex, 0);
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       EXPECT_EQ(t.Survivors(chaser), 2);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.MapID(), 1);
       EXPECT_EQ(t.Survivors(chaser), 2);
     }},
    {"power: a CIRCLE of a SCRIPT power teleports at its centre; the spread reaches nothing on Brookholm",
     [](ObjectLifetimeTest& t) {
       CGCreaturePower* whisper = GetEffectPower(t.game, 17);  // the demo's SCRIPT power
       CGCreaturePower* circle = GetEffectPower(t.game, 18);   // its CIRCLE, radius 2
       ASSERT_NE(whisper, nullptr);
       ASSERT_NE(circle, nullptr);
       circle->param1 = 17;
       circle->fx[0] = 0;
       CGCreature* goblin = t.Spawn(kDemoGoblin, 2, 0, 5);
       ASSERT_NE(goblin, nullptr);
       // Brookholm's cell beside the centre's, where the party then stands.
       const int column = goblin->head.x, row = goblin->head.y + 1;
       ASSERT_NO_FATAL_FAILURE(
           t.Put("10 M \"whisper\"\n20 Teleport 2 " + std::to_string(column) + " " + std::to_string(row) + "\n"));
       FreeScript(static_cast<CVPIList*>(whisper->reference));
       whisper->reference = LoadNumberedScript(1, kScript);
       ASSERT_NE(whisper->reference, nullptr);
       const std::string printed = t.Run([&] {
         EXPECT_EQ(DoAreaPowerCircle(t.game, kAreaCreatureSide, circle, goblin, nullptr, nullptr), 1);
       });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "whisper"), 1) << printed;
       t.ExpectPartyAt(2, column, row);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(2, column, row);
     }},
    {"trigger: the cell's script runs Util -TRIGGERLIST; the walk ends, no zone of either list runs",
     [](ObjectLifetimeTest& t) {
       const std::string cell = t.Cell(0, 0);
       const std::string zone = "ZONE: " + cell + " " + cell + "\n";
       t.game->mapGameData->triggerList = 77;
       ASSERT_NO_FATAL_FAILURE(t.PutDataFile(
           "triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 2\nZLIST: 1\nT: 5 0 0\nP: " + cell + "\n" +
                                 ObjectLifetimeTest::Script("10 Util -TRIGGERLIST 78\n") + "T: 6 0 0\n" + zone +
                                 ObjectLifetimeTest::Script("10 M \"old zone\"\n") + "END\n"));
       ASSERT_NO_FATAL_FAILURE(t.PutDataFile("triglist78.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nZLIST: 1\nT: 6 0 0\n" +
                                                                   zone + ObjectLifetimeTest::Script("10 M \"new zone\"\n") +
                                                                   "END\n"));
       ASSERT_EQ(LoadMapTriggers(t.game), 1);
       const std::string printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_EQ(printed.find("zone"), std::string::npos) << printed;
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       ASSERT_NE(t.game->triggers, nullptr);
       EXPECT_EQ(t.game->triggers->GetByID(5), nullptr);  // list 78's own
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NE(t.game->mapGameData, nullptr);
       EXPECT_EQ(t.game->mapGameData->triggerList, 78);
       ASSERT_NE(t.game->triggers, nullptr);
       EXPECT_NE(t.game->triggers->GetByID(6), nullptr);
     }},
};

// The ways a member of a split party leaves its map alone: down or up a
// shaft of the ground (the terrain's own way, no location of the list), through
// the Vale's gate (a location) and over Brookholm's south edge (its border
// back to the Vale).
enum class LoneWay { kShaft, kShaftUp, kGate, kBorder };

// Makes the way ready and puts the active member on its cell; the map the
// way leads to.
uint16_t PrepareLoneWay(ObjectLifetimeTest& t, LoneWay way) {
  switch (way) {
    case LoneWay::kShaft:
    case LoneWay::kShaftUp: {
      const CGLocation* mouth = GetLocationAt(t.game, 36, 16, 0);  // the mine's mouth: its definition leads down
      CGEffect* well = GetEffect(t.game, 2);
      if (!mouth || !mouth->def || !well || !t.game->overheadTiles) return 0;
      // The ground east of the party takes the well's effect.
      const int column = t.game->partyColumn + 1, row = t.game->partyRow;
      auto* ground = const_cast<CTile*>(t.game->overheadTiles->Find(GetMapTile(t.game, column, row)));
      if (!ground) return 0;
      ground->value = 2;
      well->type = kEffectUpDown;
      well->hasScript = 0;
      // Down as the mine's mouth leads, up as the mine's stairs up (definition 4).
      well->refID = way == LoneWay::kShaft ? mouth->def->head.id : 4;
      // The mine is first-person, which this game does not show.
      (way == LoneWay::kShaft ? t.game->mapGameData->downMap : t.game->mapGameData->upMap) = 2;
      t.game->partyColumn = column;
      return 2;
    }
    case LoneWay::kGate:
      t.game->partyColumn = 10, t.game->partyRow = 14;  // L: 1, into Brookholm
      return 2;
    case LoneWay::kBorder:
      // In by the gate, whose way back the edge's EXIT takes.
      t.game->partyColumn = 10, t.game->partyRow = 14;
      MoveActiveBodyToPartyCell(t.game);
      t.Run([&] { t.game->Enter(); });
      if (t.MapID() != 2) return 0;
      t.game->partyColumn = 12, t.game->partyRow = 17;  // the gate in the south wall
      return 1;
  }
  return 0;
}

// The active member takes the way; what it printed.
std::string TakeLoneWay(ObjectLifetimeTest& t, LoneWay way) {
  MoveActiveBodyToPartyCell(t.game);
  if (way == LoneWay::kShaft) return t.Run([&] { EXPECT_EQ(t.game->Descend(), 1); });
  if (way == LoneWay::kShaftUp) return t.Run([&] { EXPECT_EQ(t.game->Climb(), 1); });
  if (way == LoneWay::kGate) return t.Run([&] { EXPECT_EQ(t.game->Enter(), 1); });
  return t.Run([&] { EXPECT_EQ(t.game->MoveStep(0, 1, "SOUTH"), 1); });
}

// A party of two split beside the way; the leader takes it alone.
// Then the other follows: by the same way, or, dead, by the way the leader
// marked. The party arrives whole where the way leads, also after a save.
void SplitMemberLeaves(ObjectLifetimeTest& t, LoneWay way, bool followerDies) {
  CGPC* leader = t.game->activeChar;
  ASSERT_NE(leader, nullptr);
  CGPC* second = nullptr;
  ASSERT_NO_FATAL_FAILURE(t.MakePartyOfTwo(&second));
  const uint16_t from = t.MapID() == 1 && way == LoneWay::kBorder ? 2 : 1;
  const uint16_t target = PrepareLoneWay(t, way);
  ASSERT_NE(target, 0);
  ASSERT_EQ(t.MapID(), from);
  const int column = t.game->partyColumn, row = t.game->partyRow;
  // The party splits beside the way (a member on it would take it too when
  // its turn came), and the leader steps onto it.
  t.game->mapGameData->partySplit = kSplitAlways;
  if (way == LoneWay::kShaft || way == LoneWay::kShaftUp) --t.game->partyColumn;
  else --t.game->partyRow;
  MoveActiveBodyToPartyCell(t.game);
  t.Run([&] { ASSERT_EQ(SplitParty(t.game, kSplitHere), kSplitDone); });
  t.game->partyColumn = column, t.game->partyRow = row;
  // "Are you sure you wish to exit?" at the edge, for each who walks over
  // it; the second answer waits past the turn's hand-over, whose pause
  // drops the keys pressed during it.
  if (way == LoneWay::kBorder) t.QueueKeys(followerDies ? "key Y\n" : "key Y\nwait 2000\nkey Y\n");
  std::string printed = TakeLoneWay(t, way);
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  ASSERT_EQ(t.MapID(), from) << printed;
  EXPECT_EQ(leader->body->head.state, kObjectOffMap);
  ASSERT_EQ(t.game->activeChar, second) << printed;
  if (followerDies) {
    second->body->hp = 0;
    ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key SPACE\n"));
    printed = t.Run([&] { EndPlayerTurnPM(t.game); });
    EXPECT_NE(printed.find("The party remaining here is dead!"), std::string::npos) << printed;
  } else {
    t.game->partyColumn = column, t.game->partyRow = row;
    printed = TakeLoneWay(t, way);
  }
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  EXPECT_EQ(t.MapID(), target) << printed;
  EXPECT_FALSE(IsSplit(t.game));
  EXPECT_EQ(leader->body->head.state, 0);
  ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
  EXPECT_EQ(t.MapID(), target);
  EXPECT_FALSE(IsSplit(t.game));
}

// What a command began on an object it finishes on that object's own map,
// though a script, a trigger or a power took the party away first; what it
// would still do to the party stops. Each row checks what the player sees,
// then again after a save and a load.
const Row kOwnMapRows[] = {
    {"kill: the kill script teleports; the goblin leaves the Vale's list and pays once",
     [](ObjectLifetimeTest& t) {
       CGCreature* goblin = t.Spawn(kDemoGoblin, 2, 0, 0);
       ASSERT_NE(goblin, nullptr);
       const int x = goblin->head.x, y = goblin->head.y;
       const_cast<CGCreatureDef*>(goblin->def)->killScript = kScript;
       const int deadBefore = t.DeadOnList() - 1;  // the Vale's own, without the goblin
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       const std::string printed =
           t.Run([&] { EXPECT_EQ(CheckCreatureKilled(t.game, goblin, nullptr), EncounterResult::kGoOn); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "KILLED!"), 1) << printed;
       t.ExpectPartyAt(2, 3, 4);
       const int gold = t.Quantity(kDemoGold), xp = t.pc->experience;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       EXPECT_EQ(GetCreatureAt(t.game, x, y, 0), nullptr);
       EXPECT_EQ(t.DeadOnList(), deadBefore);
       EXPECT_EQ(t.Quantity(kDemoGold), gold);
       EXPECT_EQ(t.pc->experience, xp);
     }},
    {"talk: the conversation's script teleports; back on the Vale the NPC is met",
     [](ObjectLifetimeTest& t) {
       CGCreature* npc = t.Talker();
       ASSERT_NE(npc, nullptr);
       const int x = npc->head.x, y = npc->head.y;
       ASSERT_FALSE(npc->flags2 & kCreatureMet);
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Talk(), 1); });
       ExpectCommandEnded(t.game, printed);
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       const CGCreature* met = GetCreatureAt(t.game, x, y, 0);
       ASSERT_NE(met, nullptr);
       EXPECT_TRUE(met->flags2 & kCreatureMet);
     }},
    {"flight: the fled creature's kill script teleports; it is gone from the Vale",
     [](ObjectLifetimeTest& t) {
       CGCreature* goblin = t.Spawn(kDemoGoblin, 2, 0, 1);
       ASSERT_NE(goblin, nullptr);
       const int x = goblin->head.x, y = goblin->head.y;
       const_cast<CGCreatureDef*>(goblin->def)->killScript = kScript;
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       const std::string printed = t.Run([&] { EXPECT_EQ(CreatureRetreated(t.game, goblin), EncounterResult::kGoOn); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "retreated!"), 1) << printed;
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       EXPECT_EQ(GetCreatureAt(t.game, x, y, 0), nullptr);
     }},
    {"use: a map item's script teleports; its charge is taken on the Vale",
     [](ObjectLifetimeTest& t) {
       CGItem* item = t.Item(1, 0, kItemTypeScript);
       ASSERT_NE(item, nullptr);
       auto* def = const_cast<CGItemDef*>(item->def);
       def->useCharges = 1;
       def->charges = 5;
       item->charges = 3;
       const int x = item->x, y = item->y;
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Use(0), 1); });
       ExpectCommandEnded(t.game, printed);
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       const CGItem* left = GetItemAt(t.game, x, y, 0);
       ASSERT_NE(left, nullptr);
       EXPECT_EQ(left->charges, 2);
     }},
    {"get: a chest's script teleports before its treasure and ends; the chest is gone from the Vale, also after a save",
     [](ObjectLifetimeTest& t) {
       CGItem* chest = t.Item(0, 0, kItemTypeContainer);
       ASSERT_NE(chest, nullptr);
       const int x = chest->x, y = chest->y;
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       t.Run([&] { EXPECT_EQ(t.game->Get(), 1); });
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), 0);
       // Nothing is left there to open.
       ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"creak\"\n"));
       t.game->partyColumn = x, t.game->partyRow = y;
       MoveActiveBodyToPartyCell(t.game);
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Get(), 1); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "creak"), 0) << printed;
       EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), 0);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), 0);
     }},
    {"drop: the turn's trigger on the cell teleports; the dropped torch lies on the Vale, once",
     [](ObjectLifetimeTest& t) {
       t.game->mapGameData->save = 1;
       const int x = t.game->partyColumn, y = t.game->partyRow;
       const int torches = t.Quantity(kDemoTorch);
       ASSERT_GT(torches, 0);
       t.game->mapGameData->triggerList = 77;
       ASSERT_NO_FATAL_FAILURE(t.PutDataFile("triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nT: 5 0 0\nP: " +
                                                                   t.Cell(0, 0) + "\n" +
                                                                   ObjectLifetimeTest::Script(kToBrookholm) + "END\n"));
       ASSERT_EQ(LoadMapTriggers(t.game), 1);
       const int before = t.ItemsAt(x, y, kDemoTorch);
       const CGItem* stack = t.game->GetInvItemObj(kDemoTorch);
       int n = 1;
       while (t.game->GetListedInvItem(0, n) && t.game->GetListedInvItem(0, n) != stack) ++n;
       ASSERT_GT(n, 0);
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys(("text " + std::to_string(n) + "\nkey RETURN\ntext 1\nkey RETURN\n").c_str()));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Drop(), 1); });
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(2, 3, 4);
       EXPECT_EQ(t.Quantity(kDemoTorch), torches - 1);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.Quantity(kDemoTorch), torches - 1);
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), before + 1);
     }},
    {"trigger ONCE: its script teleports; back on its cell it does not fire again, also after a save",
     [](ObjectLifetimeTest& t) {
       t.game->mapGameData->triggerList = 77;
       const int x = t.game->partyColumn, y = t.game->partyRow;
       ASSERT_NO_FATAL_FAILURE(t.PutDataFile(
           "triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nT: 5 0 1\nP: " + t.Cell(0, 0) + "\n" +
                                 ObjectLifetimeTest::Script("10 M \"a voice\"\n20 Teleport 2 3 4\n") + "END\n"));
       ASSERT_EQ(LoadMapTriggers(t.game), 1);
       std::string printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "a voice"), 1) << printed;
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       t.game->partyColumn = x, t.game->partyRow = y;
       MoveActiveBodyToPartyCell(t.game);
       printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_EQ(printed.find("a voice"), std::string::npos) << printed;
       EXPECT_EQ(t.MapID(), 1);
     }},
    {"trigger again: its script teleports; back on its cell it fires again, with its script",
     [](ObjectLifetimeTest& t) {
       t.game->mapGameData->triggerList = 77;
       const int x = t.game->partyColumn, y = t.game->partyRow;
       ASSERT_NO_FATAL_FAILURE(t.PutDataFile(
           "triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nT: 5 0 0\nP: " + t.Cell(0, 0) + "\n" +
                                 ObjectLifetimeTest::Script("10 M \"a voice\"\n20 Teleport 2 3 4\n") + "END\n"));
       ASSERT_EQ(LoadMapTriggers(t.game), 1);
       t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       t.game->partyColumn = x, t.game->partyRow = y;
       MoveActiveBodyToPartyCell(t.game);
       const std::string printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "a voice"), 1) << printed;
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(2, 3, 4);
     }},
    {"power loop: the first member's SCRIPT power teleports; the second member's does not run on Brookholm",
     [](ObjectLifetimeTest& t) {
       CGPC* second = nullptr;
       ASSERT_NO_FATAL_FAILURE(t.MakePartyOfTwo(&second));
       CGCreaturePower* whisper = GetEffectPower(t.game, 17);  // the demo's SCRIPT power
       ASSERT_NE(whisper, nullptr);
       ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"whisper\"\n20 Teleport 2 3 4\n"));
       FreeScript(static_cast<CVPIList*>(whisper->reference));
       whisper->reference = LoadNumberedScript(1, kScript);
       ASSERT_NE(whisper->reference, nullptr);
       const std::string printed = t.Run([&] { EXPECT_EQ(DoPowerParty(t.game, whisper, nullptr), 1); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "whisper"), 1) << printed;
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(2, 3, 4);
     }},
    {"split descent: the leader goes down a shaft of the ground alone, the other follows it down",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitMemberLeaves(t, LoneWay::kShaft, false)); }},
    {"split descent: the leader goes down a shaft of the ground alone, the other dies; the party follows",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitMemberLeaves(t, LoneWay::kShaft, true)); }},
    {"split climb: the leader goes up a shaft of the ground alone, the other follows it up",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitMemberLeaves(t, LoneWay::kShaftUp, false)); }},
    {"split climb: the leader goes up a shaft of the ground alone, the other dies; the party follows",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitMemberLeaves(t, LoneWay::kShaftUp, true)); }},
    {"split location: the leader goes through the Vale's gate alone, the other follows through it",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitMemberLeaves(t, LoneWay::kGate, false)); }},
    {"split location: the leader goes through the Vale's gate alone, the other dies; the party follows",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitMemberLeaves(t, LoneWay::kGate, true)); }},
    {"split border: the leader leaves Brookholm by its south edge alone, the other follows over it",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitMemberLeaves(t, LoneWay::kBorder, false)); }},
    {"split border: the leader leaves Brookholm by its south edge alone, the other dies; the party follows",
     [](ObjectLifetimeTest& t) { ASSERT_NO_FATAL_FAILURE(SplitMemberLeaves(t, LoneWay::kBorder, true)); }},
    {"teleport: Brookholm's start lies off the map; the party stays on the Vale, the save loads",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(t.MoveBrookholmStartOff());
       const int x = t.game->partyColumn, y = t.game->partyRow;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 Teleport 2\n"));
       const std::string printed = t.Run([&] { RunScriptByID(t.game, kScript, kScriptTypeNone); });
       ASSERT_NO_FATAL_FAILURE(t.ExpectChangeRefused(printed, kOffBrookholm, x, y));
     }},
    {"border: a LINK whose cell lies off Brookholm; the party stays at the Vale's edge",
     [](ObjectLifetimeTest& t) {
       CGBorder border;
       border.action = kCrossLink;
       border.targetMap = 2;
       border.x = 12;
       border.y = 99;
       const int x = t.game->partyColumn, y = t.game->partyRow;
       int column = t.game->mapWidth, row = t.game->partyRow;
       const std::string printed = t.Run(
           [&] { EXPECT_EQ(BorderMove(t.game, &column, &row, &border, 1, 0), BorderCrossing::kFailed); });
       ASSERT_NO_FATAL_FAILURE(t.ExpectChangeRefused(printed, kOffBrookholm, x, y));
     }},
    {"location: a gate to a map the data set lacks; the party stays, no exit script runs",
     [](ObjectLifetimeTest& t) {
       ASSERT_NO_FATAL_FAILURE(t.PutScript(91, "10 M \"farewell\"\n"));
       t.game->mapGameData->exitScript = 91;
       CGLocation gate;
       gate.linkMap = 99;
       const int x = t.game->partyColumn, y = t.game->partyRow;
       const std::string printed = t.Run([&] { EXPECT_EQ(UseLocation(t.game, &gate), LocationUse::kFailed); });
       EXPECT_EQ(printed.find("farewell"), std::string::npos) << printed;
       ASSERT_NO_FATAL_FAILURE(t.ExpectChangeRefused(printed, "Map 99 cannot be entered", x, y));
     }},
};

// The rules of who is dead, who is in the party and who is hit, each played
// with a party of one to four (the parameter: row * 4 + size - 1); and the
// triggers whose script leaves their map before it ends.
struct PartyRow {
  const char* what;
  void (*run)(ObjectLifetimeTest& t, int size);
};

// Script 90's lines that kill whoever is active.
constexpr char kKillActive[] = "10 Party -GETACHAR -SETCREATURE\n20 SetCreature 0 -HP 0\n";

// The death of the active member of a party of the size: the game ends
// only with the last member, the death shown once; else the turn goes to a
// living member and play goes on, also after a save.
void ExpectDeathRule(ObjectLifetimeTest& t, int size, const std::string& printed) {
  if (size == 1) {
    EXPECT_EQ(t.game->playing, 0) << printed;
    EXPECT_EQ(ObjectLifetimeTest::Count(printed, "is dead!"), 1) << printed;
    return;
  }
  EXPECT_EQ(t.game->playing, 1) << printed;
  EXPECT_EQ(printed.find("is dead!\n"), printed.rfind("is dead!\n")) << printed;  // at most once
  EXPECT_NE(printed.rfind("CMD: "), std::string::npos) << printed;
  ASSERT_NE(t.game->activeChar, nullptr);
  EXPECT_GT(t.game->activeChar->body->hp, 0) << printed;
  EXPECT_EQ(t.Living(), size - 1);
  ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
  EXPECT_EQ(t.game->playing, 1);
  ASSERT_NE(t.game->activeChar, nullptr);
  EXPECT_GT(t.game->activeChar->body->hp, 0);
  EXPECT_EQ(t.Living(), size - 1);
}

// Whispers (the demo's SCRIPT power) with script 90 as its own.
CGCreaturePower* Whispers(ObjectLifetimeTest& t) {
  CGCreaturePower* whisper = GetEffectPower(t.game, 17);
  if (!whisper) return nullptr;
  FreeScript(static_cast<CVPIList*>(whisper->reference));
  whisper->reference = LoadNumberedScript(1, kScript);
  return whisper->reference ? whisper : nullptr;
}

// Trigger 5 of list 77 on the party's cell, of the flags (ONCE 1) and the
// extra lines (REMOVE), whose script is the lines; loaded.
void PutCellTrigger(ObjectLifetimeTest& t, int once, const std::string& extra, const std::string& lines) {
  t.game->mapGameData->triggerList = 77;
  ASSERT_NO_FATAL_FAILURE(t.PutDataFile("triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nT: 5 0 " +
                                                              std::to_string(once) + "\nP: " + t.Cell(0, 0) + "\n" +
                                                              extra + ObjectLifetimeTest::Script(lines) + "END\n"));
  ASSERT_EQ(LoadMapTriggers(t.game), 1);
}

// Where the Vale is kept while the party is away from it.
enum class ValeKept { kInMemory, kOnDisk, kInSaveOnly };

// The Vale's leaving keeps it as the kind says: in memory (as the demo
// has it), on disk only (no MBUFFER: its save and its group's file
// buffer), or in the running save only (USECBUFFERING 1, as Brookholm).
void KeepValeSo(ObjectLifetimeTest& t, ValeKept kept) {
  if (kept != ValeKept::kInMemory) t.game->mapGameData->mBuffer = 0;
  if (kept == ValeKept::kInSaveOnly) t.game->mapGameData->useCBuffering = 1;
}

// The Vale's own encounter table, its count 5 (the quiet world has none).
void GiveValeEncounters(ObjectLifetimeTest& t) {
  t.game->mapGameData->encTable = 1;
  ASSERT_EQ(CreateRandomEncTable(t.game), 1);
  ASSERT_NE(t.game->encounters, nullptr);
  t.game->encounters->SetEncCount(5);
}

// The trigger's script teleported to Brookholm and ended INCOMPLETE: after
// a save, back on the Vale its cell keeps it and it fires again; the Vale's
// encounter count is as it was (encounters, when given).
void ExpectTriggerUnspent(ObjectLifetimeTest& t, int x, int y, const std::string& printed, int encounters = -1) {
  EXPECT_EQ(ObjectLifetimeTest::Count(printed, "a voice"), 1) << printed;
  t.ExpectPartyAt(2, 3, 4);
  ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
  t.ExpectPartyAt(2, 3, 4);
  ASSERT_NO_FATAL_FAILURE(t.BackToVale());
  if (encounters >= 0) {
    ASSERT_NE(t.game->encounters, nullptr);
    EXPECT_EQ(t.game->encounters->GetEncCount(), encounters);
  }
  t.game->partyColumn = x, t.game->partyRow = y;
  MoveActiveBodyToPartyCell(t.game);
  EXPECT_EQ(t.game->objectMap->GetTrigger(x, y), 5);
  const std::string again = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
  EXPECT_EQ(ObjectLifetimeTest::Count(again, "a voice"), 1) << again;
  t.ExpectPartyAt(2, 3, 4);
}

// Trigger 5 on the party's cell, of the flags (ONCE 1) and the extra lines
// (REMOVE), whose script teleports to Brookholm and ends INCOMPLETE, the
// Vale kept as the kind says (with its encounter table, withEncounters 1):
// fired, it stays unspent.
void PlayTriggerThatStays(ObjectLifetimeTest& t, int size, int once, const std::string& extra, ValeKept kept,
                          int withEncounters = 0) {
  ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
  const int x = t.game->partyColumn, y = t.game->partyRow;
  ASSERT_NO_FATAL_FAILURE(PutCellTrigger(t, once, extra, "10 M \"a voice\"\n20 Teleport 2 3 4\n30 BREAK INC\n"));
  KeepValeSo(t, kept);
  int encounters = -1;  // none to look at
  if (withEncounters) {
    ASSERT_NO_FATAL_FAILURE(GiveValeEncounters(t));
    encounters = t.game->encounters->GetEncCount();
  }
  const std::string printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
  ASSERT_NO_FATAL_FAILURE(ExpectTriggerUnspent(t, x, y, printed, encounters));
}

// The group that guards the torch of PlayUseThatLeaves; no creature of the
// Vale is of it.
constexpr uint8_t kTorchGuards = 42;

// The guard of group kTorchGuards spawned on the Vale, and whether it was
// provoked, with the party's standing there.
CGCreature* SpawnTorchGuard(ObjectLifetimeTest& t) {
  CGCreature* guard = t.Spawn(kDemoTownsfolk, 3, 0, 10);
  if (!guard) return nullptr;
  guard->aiMode = 2;  // STATIC
  guard->groupID = kTorchGuards;
  return guard;
}
void ExpectGuardOnVale(ObjectLifetimeTest& t, int provoked, int reputation) {
  const CGCreature* guard = nullptr;
  for (int position = 0; t.game->creatures && position < t.game->creatures->GetSize(); ++position) {
    const auto* creature = static_cast<const CGCreature*>(t.game->creatures->GetAt(position));
    if (creature && creature->groupID == kTorchGuards) guard = creature;
  }
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(IsCreaturePeaceful(guard), provoked ? 0 : 1);
  EXPECT_EQ(t.game->mapGameData->pcRep, reputation - provoked);
}

// The Vale as the use left it: the torch with its charge taken and its
// guard provoked (and the party's standing there one lower) only when the
// use went on (spent 1).
void ExpectTorchOnVale(ObjectLifetimeTest& t, int x, int y, int spent, int reputation) {
  const CGItem* torch = GetItemAt(t.game, x, y, 0);
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(torch->charges, 3 - spent);
  ASSERT_NO_FATAL_FAILURE(ExpectGuardOnVale(t, spent, reputation));
}

// A torch of the Vale guarded by group 42, whose use script teleports the
// party to Brookholm and then ends as the ending says: the command ends on
// Brookholm, and what the use does to the torch and its guard is decided
// by that end and written on the Vale, which the memory buffer holds.
// Looked at back on the Vale, then after a save and a load (saveFirst: the
// save and load come first, on Brookholm, so the Vale comes from the save).
// The Vale may be kept in memory, or on disk only, where its leaving writes
// it and the use's end changes it there.
// The torch is a script item, or a container (ICONTAINER) with its own script.
// A container that opens (opens 1) shows its menu, which the player leaves.
void PlayUseThatLeaves(ObjectLifetimeTest& t, int size, const std::string& ending, int spent, int saveFirst,
                       ValeKept kept = ValeKept::kInMemory, uint16_t kind = kItemTypeScript, int opens = 0) {
  ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
  KeepValeSo(t, kept);
  CGItem* item = t.Item(1, 0, kind);
  ASSERT_NE(item, nullptr);
  auto* def = const_cast<CGItemDef*>(item->def);
  def->useCharges = 1;
  def->charges = 5;
  item->charges = 3;
  item->defender = kTorchGuards;
  CGCreature* guard = SpawnTorchGuard(t);
  ASSERT_NE(guard, nullptr);
  ASSERT_EQ(IsCreaturePeaceful(guard), 1);
  const int x = item->x, y = item->y, reputation = t.game->mapGameData->pcRep;
  // A creature of a TEMPDEF definition waits off the Vale for its script:
  // the use's end, written where the Vale is kept, leaves it as it was.
  CGCreature* waiting = t.Spawn(kDemoTownsfolk, 4, 0, 0);
  ASSERT_NE(waiting, nullptr);
  waiting->flags2 |= kCreatureTempDef;
  waiting->hp = 0;
  waiting->head.state = kObjectOffMap;
  const int waitingID = waiting->head.id;
  ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"a spark\"\n20 Teleport 2 3 4\n" + ending));
  ASSERT_NO_FATAL_FAILURE(t.QueueKeys(opens ? "key RIGHT\nkey ESCAPE\n" : "key RIGHT\n"));
  const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Use(0), 1); });
  EXPECT_EQ(ObjectLifetimeTest::Count(printed, "a spark"), 1) << printed;
  if (kind == kItemTypeIContainer) { EXPECT_EQ(ObjectLifetimeTest::Count(printed, "Option? ") > 0, opens == 1) << printed; }
  EXPECT_EQ(t.game->playing, 1);
  EXPECT_NE(printed.rfind("CMD: "), std::string::npos) << printed;
  t.ExpectPartyAt(2, 3, 4);
  EXPECT_EQ(t.Members(), size);
  // The Vale's lists in the group's buffer directory, which an entry reads
  // once the Vale's memory slot is given up, hold the same torch.
  CVPList* filed = nullptr;
  const SavedListLoad buffered = LoadObjectListBufferMap(&filed, 'I', t.game->groupBuffer, 1);
  const std::unique_ptr<CVPList, void (*)(CVPList*)> keep(filed, FreeItemList);
  if (kept == ValeKept::kInSaveOnly) {
    EXPECT_EQ(buffered, SavedListLoad::kAbsent);
  } else {
    ASSERT_EQ(buffered, SavedListLoad::kLoaded);
    const CGItem* filedTorch = nullptr;
    for (int position = 0; position < filed->GetSize(); ++position) {
      const auto* listed = static_cast<const CGItem*>(filed->GetAt(position));
      if (listed && listed->x == x && listed->y == y && listed->defID == kDemoTorch) filedTorch = listed;
    }
    ASSERT_NE(filedTorch, nullptr);
    EXPECT_EQ(filedTorch->charges, 3 - spent);
  }
  if (saveFirst) {
    ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
    t.ExpectPartyAt(2, 3, 4);
  }
  ASSERT_NO_FATAL_FAILURE(t.BackToVale());
  ASSERT_NO_FATAL_FAILURE(ExpectTorchOnVale(t, x, y, spent, reputation));
  const CGCreature* stillWaiting = t.Creature(waitingID);
  ASSERT_NE(stillWaiting, nullptr);
  EXPECT_EQ(stillWaiting->hp, 0);
  EXPECT_NE(stillWaiting->flags2 & kCreatureTempDef, 0);
  if (saveFirst) return;
  ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
  ASSERT_NO_FATAL_FAILURE(ExpectTorchOnVale(t, x, y, spent, reputation));
}

constexpr uint16_t kDemoDagger = 5;

// A chest of the Vale guarded by group 42 (on a dagger when stacked), whose
// own script teleports the party to Brookholm and then ends as the ending
// says, the Vale kept as the kind says. A script that goes on (opened 1)
// gives the chest's 40 gold on Brookholm, provokes its guard and takes the
// chest from the Vale, once: back there it is gone (the dagger stays, with
// no stale stack order named), also after a save and a load.
void PlayChestThatLeaves(ObjectLifetimeTest& t, int size, const std::string& ending, ValeKept kept, int stacked,
                         int opened = 1) {
  ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
  KeepValeSo(t, kept);
  const int x = t.game->partyColumn, y = t.game->partyRow;
  if (stacked) { ASSERT_NE(CreateApplyItem(t.game, kDemoDagger, x, y), nullptr); }
  CGItem* chest = t.Item(0, 0, kItemTypeContainer);
  ASSERT_NE(chest, nullptr);
  const_cast<CGItemDef*>(chest->def)->treasure = 5;  // the demo's iron-bound chest: 40 gold
  chest->defender = kTorchGuards;
  ASSERT_NE(SpawnTorchGuard(t), nullptr);
  const int reputation = t.game->mapGameData->pcRep;
  ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"a spark\"\n20 Teleport 2 3 4\n" + ending));
  if (stacked) { ASSERT_NO_FATAL_FAILURE(t.QueueKeys("text 1\nkey RETURN\n")); }  // the chest, on top
  const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Get(), 1); });
  EXPECT_EQ(ObjectLifetimeTest::Count(printed, "a spark"), 1) << printed;
  EXPECT_EQ(ObjectLifetimeTest::Count(printed, "Gold: 40"), opened) << printed;
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  EXPECT_NE(printed.rfind("CMD: "), std::string::npos) << printed;
  t.ExpectPartyAt(2, 3, 4);
  EXPECT_EQ(t.Members(), size);
  ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
  ASSERT_NO_FATAL_FAILURE(t.Put("10 Teleport 1 10 16\n"));
  const std::string back = t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
  ASSERT_EQ(t.MapID(), 1);
  EXPECT_EQ(back.find("WARNING"), std::string::npos) << back;
  EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), opened ? 0 : 1);
  EXPECT_EQ(t.ItemsAt(x, y, kDemoDagger), stacked);
  ASSERT_NO_FATAL_FAILURE(ExpectGuardOnVale(t, opened, reputation));
  ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
  EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), opened ? 0 : 1);
  EXPECT_EQ(t.ItemsAt(x, y, kDemoDagger), stacked);
  ASSERT_NO_FATAL_FAILURE(ExpectGuardOnVale(t, opened, reputation));
}

// An NPC of the Vale beside the party whose conversation teleports the party
// to Brookholm and then ends as the ending says, the Vale kept as the kind
// says. A talk that went on marks the NPC met on the Vale; one whose script
// failed marks nothing: seen back on the Vale, after a save and a load.
void PlayTalkThatLeaves(ObjectLifetimeTest& t, int size, const std::string& ending, ValeKept kept, int met) {
  ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
  KeepValeSo(t, kept);
  CGCreature* speaker = t.Talker();
  ASSERT_NE(speaker, nullptr);
  ASSERT_NE(speaker->npc, nullptr);
  speaker->npc->npcFlags &= static_cast<uint8_t>(~kNPCNoSetMet);
  speaker->flags2 &= static_cast<uint8_t>(~kCreatureMet);
  const int id = speaker->head.id;
  ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"well met\"\n20 Teleport 2 3 4\n" + ending));
  ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
  const std::string printed = t.Run([&] { (void)t.game->Talk(); });
  EXPECT_EQ(ObjectLifetimeTest::Count(printed, "well met"), 1) << printed;
  t.ExpectPartyAt(2, 3, 4);
  EXPECT_EQ(t.Members(), size);
  auto metOnVale = [&t, id]() {
    const CGCreature* back = t.Creature(id);
    return back && back->defID == kDemoTownsfolk && (back->flags2 & kCreatureMet) ? 1 : 0;
  };
  ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
  ASSERT_NO_FATAL_FAILURE(t.BackToVale());
  ASSERT_NE(t.Creature(id), nullptr);
  EXPECT_EQ(metOnVale(), met);
  ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
  EXPECT_EQ(metOnVale(), met);
}

// Script 90: a loop over the members that kills each in turn (the line
// each, if given, after every death), then the ending.
std::string KillEveryMember(const std::string& each, const std::string& ending) {
  return "10 PartyIterator -INIT\n20 PartyIterator -ETAG 90 -PNAME\n30 Damage DEATH -DEATHCONT\n" + each +
         "50 GOTO 20\n90 " + ending + "\n";
}

// The whole party of the size fell: the game is over and each member was
// named once, as the party's turn end names them.
void ExpectEveryDeathNamed(ObjectLifetimeTest& t, int size, const std::string& printed) {
  EXPECT_EQ(t.game->playing, 0) << printed;
  EXPECT_EQ(ObjectLifetimeTest::Count(printed, "is dead!"), size) << printed;
  static const char* const kNames[] = {"Aldric", "Tamsin", "Bram", "Ysolde"};
  for (int slot = 1; slot <= size; ++slot)
    EXPECT_EQ(ObjectLifetimeTest::Count(printed, std::string(kNames[slot - 1]) + " is dead!"), 1) << printed;
}

// The party aboard a boat of the demo: the active member sits in it.
CGVehicle* BoardBoat(ObjectLifetimeTest& t) {
  auto* def = static_cast<CGVehicleDef*>(t.game->vehicleDefs->Get(1));
  if (!def) return nullptr;
  auto* boat = new CGVehicle;
  boat->SetDef(1, def);
  if (!BoardVehicle(t.game, boat)) {
    delete boat;
    return nullptr;
  }
  return boat;
}

// The active member fell aboard the boat: a party that lives on rides on in
// it with its new active member, the fallen keeps none, also after a save
// and a load; a party of one ends there.
void ExpectRidingOn(ObjectLifetimeTest& t, int fallenSlot, const std::string& printed) {
  ASSERT_NE(t.game->activeChar, nullptr);
  EXPECT_NE(GetPartyPosition(t.game->party, t.game->activeChar), fallenSlot);
  ASSERT_NE(t.game->activeChar->vehicle, nullptr) << printed;
  EXPECT_EQ(t.game->activeChar->vehicle->defID, 1);
  for (int slot = 1; slot <= t.game->party->GetSize(); ++slot) {
    const CGPC* member = GetPartyMemberByPos(t.game->party, slot);
    if (member && member != t.game->activeChar) { EXPECT_EQ(member->vehicle, nullptr) << slot; }
  }
}
void ExpectBoatHandedOver(ObjectLifetimeTest& t, int size, const CGPC* fallen, const std::string& printed) {
  const int fallenSlot = GetPartyPosition(t.game->party, fallen);
  if (size > 1) { ASSERT_NO_FATAL_FAILURE(ExpectRidingOn(t, fallenSlot, printed)); }
  ASSERT_NO_FATAL_FAILURE(ExpectDeathRule(t, size, printed));  // with a save and a load
  if (size > 1) { ASSERT_NO_FATAL_FAILURE(ExpectRidingOn(t, fallenSlot, printed)); }
}

// The unguarded script item beside the party used, its script the lines:
// what the use printed.
void UseScriptItem(ObjectLifetimeTest& t, const std::string& lines, std::string* printed) {
  CGItem* item = t.Item(1, 0, kItemTypeScript);
  ASSERT_NE(item, nullptr);
  item->defender = 0;
  ASSERT_NO_FATAL_FAILURE(t.Put(lines));
  ASSERT_NO_FATAL_FAILURE(t.QueueKeys("key RIGHT\n"));
  *printed = t.Run([&] { EXPECT_EQ(t.game->Use(0), 1); });
}

// The item's script kills every member in a loop, then ends with the line
// given: each death is named once.
void PlayUseThatKillsEveryMember(ObjectLifetimeTest& t, int size, const std::string& ending) {
  ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
  std::string printed;
  ASSERT_NO_FATAL_FAILURE(UseScriptItem(t, KillEveryMember("", ending), &printed));
  ASSERT_NO_FATAL_FAILURE(ExpectEveryDeathNamed(t, size, printed));
}

// The active member rides a boat of the demo with no hit points left and no
// craft to escape in: at the turn's end the boat is destroyed, once.
void EndTurnInAWreck(ObjectLifetimeTest& t, std::string* printed) {
  auto* def = static_cast<CGVehicleDef*>(t.game->vehicleDefs->Get(1));
  ASSERT_NE(def, nullptr);
  def->hpMax = 10;
  auto* boat = new CGVehicle;
  boat->SetDef(1, def);
  boat->hp = 0;
  t.game->activeChar->vehicle = boat;
  *printed = t.Run([&] { EndPlayerTurn(t.game); });
  EXPECT_EQ(ObjectLifetimeTest::Count(*printed, "has been destroyed!"), 1) << *printed;
}

const PartyRow kPartyRows[] = {
    {"use: the item's script kills every member in a loop and ends ABORT; each death is named once",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatKillsEveryMember(t, size, "BREAK ABORT"));
     }},
    {"use: the item's script kills every member in a loop and ends ERROR; each death is named once",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatKillsEveryMember(t, size, "BREAK ERROR"));
     }},
    {"script: a loop kills every member, TurnResults -DEATH after each; each death is named once",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       ASSERT_NO_FATAL_FAILURE(t.Put(KillEveryMember("40 TurnResults -DEATH\n", "M \"loop done\"")));
       const std::string printed = t.Run([&] {
         RunScriptByID(t.game, kScript, kScriptTypeNone);
         if (t.game->playing) EndPlayerTurn(t.game);
       });
       ASSERT_NO_FATAL_FAILURE(ExpectEveryDeathNamed(t, size, printed));
     }},
    {"vehicle: the active member falls aboard at the turn's end; the next rides on in the boat",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       ASSERT_NE(BoardBoat(t), nullptr);
       CGPC* fallen = t.game->activeChar;
       fallen->body->hp = 0;
       const std::string printed = t.Run([&] { EndPlayerTurn(t.game); });
       ASSERT_NO_FATAL_FAILURE(ExpectBoatHandedOver(t, size, fallen, printed));
     }},
    {"vehicle: a use's script kills the active member aboard and ends ABORT; the next rides on in the boat",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       ASSERT_NE(BoardBoat(t), nullptr);
       CGPC* fallen = t.game->activeChar;
       std::string printed;
       ASSERT_NO_FATAL_FAILURE(UseScriptItem(t, std::string(kKillActive) + "30 BREAK ABORT\n", &printed));
       ASSERT_NO_FATAL_FAILURE(ExpectBoatHandedOver(t, size, fallen, printed));
     }},
    {"use: the item's script kills the active member and ends ABORT",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       std::string printed;
       ASSERT_NO_FATAL_FAILURE(UseScriptItem(t, std::string(kKillActive) + "30 BREAK ABORT\n", &printed));
       ASSERT_NO_FATAL_FAILURE(ExpectDeathRule(t, size, printed));
     }},
    {"vehicle: the rider's boat is destroyed with no craft to escape in; the game ends only with the party",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       CGPC* rider = t.game->activeChar;
       std::string printed;
       ASSERT_NO_FATAL_FAILURE(EndTurnInAWreck(t, &printed));
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "Aldric is dead!"), 1) << printed;
       // The wreck went with its rider: nobody takes it over.
       if (size > 1) {
         EXPECT_EQ(rider->vehicle, nullptr);
       }
       ASSERT_NO_FATAL_FAILURE(ExpectDeathRule(t, size, printed));
     }},
    {"vehicle: the party's boat is destroyed on the lake with no craft to escape in; nobody is left in the water",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       t.game->partyColumn = 27, t.game->partyRow = 5;  // the Vale's lake
       MoveActiveBodyToPartyCell(t.game);
       ASSERT_EQ(IsCellTerrainBlocked(t.game, 27, 5, t.Body()->def->moveClass, nullptr), 1);
       std::string printed;
       ASSERT_NO_FATAL_FAILURE(EndTurnInAWreck(t, &printed));
       ASSERT_NO_FATAL_FAILURE(ExpectEveryDeathNamed(t, size, printed));
     }},
    {"spell: the spell's script kills the caster in the zoom-attack mode",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       CGPC* caster = t.game->activeChar;
       caster->classDef = static_cast<CGClassDef*>(t.game->classes->GetByID(2));  // the demo's mage
       ASSERT_NE(caster->classDef, nullptr);
       delete caster->knownSpells;
       caster->knownSpells = new CWList;
       caster->knownSpells->Add(2);
       caster->spellPoints = caster->maxSpellPoints = 10;
       t.game->spells->Get(2)->refID = 90;
       ASSERT_NO_FATAL_FAILURE(t.PutDataFile("script-spell-90.dat", ObjectLifetimeTest::Script(kKillActive)));
       t.game->zoomAttack = 1;
       ASSERT_NO_FATAL_FAILURE(t.QueueKeys("text 1\nkey RETURN\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Cast(), 1); });
       t.game->zoomAttack = 0;
       ASSERT_NO_FATAL_FAILURE(ExpectDeathRule(t, size, printed));
     }},
    {"script: TurnResults -DEATH after the active member is killed",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       ASSERT_NO_FATAL_FAILURE(t.Put(std::string(kKillActive) + "30 TurnResults -DEATH\n40 M \"goes on\"\n"));
       const std::string printed = t.Run([&] {
         RunScriptByID(t.game, kScript, kScriptTypeNone);
         if (t.game->playing) EndPlayerTurn(t.game);
       });
       ASSERT_NO_FATAL_FAILURE(ExpectDeathRule(t, size, printed));
     }},
    {"trigger: in the world turn, the cell's script kills the last living member; the death is named once",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       // The others fell before: the active member is the last one living.
       for (int slot = 2; slot <= size; ++slot) {
         CGCreature* fallen = GetPartyMemberByPos(t.game->party, slot)->body;
         fallen->hp = 0;
         fallen->head.state = kObjectOffMap;
       }
       ASSERT_NO_FATAL_FAILURE(PutCellTrigger(t, 0, "", std::string(kKillActive) + "30 TurnResults -DEATH\n"
                                                                                   "40 M \"after\"\n"));
       const std::string printed = t.Run([&] { EndPlayerTurn(t.game); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "after"), 1) << printed;
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "is dead!"), 1) << printed;
       EXPECT_EQ(t.game->playing, 0);
     }},
    {"trigger: the cell's script kills the active member, the turn ends",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       ASSERT_NO_FATAL_FAILURE(PutCellTrigger(t, 0, "", std::string(kKillActive) + "30 TurnResults -DEATH\n"));
       const std::string printed = t.Run([&] {
         (void)CheckPosAndAreaTriggers(t.game, t.Body());
         if (t.game->playing) EndPlayerTurn(t.game);
       });
       ASSERT_NO_FATAL_FAILURE(ExpectDeathRule(t, size, printed));
     }},
    {"power: a SCRIPT power kills each member it reaches; the game ends with the last, each death named once",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       ASSERT_NO_FATAL_FAILURE(t.Put("5 M \"whisper\"\n" + std::string(kKillActive) + "30 TurnResults -DEATH\n"));
       CGCreaturePower* whisper = Whispers(t);
       ASSERT_NE(whisper, nullptr);
       const std::string printed = t.Run([&] { DoPowerParty(t.game, whisper, nullptr); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "whisper"), size) << printed;
       ASSERT_NO_FATAL_FAILURE(ExpectEveryDeathNamed(t, size, printed));
     }},
    {"turn: the whole party falls in one world turn; each death is shown once",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       for (int slot = 1; slot <= size; ++slot) GetPartyMemberByPos(t.game->party, slot)->body->hp = 0;
       const std::string printed = t.Run([&] { EndPlayerTurn(t.game); });
       EXPECT_EQ(t.game->playing, 0);
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "is dead!"), size) << printed;
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "Aldric is dead!"), 1) << printed;
     }},
    {"turn: a blow left the active member at -2 HP; the dead body holds 0, which the state check allows",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       CGCreature* body = t.Body();
       body->hp = -2;
       const std::string printed = t.Run([&] { EndPlayerTurn(t.game); });
       EXPECT_EQ(body->hp, 0);
       EXPECT_EQ(t.game->playing, size > 1 ? 1 : 0) << printed;
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "Aldric is dead!"), 1) << printed;
       const std::vector<std::string> failures = CheckGameState(t.game);
       EXPECT_TRUE(failures.empty()) << failures.front();
     }},
    {"power loop: a member's SCRIPT power makes Wren join; the power ends for the others",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"whisper\"\n20 Party -ADDPC pcwren.dat 901\n"));
       CGCreaturePower* whisper = Whispers(t);
       ASSERT_NE(whisper, nullptr);
       const std::string printed = t.Run([&] { DoPowerParty(t.game, whisper, nullptr); });
       const int joins = size < 4;  // a full party takes no one
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "whisper"), joins ? 1 : size) << printed;
       EXPECT_EQ(t.Members(), size + joins) << printed;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.Members(), size + joins);
     }},
    {"power loop: a member leaves the party inside the power; it ends for the others",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       // The last slot empties under a watch the loop began, as a leave does.
       const CPartyLoopWatch watch(t.game);
       EXPECT_EQ(watch.Holds(), 1);
       CGPC* last = GetPartyMemberByPos(t.game->party, size);
       ASSERT_NE(last, nullptr);
       if (size > 1) {
         ASSERT_EQ(t.game->party->Set(size, nullptr), 1);
         EXPECT_EQ(watch.Holds(), 0);
         ASSERT_EQ(t.game->party->Set(size, last), 1);
       }
       EXPECT_EQ(watch.Holds(), 1);
     }},
    {"PartyIterator: each pass makes Wren join; the loop visits the new members too, until the party is full",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       CGPC* leader = t.game->activeChar;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 PartyIterator -INIT\n20 PartyIterator -ETAG 50\n30 M \"visit\"\n"
                                     "40 Party -ADDPC pcwren.dat 901\n45 GOTO 20\n50 M \"done\"\n"));
       const std::string printed = t.Run([&] { RunScriptByID(t.game, kScript, kScriptTypeNone); });
       // Each member is visited once: the party's own, then each who joined
       // (a full party of four takes no one).
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "visit"), 4) << printed;
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "done"), 1) << printed;
       EXPECT_EQ(t.game->activeChar, leader);
       EXPECT_EQ(t.Members(), 4) << printed;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.Members(), 4);
     }},
    {"area from the ground: Fire Burst under the party burns each member once",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       const std::string printed = t.Run([&] { EXPECT_EQ(DoTerrainEffect(t.game, 18, nullptr, t.Body()), 1); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "Flames") - ObjectLifetimeTest::Count(printed, "Flames partially"), size)
           << printed;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.Members(), size);
     }},
    {"area from a creature: a goblin's Fire Burst on the party burns each member once",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       CGCreature* goblin = t.Spawn(kDemoGoblin, 3, 0, 0);
       ASSERT_NE(goblin, nullptr);
       CGCreaturePower* burst = GetEffectPower(t.game, 18);
       ASSERT_NE(burst, nullptr);
       const std::string printed = t.Run([&] { (void)DoPower(t.game, burst, goblin, t.Body(), nullptr); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "Flames") - ObjectLifetimeTest::Count(printed, "Flames partially"), size)
           << printed;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.Members(), size);
     }},
    {"trigger ONCE: its script teleports, then ends INCOMPLETE; it fires again on its cell",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTriggerThatStays(t, size, 1, "", ValeKept::kInMemory));
     }},
    {"trigger REMOVE: its script teleports, then ends INCOMPLETE; its cell keeps it",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTriggerThatStays(t, size, 0, "REMOVE\n", ValeKept::kInMemory));
     }},
    {"trigger ONCE: the Vale kept on disk only; its script teleports, then ends INCOMPLETE; it fires again on its cell",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTriggerThatStays(t, size, 1, "", ValeKept::kOnDisk));
     }},
    {"trigger REMOVE: the Vale kept on disk only; its script teleports, then ends INCOMPLETE; its cell and its encounter stay",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTriggerThatStays(t, size, 0, "REMOVE\n", ValeKept::kOnDisk, 1));
     }},
    {"trigger REMOVE: the Vale kept in the save only; its script teleports, then ends INCOMPLETE; its cell and its encounter stay",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTriggerThatStays(t, size, 0, "REMOVE\n", ValeKept::kInSaveOnly, 1));
     }},
    {"trigger ONCE REMOVE: the Vale kept on disk only; its script teleports and ends; back on its cell nothing fires",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       const int x = t.game->partyColumn, y = t.game->partyRow;
       ASSERT_NO_FATAL_FAILURE(PutCellTrigger(t, 1, "REMOVE\n", "10 M \"a voice\"\n20 Teleport 2 3 4\n"));
       t.game->mapGameData->mBuffer = 0;
       std::string printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "a voice"), 1) << printed;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       t.game->partyColumn = x, t.game->partyRow = y;
       MoveActiveBodyToPartyCell(t.game);
       EXPECT_EQ(t.game->objectMap->GetTrigger(x, y), 0);
       printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_EQ(printed.find("a voice"), std::string::npos) << printed;
     }},
    {"trigger ONCE REMOVE: its script teleports and ends; back on its cell nothing fires",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       const int x = t.game->partyColumn, y = t.game->partyRow;
       ASSERT_NO_FATAL_FAILURE(PutCellTrigger(t, 1, "REMOVE\n", "10 M \"a voice\"\n20 Teleport 2 3 4\n"));
       std::string printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "a voice"), 1) << printed;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       t.game->partyColumn = x, t.game->partyRow = y;
       MoveActiveBodyToPartyCell(t.game);
       EXPECT_EQ(t.game->objectMap->GetTrigger(x, y), 0);
       printed = t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
       EXPECT_EQ(printed.find("a voice"), std::string::npos) << printed;
     }},
    {"get: a chest's script teleports and ends; the treasure is the party's, the chest leaves the Vale",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       CGItem* chest = t.Item(0, 0, kItemTypeContainer);
       ASSERT_NE(chest, nullptr);
       const_cast<CGItemDef*>(chest->def)->treasure = 5;  // the demo's iron-bound chest: 40 gold
       const int x = chest->x, y = chest->y;
       ASSERT_NO_FATAL_FAILURE(t.Put("10 M \"a spark\"\n20 Teleport 2 3 4\n"));
       const std::string printed = t.Run([&] { EXPECT_EQ(t.game->Get(), 1); });
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "a spark"), 1) << printed;
       EXPECT_EQ(ObjectLifetimeTest::Count(printed, "Gold: 40"), 1) << printed;
       EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
       t.ExpectPartyAt(2, 3, 4);
       EXPECT_EQ(t.Members(), size);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       ASSERT_NO_FATAL_FAILURE(t.BackToVale());
       EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), 0);
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       EXPECT_EQ(t.ItemsAt(x, y, kDemoTorch), 0);
     }},
    {"use ERROR: the torch's script teleports, then ends ERROR; no charge is taken, its guard is not provoked",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "30 BREAK ERROR\n", 0, 1));
     }},
    {"use ABORT: the torch's script teleports, then ends ABORT; no charge is taken, its guard is not provoked",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "30 BREAK ABORT\n", 0, 0));
     }},
    {"use: the torch's script teleports and ends; its charge is taken and its guard provoked on the Vale",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "", 1, 1));
     }},
    {"use: the torch's script teleports and ends; back on the Vale from its buffer, the charge taken and the guard provoked",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "", 1, 0));
     }},
    {"use: the Vale kept on disk only; the torch's script teleports and ends; its charge is taken and its guard provoked there",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "", 1, 0, ValeKept::kOnDisk));
     }},
    {"use: the Vale kept in the save only; the torch's script teleports and ends; its charge is taken and its guard provoked there",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "", 1, 1, ValeKept::kInSaveOnly));
     }},
    {"use ERROR: the Vale kept on disk only; the torch's script teleports, then ends ERROR; no charge, no guard provoked",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "30 BREAK ERROR\n", 0, 1, ValeKept::kOnDisk));
     }},
    {"use ABORT: the Vale kept in the save only; the torch's script teleports, then ends ABORT; no charge, no guard provoked",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "30 BREAK ABORT\n", 0, 0, ValeKept::kInSaveOnly));
     }},
    {"use ERROR: the Vale kept in the save only; the torch's script teleports, then ends ERROR; no charge, no guard provoked",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "30 BREAK ERROR\n", 0, 1, ValeKept::kInSaveOnly));
     }},
    {"use ERROR: a container's script teleports, then ends ERROR; no charge is taken, its guard is not provoked",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(
           PlayUseThatLeaves(t, size, "30 BREAK ERROR\n", 0, 0, ValeKept::kInMemory, kItemTypeIContainer));
     }},
    {"use: a container's script teleports and ends; the Vale held in memory, the container opens, its charge is taken and its guard provoked there",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "", 1, 0, ValeKept::kInMemory, kItemTypeIContainer, 1));
     }},
    {"use ABORT: the Vale kept in the save only; a container's script teleports, then ends ABORT; no charge, no guard provoked",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(
           PlayUseThatLeaves(t, size, "30 BREAK ABORT\n", 0, 1, ValeKept::kInSaveOnly, kItemTypeIContainer));
     }},
    {"use: the Vale kept on disk only; a container's script teleports and ends; its charge is taken and its guard provoked there",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayUseThatLeaves(t, size, "", 1, 0, ValeKept::kOnDisk, kItemTypeIContainer));
     }},
    {"get: the Vale kept on disk only; a chest's script teleports and ends; the treasure is the party's, the chest leaves the Vale",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayChestThatLeaves(t, size, "", ValeKept::kOnDisk, 0));
     }},
    {"get: the Vale kept in the save only; a stacked chest's script teleports and ends INCOMPLETE; the treasure is the party's",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayChestThatLeaves(t, size, "30 BREAK INC\n", ValeKept::kInSaveOnly, 1));
     }},
    {"get: the Vale kept in the save only; a chest's script teleports, then ends ABORT; no treasure, the chest stays",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayChestThatLeaves(t, size, "30 BREAK ABORT\n", ValeKept::kInSaveOnly, 0, 0));
     }},
    {"talk: the NPC's script teleports and ends; it is met on the Vale, which the memory buffer holds",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTalkThatLeaves(t, size, "", ValeKept::kInMemory, 1));
     }},
    {"talk: the Vale kept on disk only; the NPC's script teleports and ends; it is met there",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTalkThatLeaves(t, size, "", ValeKept::kOnDisk, 1));
     }},
    {"talk: the Vale kept in the save only; the NPC's script teleports and ends; it is met there",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTalkThatLeaves(t, size, "", ValeKept::kInSaveOnly, 1));
     }},
    {"talk: the NPC's script teleports, then fails; it is not met on the Vale",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTalkThatLeaves(t, size, "30 SetTargetCircleIterator 0\n", ValeKept::kInMemory, 0));
     }},
    {"talk: the Vale kept in the save only; the NPC's script teleports, then fails; it is not met there",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(PlayTalkThatLeaves(t, size, "30 SetTargetCircleIterator 0\n", ValeKept::kInSaveOnly, 0));
     }},
    {"console: a Teleport outside any turn leaves no arrival's hold to the next command",
     [](ObjectLifetimeTest& t, int size) {
       ASSERT_NO_FATAL_FAILURE(t.MakeParty(size));
       ASSERT_NO_FATAL_FAILURE(t.Put(kToBrookholm));
       const CMapContext before;
       t.Run([&] { RunScriptByID(t.game, kScript, kScriptTypeNone); });
       t.ExpectPartyAt(2, 3, 4);
       EXPECT_EQ(t.game->creaturesSkipTurn, 1);
       EndKeyCommand(t.game, before);
       EXPECT_EQ(t.game->creaturesSkipTurn, 0);
       // A load is a command that enters a map too; the hold of a loaded
       // game's first turn is its own.
       const CMapContext beforeLoad;
       ASSERT_NO_FATAL_FAILURE(t.SaveAndLoad());
       t.ExpectPartyAt(2, 3, 4);
       ASSERT_EQ(t.game->mapEntryReason, kEntryLoaded);
       SetCreaturesSkipTurn(t.game, 1);
       EndKeyCommand(t.game, beforeLoad);
       EXPECT_EQ(t.game->creaturesSkipTurn, 1);
     }},
};

// The commands that hold an object, a list or a table across script 90:
// each makes what it holds on the map the party stands on and starts the
// command, which runs the script; it gives what was printed. The first
// kMapObjectHolders hold a map object beside the party (or under it).
struct Holder {
  const char* what;
  std::string (*start)(ObjectLifetimeTest& t);
};

constexpr size_t kMapObjectHolders = 5;

const Holder kHolders[] = {
    {"talk: the NPC's conversation",
     [](ObjectLifetimeTest& t) {
       EXPECT_NE(t.Talker(), nullptr);
       t.QueueKeys("key RIGHT\n");
       return t.Run([&] { EXPECT_EQ(t.game->Talk(), 1); });
     }},
    {"use: a map item's USE script",
     [](ObjectLifetimeTest& t) {
       CGItem* item = t.Item(1, 0, kItemTypeScript);
       EXPECT_NE(item, nullptr);
       if (item) item->defender = 0;
       t.QueueKeys("key RIGHT\n");
       return t.Run([&] { EXPECT_EQ(t.game->Use(0), 1); });
     }},
    {"look: an item's LOOK script",
     [](ObjectLifetimeTest& t) {
       CGItem* item = t.Item(1, 0, 0);
       EXPECT_NE(item, nullptr);
       if (!item) return std::string();
       item->flags |= kItemLookScript;
       const int x = item->x, y = item->y;
       return t.Run([&] { EXPECT_EQ(LOOK(t.game, x, y), 1); });
     }},
    {"get: a chest's own script",
     [](ObjectLifetimeTest& t) {
       EXPECT_NE(t.Item(0, 0, kItemTypeContainer), nullptr);
       return t.Run([&] { EXPECT_EQ(t.game->Get(), 1); });
     }},
    {"container: a container's script",
     [](ObjectLifetimeTest& t) {
       EXPECT_NE(t.Item(0, 0, kItemTypeIContainer), nullptr);
       t.QueueKeys("key ESCAPE\n");  // closes the container's list
       return t.Run([&] { EXPECT_EQ(t.game->Get(), 1); });
     }},
    {"trigger: the party's cell's trigger",
     [](ObjectLifetimeTest& t) {
       t.game->mapGameData->triggerList = 77;
       t.PutDataFile("triglist77.dat", "KESTRELVAN1987 DATA V1\nLIST: 1\nT: 5 0 0\nP: " + t.Cell(0, 0) + "\n" +
                                           ObjectLifetimeTest::Script("10 Script 90\n") + "END\n");
       EXPECT_EQ(LoadMapTriggers(t.game), 1);
       return t.Run([&] { (void)CheckPosAndAreaTriggers(t.game, t.Body()); });
     }},
    {"turn script: the map's turn script",
     [](ObjectLifetimeTest& t) {
       EXPECT_EQ(SetTurnScript(t.game, kScript), 1);
       return t.Run([&] { EXPECT_EQ(CheckRunTurnScript(t.game), 1); });
     }},
    {"kill script: the killed townsfolk's kill result",
     [](ObjectLifetimeTest& t) {
       CGCreature* victim = t.Spawn(kDemoTownsfolk, 2, 0, 0);
       EXPECT_NE(victim, nullptr);
       if (!victim) return std::string();
       const_cast<CGCreatureDef*>(victim->def)->killScript = kScript;
       return t.Run([&] { EXPECT_EQ(CheckCreatureKilled(t.game, victim, nullptr), EncounterResult::kGoOn); });
     }},
    {"encounter script: the entry of the Vale's encounter table",
     [](ObjectLifetimeTest& t) {
       t.PutDataFile("enctab7.dat", "KESTRELVAN1987 DATA V1\nENCTABLE: 1 1 100 3\nENC: 10 SCRIPT 90\n");
       t.game->mapGameData->encTable = 7;
       EXPECT_EQ(CreateRandomEncTable(t.game), 1);
       if (!t.game->encounters) return std::string();
       return t.Run([&] { EXPECT_EQ(GenerateRandomEnc(t.game, t.game->encounters->GetEntry(0)), 1); });
     }},
    {"power: the SCRIPT power on a townsfolk",
     [](ObjectLifetimeTest& t) {
       CGCreaturePower* whisper = GetEffectPower(t.game, 17);  // the demo's SCRIPT power
       CGCreature* target = t.Spawn(kDemoTownsfolk, 2, 0, 5);
       EXPECT_TRUE(whisper && target);
       if (!whisper || !target) return std::string();
       FreeScript(static_cast<CVPIList*>(whisper->reference));
       whisper->reference = LoadNumberedScript(1, kScript);
       return t.Run([&] { EXPECT_EQ(DoPowerNPC(t.game, whisper, target, nullptr, nullptr), 1); });
     }},
    {"battle: the kill result of the battle's last enemy, which wins it",
     [](ObjectLifetimeTest& t) {
       const std::string script = ReadBytes("DATA1/script90.dat");
       t.game->zoomAttack = 1;
       t.Put("10 EnterZM\n20 InitZMEnemies 1\n");
       t.Run([&] { EXPECT_EQ(RunScriptByID(t.game, kScript, kScriptTypeNone), 1); });
       t.PutDataFile("script90.dat", script);
       CGCreature* enemy = OnBattleMap(t.game) ? t.Spawn(kDemoTownsfolk, 1, 0, 0) : nullptr;
       EXPECT_NE(enemy, nullptr);
       if (!enemy) return std::string();
       enemy->aiMode = ai_mode::kHostile;
       enemy->attackTargets |= kTargetsParty;
       const_cast<CGCreatureDef*>(enemy->def)->killScript = kScript;
       const std::string printed = t.Run([&] { EXPECT_EQ(CheckCreatureKilled(t.game, enemy, nullptr), EncounterResult::kWon); });
       EXPECT_NE(printed.find("Victory!"), std::string::npos) << printed;
       EXPECT_EQ(t.MapID(), 1);
       return printed;
     }},
};

// What a script replaces with Create* -REPLACE and then deletes: the
// townsfolk's creature definition, Alda's NPC definition, the tile of the
// cell east of the party and its first frame, and the door sound; each as
// the data set has it.
struct SwappedObjects {
  uint16_t tile = 0, frame = 0;
  const CGCreatureDef* creature = nullptr;
  const CGNPCDef* npc = nullptr;
  const CTile* tileObject = nullptr;
  const void* frameCells = nullptr;
  const CWaveSound* sound = nullptr;
};
constexpr uint16_t kDoorSound = 12;

SwappedObjects TakeSwapped(const CGame* game) {
  SwappedObjects objects;
  objects.tile = GetMapTile(game, game->partyColumn + 1, game->partyRow);
  objects.tileObject = game->overheadTiles ? game->overheadTiles->Find(objects.tile) : nullptr;
  if (objects.tileObject) objects.tileObject->GetFrame(0, &objects.frame);
  CBArraySet* frames = game->overhead ? game->overhead->GetFrameSet() : nullptr;
  objects.frameCells = frames ? frames->Get(static_cast<int16_t>(objects.frame)) : nullptr;
  objects.creature = static_cast<const CGCreatureDef*>(game->creatureDefs->Get(kDemoTownsfolk));
  objects.npc = static_cast<const CGNPCDef*>(game->npcDefs->Get(kNPCAlda));
  objects.sound = game->soundSet ? GetSetSound(game->soundSet, kDoorSound) : nullptr;
  return objects;
}

std::string ReplaceThenDelete(const SwappedObjects& o) {
  const std::string townsfolk = std::to_string(kDemoTownsfolk), alda = std::to_string(kNPCAlda);
  const std::string tile = std::to_string(o.tile), frame = std::to_string(o.frame);
  return "10 CreateCreatureDef " + townsfolk + " -REPLACE -COPY " + townsfolk + "\n20 DeleteCreatureDef " +
         townsfolk + "\n30 CreateNPCDef " + alda + " -REPLACE -COPY " + alda + "\n40 DeleteNPCDef " + alda +
         "\n50 CreateTile " + tile + " -REPLACE -COPY " + tile + "\n60 DeleteTile " + tile + "\n70 CreateFrame " +
         frame + " -REPLACE -COPY " + frame + "\n80 DeleteFrame " + frame + "\n90 CreateSound " +
         std::to_string(kDoorSound) + " -REPLACE -LOAD 2.wav\n100 DeleteSound " + std::to_string(kDoorSound) +
         "\n110 M \"swapped out\"\n";
}

// Every object back where it stood, the very one the data set made.
void ExpectSwappedBack(const CGame* game, const SwappedObjects& before) {
  const SwappedObjects now = TakeSwapped(game);
  EXPECT_EQ(now.tile, before.tile);
  EXPECT_EQ(now.creature, before.creature);
  EXPECT_EQ(now.npc, before.npc);
  EXPECT_EQ(now.tileObject, before.tileObject);
  EXPECT_EQ(now.frameCells, before.frameCells);
  EXPECT_EQ(now.sound, before.sound);
}

// How a script leaves the battle the party stands in, and where the party
// stands then (a column of -1: the Vale's cell it left for the battle).
struct BattleWayOut {
  const char* what;
  const char* script;
  uint16_t map;
  int column, row;
};

const BattleWayOut kBattleWaysOut[] = {
    {"ExitZM", "10 M \"called back\"\n20 ExitZM\n", 1, -1, -1},
    {"Teleport to Brookholm", "10 M \"called back\"\n20 Teleport 2 3 4\n", 2, 3, 4},
};

// Its parameter is holder x way out, the ways out running fastest.
class BattleLeftHolderTest : public ObjectLifetimeTest {};

// The holder stands on a battle map entered from the Vale, and its script
// leaves the battle: the command ends quietly where the script took the
// party, the battle is over, and nothing of the battle map is taken to the
// Vale, also after a save.
TEST_P(BattleLeftHolderTest, TheCommandEndsWhereTheScriptTookTheParty) {
  const Holder& holder = kHolders[GetParam() / std::size(kBattleWaysOut)];
  const BattleWayOut& way = kBattleWaysOut[GetParam() % std::size(kBattleWaysOut)];
  SCOPED_TRACE(std::string(holder.what) + ", " + way.what);
  const int column = way.column < 0 ? game->partyColumn : way.column;
  const int row = way.column < 0 ? game->partyRow : way.row;
  ASSERT_NE(game->items, nullptr);
  const int items = game->items->CountUsed();
  game->zoomAttack = 1;
  ASSERT_NO_FATAL_FAILURE(Put("10 EnterZM\n"));
  Run([&] { EXPECT_EQ(RunScriptByID(game, kScript, kScriptTypeNone), 1); });
  ASSERT_TRUE(OnBattleMap(game));
  ASSERT_NO_FATAL_FAILURE(Put(way.script));
  const std::string printed = holder.start(*this);
  EXPECT_NE(printed.find("called back"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  EXPECT_EQ(game->playing, 1);
  ExpectPartyAt(way.map, column, row);
  EXPECT_FALSE(OnBattleMap(game));
  ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
  ExpectPartyAt(way.map, column, row);
  if (way.map != 1) {
    ASSERT_NO_FATAL_FAILURE(BackToVale());
  }
  ASSERT_NE(game->items, nullptr);
  EXPECT_EQ(game->items->CountUsed(), items);  // the battle map's object stayed there
}

INSTANTIATE_TEST_SUITE_P(MapObjects, BattleLeftHolderTest,
                         ::testing::Range<size_t>(0, kMapObjectHolders * std::size(kBattleWaysOut)));

class SwappedSetsHolderTest : public ObjectLifetimeTest {};

// The holder's script replaces the definitions, the tile, the frame and the
// sound with Create* -REPLACE and deletes each while the command holds its
// object: the command ends, nothing freed is used, and the map's next
// set-up (the battle's end, or the load after a save) puts back each object
// the data set made, in its slot.
TEST_P(SwappedSetsHolderTest, ARevertEntryOwnsTheSlotOfWhatItWillRestore) {
  const Holder& holder = kHolders[GetParam()];
  SCOPED_TRACE(holder.what);
  const SwappedObjects before = TakeSwapped(game);
  ASSERT_NE(before.tileObject, nullptr);
  ASSERT_NE(before.frameCells, nullptr);
  ASSERT_NE(before.creature, nullptr);
  ASSERT_NE(before.npc, nullptr);
  ASSERT_NE(before.sound, nullptr);
  // The Vale's own start script leaves entries of its own; the script's
  // replacements must leave none beside them.
  auto entries = [this] { return game->tcRevList ? game->tcRevList->CountUsed() : 0; };
  const int startEntries = entries();
  ASSERT_NO_FATAL_FAILURE(Put(ReplaceThenDelete(before)));
  const std::string printed = holder.start(*this);
  EXPECT_NE(printed.find("swapped out"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  EXPECT_EQ(game->playing, 1);
  EXPECT_EQ(MapID(), 1);
  ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
  EXPECT_EQ(MapID(), 1);
  ExpectSwappedBack(game, before);
  EXPECT_EQ(entries(), startEntries);
}

INSTANTIATE_TEST_SUITE_P(AllHolders, SwappedSetsHolderTest, ::testing::Range<size_t>(0, std::size(kHolders)));

TEST_P(ObjectLifetimeTest, NothingAScriptFreesStaysInUse) {
  const Row& row = kRows[GetParam()];
  SCOPED_TRACE(row.what);
  ASSERT_NO_FATAL_FAILURE(row.run(*this));
}

INSTANTIATE_TEST_SUITE_P(DeletingCommands, ObjectLifetimeTest, ::testing::Range<size_t>(0, std::size(kRows)));

class ContextChangeTest : public ObjectLifetimeTest {};

TEST_P(ContextChangeTest, NothingHeldActsOnAnotherMap) {
  const Row& row = kContextRows[GetParam()];
  SCOPED_TRACE(row.what);
  ASSERT_NO_FATAL_FAILURE(row.run(*this));
}

INSTANTIATE_TEST_SUITE_P(MovingCommands, ContextChangeTest, ::testing::Range<size_t>(0, std::size(kContextRows)));

class OwnMapTest : public ObjectLifetimeTest {};

TEST_P(OwnMapTest, WhatACommandBeganEndsOnItsOwnMap) {
  const Row& row = kOwnMapRows[GetParam()];
  SCOPED_TRACE(row.what);
  ASSERT_NO_FATAL_FAILURE(row.run(*this));
}

INSTANTIATE_TEST_SUITE_P(OwnMap, OwnMapTest, ::testing::Range<size_t>(0, std::size(kOwnMapRows)));

class PartyRuleTest : public ObjectLifetimeTest {};

TEST_P(PartyRuleTest, APartyPlaysAsAParty) {
  const PartyRow& row = kPartyRows[GetParam() / 4];
  const int size = static_cast<int>(GetParam() % 4) + 1;
  SCOPED_TRACE(std::string(row.what) + ", a party of " + std::to_string(size));
  ASSERT_NO_FATAL_FAILURE(row.run(*this, size));
}

INSTANTIATE_TEST_SUITE_P(PartySizes, PartyRuleTest, ::testing::Range<size_t>(0, 4 * std::size(kPartyRows)));

}  // namespace
