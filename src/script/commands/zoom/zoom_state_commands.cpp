// CheckZoom, CheckZM, InitZMEnemies, EnterZM and ExitZM.
#include "display/maps/map.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "script/commands/zoom/zoom_commands.h"
#include "script/dispatch/script_args.h"
#include "script/dispatch/script_call.h"
#include "script/runners/script_runners.h"
#include "world/combat/combat_support.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/objects/object_list_support.h"
#include "world/party/status_panel.h"
#include "world/zoom/zm_group.h"
#include "world/zoom/zoom_encounter.h"

namespace {

// CZMStartParams::flags: the entry does not redraw.
constexpr uint8_t kStartNoRedraw = 1;
constexpr uint8_t kNoSavedFacing = 255;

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
  if (!game) return call.FailQuiet();
  const char* type = call.Text(0);
  const bool inverted = type[0] == '!';
  if (inverted) ++type;
  bool holds = false;
  if (IsWord(type, "ATTACKTYPE")) holds = game->zoomAttack != 0;
  else if (IsWord(type, "ACTIVE")) holds = game->encounterKillsToWin != 0;
  else return call.Fail("Invalid type \"%s\"", call.Text(0));
  if (holds != inverted) return call.JumpToNumber(1);
  return 1;
}

int ScriptCheckZM(CScriptCall& call) {
  CZMEntryInfo* entry = nullptr;
  if (!call.TakeScriptObject(&entry)) return 0;
  if (!entry) return call.Fail("Script target object undefined");
  const char* field = call.Text(0);
  uint16_t value = 0;
  if (IsWord(field, "ETerrain")) value = entry->enemyTerrain;
  else if (IsWord(field, "PTerrain")) value = entry->partyTerrain;
  else if (IsWord(field, "TTile")) value = entry->targetTile;
  else return call.Fail("Invalid type \"%s\"", field);
  if (value == call.UShort(1)) return call.JumpToNumber(2);
  return 1;
}

int ScriptInitZMEnemies(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return call.FailQuiet();
  const int count = IsWord(call.Text(0), "COUNT") ? CountNonAllies(game) : call.Int(0);
  int kinds = 0;
  for (int index = 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (IsWord(word, "-CREATURE")) {
      if (!call.TakeOptionValues(&index, "-CREATURE", 1)) return 0;
      game->scriptNumber = call.Int(index);
    } else if (IsWord(word, "-TYPECOUNT")) {
      if (!call.TakeOptionValues(&index, "-TYPECOUNT", 1)) return 0;
      kinds = call.Int(index);
    } else {
      return call.InvalidOption(word);
    }
  }
  SetZoomMapGroupInfo(game, count, nullptr, nullptr, nullptr);
  if (kinds != 0) game->zmGroupKinds = static_cast<int16_t>(kinds);
  return 1;
}

int ScriptEnterZM(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return call.FailQuiet();
  if (!game->zoomAttack) return call.Fail("ZM not enabled on this map");
  int defFile = 0, redraw = 0;
  uint16_t terrain = 0;
  for (int index = 0; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (IsWord(word, "-DEFFILE")) {
      if (!call.TakeOptionValues(&index, "-DEFFILE", 1)) return 0;
      defFile = call.Int(index);
    } else if (IsWord(word, "-ETERRAIN")) {
      if (!call.TakeOptionValues(&index, "-ETERRAIN", 1)) return 0;
      terrain = static_cast<uint16_t>(ParseTerrainType(call.Text(index)));
    } else if (IsWord(word, "-REDRAW")) {
      redraw = 1;
    } else {
      return call.InvalidOption(word);
    }
  }
  // No overland creature stands for a battle a script starts.
  game->zmCreatureIndex = 0;
  CZMStartParams params;
  params.flags = redraw ? 0 : kStartNoRedraw;
  if (game->displayType == kDisplayFirstPerson) {
    if (!DoDynamicZoomMap(game, game->partyColumn, game->partyRow, 0, 2, 255, &params))
      return call.Fail("Could not start dynamic ZM");
  } else {
    params.id = terrain;
    const uint16_t before = CurrentMapID(game);
    // A battle map that cannot be made leaves the party where it was, which
    // the entry reports as done; the script must not fight on the overland map.
    if (!DoStaticZoomMap(game, 0, 0, 0, 0, 0, defFile, &params) || CurrentMapID(game) == before)
      return call.Fail("Could not start static ZM");
  }
  game->creaturesSkipTurn = 0;
  return 1;
}

int ScriptExitZM(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return call.FailQuiet();
  if (game->zmSavedFacing != kNoSavedFacing) {
    game->partyFacing = game->zmSavedFacing;
    game->zmSavedFacing = kNoSavedFacing;
  }
  if (!ZoomMapExit(game)) return call.Fail("ZoomMapExit failed");
  DrawStatusPanel(game);
  if (game->mapGameData && game->mapGameData->startScript) {
    const uint8_t redrawAfter = game->redrawAfterCommand;
    RunScriptByID(game, game->mapGameData->startScript, kScriptTypeStart);
    game->redrawAfterCommand = redrawAfter;
  }
  game->redrawNeeded = 1;
  return 1;
}
