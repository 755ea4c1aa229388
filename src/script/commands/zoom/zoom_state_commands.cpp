// CheckZoom, CheckZM, InitZMEnemies, EnterZM and ExitZM.
#include "display/maps/map.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "script/commands/zoom/zoom_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/runners/script_runners.h"
#include "world/combat/combat_support.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/objects/object_list_support.h"
#include "world/party/party_place.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/turn_cycle.h"
#include "world/zoom/battle_state.h"
#include "world/zoom/zm_group.h"
#include "world/zoom/zoom_encounter.h"

namespace {


// Counts the creatures on the current list that are not party allies. Positions run from 1 up to
// and including the size, empty ones are skipped, and a missing list counts as 0.
int CountNonAllies(const CGame* game) {
  int count = 0;
  const int size = game->creatures ? game->creatures->GetSize() : 0;
  for (int position = 1; position <= size; ++position) {
    const CGCreature* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (creature && !IsPartyAlly(creature)) ++count;
  }
  return count;
}

}  // namespace

int ScriptCheckZoom(CScriptCall& call) {
  const CGame* game = call.game;
  const char* type = call.Text(0);
  const bool inverted = type[0] == '!';
  if (inverted) ++type;
  bool holds = false;
  if (IsWord(type, "ATTACKTYPE")) holds = game->zoomAttack != 0;
  else if (IsWord(type, "ACTIVE")) holds = game->encounterKillsToWin != 0;
  else return call.Fail("Invalid type \"%s\"", call.Text(0));
  // Jumps when the state and the "!" disagree: ACTIVE jumps while encounterKillsToWin is nonzero,
  // !ACTIVE while it is 0. Otherwise the script continues with the next line.
  if (holds != inverted) return call.JumpToTag(call.Int(1));
  return 1;
}

int ScriptCheckZM(CScriptCall& call) {
  CZMEntryInfo* entry = nullptr;
  // The entry record is handed over by whoever runs the script. A failed take and a null record
  // are separate cases, and both end the command before a field is read.
  if (!call.TakeScriptObject(&entry)) return 0;
  if (!entry) return call.Fail("Script target object undefined");
  const char* field = call.Text(0);
  uint16_t value = 0;
  if (IsWord(field, "ETerrain")) value = entry->enemyTerrain;
  else if (IsWord(field, "PTerrain")) value = entry->partyTerrain;
  else if (IsWord(field, "TTile")) value = entry->targetTile;
  else return call.Fail("Invalid type \"%s\"", field);
  // The full number is range-checked first, so 70000 or -1 cannot match, whatever UShort would
  // make of it. No match is not an error.
  if (FitsField<uint16_t>(call.Int(1)) && value == call.UShort(1)) return call.JumpToTag(call.Int(2));
  return 1;
}

namespace {

struct ZMEnemyOptions {
  // 0 means not given, so -TYPECOUNT 0 leaves the battle's group kinds alone.
  int kinds = 0;
  // Kept apart from the value so that -CREATURE 0 still writes 0 to the number register.
  int setsCreature = 0;
  int32_t creature = 0;
};

// -CREATURE: the creature type, for the commands after this one, in the number register.
int SetEnemyCreature(ZMEnemyOptions& o, CScriptOption& option) {
  o.setsCreature = 1;
  o.creature = option.Int(0);
  return kOptionNext;
}

constexpr ScriptOptionRow<ZMEnemyOptions> kEnemyOptions[] = {
    {"-CREATURE", SetEnemyCreature, 1},
    {"-TYPECOUNT", SetOptionCode<&ZMEnemyOptions::kinds>, 1},
};

struct ZMEntryOptions {
  int defFile = 0;
  int redraw = 0;
  uint16_t terrain = 0;
};

int SetEntryTerrain(ZMEntryOptions& o, CScriptOption& option) {
  o.terrain = FitCode<uint16_t>(ParseTerrainType(option.Text(0)));
  return kOptionNext;
}

constexpr ScriptOptionRow<ZMEntryOptions> kEntryOptions[] = {
    {"-DEFFILE", SetOptionName<&ZMEntryOptions::defFile, kNamedID>, 1},
    {"-ETERRAIN", SetEntryTerrain, 1},
    {"-REDRAW", SetOptionFlag<&ZMEntryOptions::redraw>, 0},
};

}  // namespace

int ScriptInitZMEnemies(CScriptCall& call) {
  CGame* game = call.game;
  // COUNT takes the number of non-allies at this moment; creatures added later are not included.
  const int count = IsWord(call.Text(0), "COUNT") ? CountNonAllies(game) : call.Int(0);
  ZMEnemyOptions o;
  // Options are read before anything in the game changes, so a bad one leaves the register and the
  // group info untouched.
  if (!ReadScriptOptions(call, kEnemyOptions, o, 1)) return 0;
  // SetZMRetreat -CREATURE TARGET later reads its type from the low sixteen bits of this register.
  if (o.setsCreature) game->scriptNumber = o.creature;
  SetZoomMapGroupInfo(game, count, nullptr, nullptr, nullptr);
  if (o.kinds != 0) SetBattleGroupKinds(game, FitCode<int16_t>(o.kinds));
  return 1;
}

int ScriptEnterZM(CScriptCall& call) {
  CGame* game = call.game;
  if (!game->zoomAttack) return call.Fail("ZM not enabled on this map");
  ZMEntryOptions o;
  if (!ReadScriptOptions(call, kEntryOptions, o)) return 0;
  const int defFile = o.defFile, redraw = o.redraw;
  const uint16_t terrain = o.terrain;
  // No overland creature stands for a battle a script starts.
  ForgetBattleCreature(game);
  CZMStartParams params;
  // The flag works the other way round from the option: redrawing is suppressed unless -REDRAW was
  // given.
  params.flags = redraw ? 0 : kStartNoRedraw;
  if (game->displayType == kDisplayFirstPerson) {
    // The battle map is made from the party's own cell. -ETERRAIN and -DEFFILE are accepted in
    // first person but not used on this path.
    if (!DoDynamicZoomMap(game, game->partyColumn, game->partyRow, 0, 2, 255, &params))
      return call.Fail("Could not start dynamic ZM");
  } else {
    params.id = terrain;
    // Must be read before the call, since an unchanged map ID afterwards is the only sign of a
    // battle map that was not made.
    const uint16_t before = CurrentMapID(game);
    // A battle map that cannot be made leaves the party where it was, which
    // the entry reports as done; the script must not fight on the overland map.
    if (!DoStaticZoomMap(game, 0, 0, 0, 0, 0, defFile, &params) || CurrentMapID(game) == before)
      return call.Fail("Could not start static ZM");
  }
  // Reached only once either kind of battle map has started.
  SetCreaturesSkipTurn(game, 0);
  return 1;
}

int ScriptExitZM(CScriptCall& call) {
  CGame* game = call.game;
  // The facing saved for the battle is given back once and then forgotten, so a later exit cannot
  // apply it again. This happens before the exit itself, so it stands even if ZoomMapExit fails.
  if (game->zmSavedFacing != kFacingNone) {
    SetPartyFacing(game, game->zmSavedFacing);
    ForgetBattleFacing(game);
  }
  if (!ZoomMapExit(game)) return call.Fail("ZoomMapExit failed");
  DrawStatusPanel(game);
  // Read after the exit, so the start script that runs is that of the map the party has come back
  // to.
  if (game->mapGameData && game->mapGameData->startScript) {
    // Commands in the start script may change this setting, so it is saved around the run and the
    // value from before the script is put back.
    const uint8_t redrawAfter = game->redrawAfterCommand;
    RunScriptByID(game, game->mapGameData->startScript, kScriptTypeStart);
    game->redrawAfterCommand = redrawAfter;
  }
  RequestRedraw(game);
  return 1;
}
