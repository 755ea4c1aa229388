// Faults planted in a build of their own must be caught by the end-of-run
// checks (--check-state): a killed creature left on its list (on the map
// shown, and on the list the running save keeps of a map left) and hit points
// past the maximum by the state check, a save field not read back by the
// save round trip, and two wrong states that leave both saves alike, by the
// round trip's comparison of the game before the save and after its load: a
// named save's load that drops an item, a ONCE trigger's mark not written
// (on the map shown, and on one left and held in memory).
// The demo is played headless in the test's process; the faults are planted
// by the linker (--wrap, tests/CMakeLists.txt) around five engine functions,
// so the engine itself carries no planting code.
// Each fault is off until its test turns it on, and each test also plays its
// keys without the fault, where the failure must not be reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "framework/app_shell.h"
#include "gamedata/character/character.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/objects.h"
#include "platform/launch_options.h"
#include "selftest/planted_states.h"
#include "support/source_root.h"
#include "support/temp_dir.h"
#include "ui/app_start.h"
#include "world/game/game.h"

namespace {

enum class Plant {
  kNone,
  kKilledLeftOnList,
  kHitPointsPastMaximum,
  kFoodNotReadBack,
  kNamedLoadDropsAnItem,
  kOnceMarkNotSaved
};
Plant g_plant = Plant::kNone;

}  // namespace

// The engine's own functions, reached through the linker's names.
extern "C" {
int __real__Z26RemoveCreatureLeaveVehicleP5CGameP10CGCreaturePP9CGVehicle(CGame*, CGCreature*, CGVehicle**);
int __real__Z15DrawStatusPanelP5CGame(CGame*);
int __real__Z11LoadGameDatP5CGame(CGame*);
int __real__ZN5CGame12LoadGameFromEPKc(CGame*, const char*);
int __real__Z15SaveTriggerListttPK8CVPIListPK6CGQMap(uint16_t, uint16_t, const CVPIList*, const CGQMap*);

// A kill that forgets to take the dead creature off its map's list.
int __wrap__Z26RemoveCreatureLeaveVehicleP5CGameP10CGCreaturePP9CGVehicle(CGame* game, CGCreature* creature,
                                                                         CGVehicle** vehicle) {

  if (g_plant == Plant::kKilledLeftOnList && creature && creature->hp < 1) return 1;
  return __real__Z26RemoveCreatureLeaveVehicleP5CGameP10CGCreaturePP9CGVehicle(game, creature, vehicle);
}

// Healing that passes the maximum, seen at the next status panel.
int __wrap__Z15DrawStatusPanelP5CGame(CGame* game) {
  if (g_plant == Plant::kHitPointsPastMaximum && game && game->activeChar && game->activeChar->body &&
      game->activeChar->body->def)
    game->activeChar->body->hp = static_cast<int16_t>(game->activeChar->body->def->hpMax + 5);
  return __real__Z15DrawStatusPanelP5CGame(game);
}

// A load of save.dat that does not read the food counter back.
int __wrap__Z11LoadGameDatP5CGame(CGame* game) {
  const int loaded = __real__Z11LoadGameDatP5CGame(game);
  if (g_plant == Plant::kFoodNotReadBack && game) game->foodCounter = 0;
  return loaded;
}

// A load of a named save (path given) that drops one of the active
// character's first held stack.
int __wrap__ZN5CGame12LoadGameFromEPKc(CGame* game, const char* path) {
  const int loaded = __real__ZN5CGame12LoadGameFromEPKc(game, path);
  if (g_plant == Plant::kNamedLoadDropsAnItem && loaded && path) planted::DropOneHeldUnit(game);
  return loaded;
}

// A fired ONCE trigger written to the save as not fired.
int __wrap__Z15SaveTriggerListttPK8CVPIListPK6CGQMap(uint16_t dataSet, uint16_t list, const CVPIList* triggers,
                                                      const CGQMap* qmap) {
  auto write = [&] { return __real__Z15SaveTriggerListttPK8CVPIListPK6CGQMap(dataSet, list, triggers, qmap); };
  if (g_plant != Plant::kOnceMarkNotSaved) return write();
  return planted::WriteWithOnceMarksLeftOut(triggers, write);
}
}

namespace {

// A new game: north through the gate into Brookholm, and one blow north.
const char kKillKeys[] = "key 1\nkey Y\nwait 2000\nkey UP\nkey UP\nwait 1000\nkey A\nkey UP\nwait 300\n";
// A new game, north through Brookholm's gate, whose message comes once.
const char kGateKeys[] = "key 1\nkey Y\nwait 2000\nkey UP\nkey UP\nwait 1000\n";
// The gate, then back out through it: Brookholm is held in memory and in
// the running save, the overland map shown.
const char kGateAndLeaveKeys[] =
    "key 1\nkey Y\nwait 2000\nkey UP\nkey UP\nwait 1000\nkey DOWN\nwait 500\nkey DOWN\nkey Y\nwait 1000\n";
// The same, then back out through the gate: Brookholm is left in the running save.
const char kKillAndLeaveKeys[] =
    "key 1\nkey Y\nwait 2000\nkey UP\nkey UP\nwait 1000\nkey A\nkey UP\nwait 300\nkey DOWN\nwait 500\nkey DOWN\nkey Y\nwait 1000\n";
// A new game, a walk of six turns along the road: the food counter runs.
const char kWalkKeys[] = "key 1\nkey Y\nwait 2000\nkey RIGHT\nkey RIGHT\nkey RIGHT\nkey UP\nkey UP\nkey SPACE\n";

// The demo played headless in a fresh game directory, with an e2e test's
// files over it when named, the keys and the end-of-run checks on; what they
// printed on standard error.
// With heldBrookholm, Brookholm is kept in memory when the party leaves it
// (USECBUFFERING 0 in place of 1), beside its save.
std::string PlayDemo(const std::string& keys, const char* e2eGame, Plant plant, int* result,
                     bool heldBrookholm = false) {
  TempDir dir;
  std::error_code error;
  std::filesystem::copy(TARQUELL_DEMO_DATA_DIR, "DATA1", std::filesystem::copy_options::recursive, error);
  EXPECT_FALSE(error) << error.message();
  if (heldBrookholm) {
    std::ifstream in("DATA1/map2.dat", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("USECBUFFERING: 1");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, 16, "USECBUFFERING: 0");
    std::ofstream("DATA1/map2.dat", std::ios::binary | std::ios::trunc) << text;
  }
  if (e2eGame) {
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(SourceRoot() / "tests" / "e2e" / e2eGame, ".", options, error);
    EXPECT_FALSE(error) << error.message();
  }
  LaunchOptions options;
  options.headless = 1;
  options.checkState = 1;
  options.keyScript = keys.c_str();
  g_plant = plant;
  testing::internal::CaptureStderr();
  *result = RunExeMain(AppStart, AppEnd, &options, "");
  g_plant = Plant::kNone;
  return testing::internal::GetCapturedStderr();
}

struct PlantedCase {
  const char* name;
  Plant plant;
  std::string keys;
  const char* e2eGame;  // the files of an e2e test over the demo, or none
  const char* message;  // what the check must say with the fault, and only then
  bool heldBrookholm = false;  // Brookholm kept in memory once left (PlayDemo)
};

// Named in the test's listing by its name, not its bytes.
void PrintTo(const PlantedCase& planted, std::ostream* out) { *out << planted.name; }

class PlantedFaultTest : public testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedFaultTest, TheEndOfRunChecksFindIt) {
  const PlantedCase& planted = GetParam();
  int result = -1;
  const std::string clean = PlayDemo(planted.keys, planted.e2eGame, Plant::kNone, &result, planted.heldBrookholm);
  EXPECT_EQ(clean.find(planted.message), std::string::npos) << clean;
  EXPECT_NE(result, 0) << clean;
  const std::string found = PlayDemo(planted.keys, planted.e2eGame, planted.plant, &result, planted.heldBrookholm);
  EXPECT_NE(found.find(planted.message), std::string::npos) << found;
  EXPECT_EQ(result, 0) << "the run must fail";
}

INSTANTIATE_TEST_SUITE_P(
    Planted, PlantedFaultTest,
    testing::Values(
        // The e2e test's wounded goblin inside Brookholm's gate, killed at the first blow.
        PlantedCase{"KilledCreatureLeftOnItsList", Plant::kKilledLeftOnList, kKillKeys, "combat_kill_loot.game", "HP) but still on the map's list"},
        // Where the goblin fell depends on its last step; its name and list place do not.
        PlantedCase{"KilledCreatureLeftOnASavedList", Plant::kKilledLeftOnList, kKillAndLeaveKeys,
                    "combat_kill_loot.game", "map 2 (saved in save\\Default1\\map2.dat) creature 7 Goblin at "},
        PlantedCase{"HitPointsPastTheMaximum", Plant::kHitPointsPastMaximum, kWalkKeys, nullptr, "HP outside 0.."},
        PlantedCase{"SaveFieldNotReadBack", Plant::kFoodNotReadBack, kWalkKeys, nullptr,
                    "save round trip: save.dat: the save made after the load differs"},
        // Both saves alike: only what the game holds before and after tells.
        PlantedCase{"NamedLoadDropsAnItem", Plant::kNamedLoadDropsAnItem, kWalkKeys, nullptr,
                    "save round trip: the named save's load gives back another game: \"the character pack:"},
        // Brookholm's gate, a ONCE trigger, fired on the way in.
        PlantedCase{"OnceTriggersMarkNotSaved", Plant::kOnceMarkNotSaved, kGateKeys, nullptr,
                    "the running save's load gives back another game: \"trigger 3 of map 2: fired\" before"},
        // The same, Brookholm left and kept in memory: the mark it holds
        // there is not the one its save holds, which a load reads.
        PlantedCase{"OnceTriggersMarkNotSavedOnAMapHeld", Plant::kOnceMarkNotSaved, kGateAndLeaveKeys, nullptr,
                    "the running save's load gives back another game: \"trigger 3 of map 2: fired\" before", true}),
    [](const testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

// The player's debug messages (F2 F2 D) are printed by every list the checks
// read back, the lists of the maps left included; they are no failure.
TEST(EndOfRunChecks, ThePlayersDebugMessagesAreNoFailure) {
  const std::string keys = std::string("key 1\nkey Y\nwait 2000\nkey F2\nkey F2\nkey D\n") +
                           "key UP\nkey UP\nwait 1000\nkey DOWN\nwait 500\nkey DOWN\nkey Y\nwait 1000\n";
  int result = -1;
  const std::string printed = PlayDemo(keys, nullptr, Plant::kNone, &result);
  EXPECT_EQ(printed.find("state check"), std::string::npos) << printed;
  EXPECT_NE(result, 0) << printed;
}

}  // namespace
