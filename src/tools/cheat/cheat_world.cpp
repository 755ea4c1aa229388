/*
 * Carries out the cheats that act on the world around the party: light, wind, creature AI, moves
 * within and between maps, reloading a map, restarting the game, zoom maps and scripts. Each reads
 * its keys or values from the console and then calls the game's own routines. Moves to another map
 * go through ChangeMapPos, while a jump within the map sets the party's cell, its body and the
 * view itself, in that order. Reload and reset discard state, so both hold the old files or data
 * aside until the replacement has loaded. A cancelled question mostly counts as handled and gives
 * 1, while 0 stands for a failed step.
 */
#include "tools/cheat/cheat_world.h"

#include <string>

#include "display/maps/map.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/scripts/script_file.h"
#include "platform/key_codes.h"
#include "script/runners/script_runners.h"
#include "tools/cheat/cheat_codes.h"
#include "tools/cheat/cheat_menu.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/game_data.h"
#include "world/game/saves/game_save.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/game/script_context.h"
#include "world/maps/map_entry.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/objects/creature_list.h"
#include "world/party/party_place.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/light.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/wind.h"
#include "world/turns/world_upkeep.h"
#include "world/zoom/battle_state.h"
#include "world/zoom/zoom_encounter.h"

int CheatSetLight(CGame* game) {
  // The cheat is a toggle: any points left mean the light is on, so they are cleared without
  // asking for a number.
  if (game->lightPoints) {
    TDPrintLine("LIGHT OFF");
    SetLightPoints(game, 0);
    UpdateLight(game);
    return 1;
  }
  TDPrintLine("LIGHT ON");
  TDPrint("Points? ");
  int16_t points = 0;
  // No input counts as 0, which the test below rejects along with negative values, so the light
  // stays off.
  if (!TDInputShort(&points)) points = 0;
  if (points <= 0) {
    TDPrintLine("Invalid value %d", points);
    return 1;
  }
  SetLightPoints(game, points);
  LiftDarknessForLight(game, CDarknessLift::kAlways);
  return 1;
}

int CheatSetWind(CGame* game) {
  static const char* const kLines[] = {"T: Toggle On/Off", "N: North", "E: East", "S: South", "W: West", "C: Calm"};
  for (const char* line : kLines) TDPrintLine("%s", line);
  TDPrint("? ");
  const int key = TDGetKey();
  TDNewLine();
  if (key == 'T') {
    // The toggle goes by the wind now blowing, not by the switch: in a calm the first T turns the
    // switch on and takes the map's wind, even if the switch was on before.
    if (game->currentWind != kWindNone) {
      StopWind(game);
      SetWindSwitch(game, 0);
    } else {
      SetWindSwitch(game, 1);
      TakeMapWind(game);
    }
    DrawStatusPanel(game);
    return 1;
  }
  // The key is compared with the first letter of each wind word. A key that matches no row changes
  // nothing, and the cheat still gives 1.
  for (const CWindWord& row : kWindWords) {
    if (row.word[0] != key) continue;
    SetCurrentWind(game, row.wind);
    SetWindCountdown(game, 10);
    DrawStatusPanel(game);
  }
  return 1;
}

int CheatSetAI(CGame* game) {
  TDPrintLine("D: Toggle diagonal (%d)", game->aiDiagonal);
  TDPrintLine("M: Move type (%d)", game->aiMoveType);
  TDPrint("? ");
  const int key = TDGetKeyEcho();
  TDNewLine();
  if (key == 'D') {
    game->aiDiagonal = game->aiDiagonal ? 0 : 1;
  } else if (key == 'M') {
    TDPrint("Value? ");
    // Starting at 0 makes a cancelled input fail the range test below, so the old move type stays.
    // The accepted range, 1 to 255, is what fits the byte it is converted to.
    int value = 0;
    TDInputInt(&value);
    if (value > 0 && value <= 255) game->aiMoveType = FitCode<uint8_t>(value);
    else TDPrintLine("Invalid value %d", value);
  }
  return 1;
}

namespace {

// The map below or above: the game data's, else the border's; 0 for none.
uint16_t MapBeyond(const CGame* game, int down) {
  const CGMapGameData* data = game->mapGameData;
  // A 0 in the map's data means no map that way and falls through to the border, so data wins only
  // where it names a map.
  if (data && (down ? data->downMap : data->upMap)) return down ? data->downMap : data->upMap;
  const CGUDBorder* border = game->map ? (down ? game->map->downBorder : game->map->upBorder) : nullptr;
  return border ? border->targetMap : 0;
}

int JumpLevel(CGame* game, int down) {
  TDPrintLine(down ? "DOWN" : "UP");
  const uint16_t target = MapBeyond(game, down);
  if (target == 0) {
    TDPrintLine("NOT HERE!");
    return 1;
  }
  // The -1, -1 is the same position CheatTeleport passes when no X is given.
  if (!ChangeMapPos(game, target, -1, -1, 0)) {
    TDPrintLine("ERROR (cheat jump): Map change failed");
    return 0;
  }
  SetCreaturesSkipTurn(game, 0);
  return 1;
}

}  // namespace

int CheatJump(CGame* game) {
  const int key = TDGetKey();
  // Both start at the party's cell, so an arrow key changes one coordinate and keeps the other. On
  // a map 64 wide and 40 high, right gives column 63 in the same row, and space gives column 32,
  // row 20.
  int column = game->partyColumn, row = game->partyRow;
  switch (key) {
    case 'D': return JumpLevel(game, 1);
    case 'U': return JumpLevel(game, 0);
    case VK_SPACE: TDPrintLine("CENTER"); column = game->mapWidth / 2; row = game->mapHeight / 2; break;
    case VK_LEFT: TDPrintLine("WEST"); column = 0; break;
    case VK_UP: TDPrintLine("NORTH"); row = 0; break;
    case VK_RIGHT: TDPrintLine("EAST"); column = game->mapWidth - 1; break;
    case VK_DOWN: TDPrintLine("SOUTH"); row = game->mapHeight - 1; break;
    default: TDPrintLine("NONE"); return 1;
  }
  // The cell must be set first, because the body is moved to whatever cell the party holds then.
  // No test of the tile at the target is made here.
  SetPartyCell(game, column, row);
  // The body goes with the party, as the cheat's free step takes it.
  MoveActiveBodyToPartyCell(game);
  PrintCheatPosition(game);
  if (!MoveViewLocked(game, column, row)) {
    TDPrintLine("ERROR (cheat jump): Display move failed");
    return 0;
  }
  RequestRedraw(game);
  return 1;
}

int CheatTeleport(CGame* game) {
  TDPrint("Map? ");
  uint16_t mapID = 0;
  if (!TDInputWord(&mapID)) return 1;
  TDPrint("X? ");
  int16_t x = -1, y = -1;
  // A position past a coordinate's field is no place: refused, not wrapped.
  auto askPosition = [](int16_t* position) {
    int64_t typed = 0;
    if (!TDInputWide(&typed)) return 0;
    if (FitName(typed, position)) return 1;
    TDPrintLine("Invalid value %lld", static_cast<long long>(typed));
    return -1;
  };
  const int gotX = askPosition(&x);
  if (gotX < 0) return 1;
  const int startPosition = !gotX;
  if (startPosition) {
    x = -1;
  } else {
    TDPrint("Y? ");
    // Y has no default: once X is given, both an empty and an unusable Y call the teleport off
    // before anything has moved.
    if (askPosition(&y) != 1) return 1;
  }
  if (!ChangeMapPos(game, mapID, x, y, 0)) return 0;
  // The map's start facing belongs to its start position, so a party sent to typed coordinates
  // does not take it. It is read after the change, when game->map is the new map.
  if (startPosition && game->map) SetPartyFacingOrKeep(game, game->map->startFacing);
  SetCreaturesSkipTurn(game, 0);
  VerifyCreatureList(game);
  return 1;
}

int CheatExitMap(CGame* game) {
  uint16_t map = 0;
  int16_t column = 0, row = 0;
  if (!GetReturnPosition(game, &map, &column, &row)) return 0;
  // The entry is removed only after the change has worked, so a failed exit leaves the return
  // position in place for another try.
  if (!ChangeMapPos(game, map, column, row, 0)) return 0;
  // Unless leaving a battle map used the entry up already.
  PopReturnPositionOf(game, map, column, row);
  return 1;
}

int CheatResetGame(CGame* game) {
  TDPrint("Do you wish to reset the game? ");
  if (!AskYesNo()) return kCheatDeclined;
  // Saving comes first, so a failed save ends the reset before the game data has been touched.
  if (!SaveGame(game)) return 0;
  // The old data goes only after the restart, which replaces every object
  // that points into it.
  CGameDataAside old;
  if (!ReloadGameData(game, &old)) return 0;
  const GameLoad loaded = game->LoadGame(nullptr);
  if (loaded == GameLoad::kDeclined) {
    // The save was declined: the game goes on, on the data it had.
    PutGameDataBack(game, &old);
    return PromptCommand(game);
  }
  if (loaded == GameLoad::kFailed) {
    // Objects may still point into the old data after a failed restart, so it is kept rather than
    // released with the local holder.
    KeepGameDataAside(game, &old);
    return 0;
  }
  game->won = 0;
  return 1;
}

int CheatReloadMap(CGame* game) {
  if (!game->map) return 0;
  // Position and map id are copied first, since loading the map replaces what game->map refers to
  // and the party is put back from these copies.
  const int column = game->partyColumn, row = game->partyRow;
  const uint16_t mapID = game->map->id;
  // The map's saved files go from a stage: the running save loses them only
  // once the map has been loaded afresh.
  CSaveStage stage;
  if (!stage.Begin(game->dataSet)) return 0;
  DeleteOneFile(FormatSaveMapPath(game->dataSet, mapID).c_str());
  DeleteOneFile(FormatSaveCellsPath(game->dataSet, mapID).c_str());
  if (game->mapGameData && game->mapGameData->triggerList && game->triggers)
    DeleteOneFile(GetTriggerSavePath(game->dataSet, game->mapGameData->triggerList).c_str());
  DeleteOneFile(FormatSaveQMStackPath(game->dataSet, mapID).c_str());
  game->itemSecurity = 0;
  // The order matters: a failed load returns before Commit, and the running save keeps its files
  // for this map.
  if (!LoadGameMap(game, mapID) || !stage.Commit("CheatReloadMap")) return 0;
  SetPartyCell(game, column, row);
  const int placed = SetViewPos(game, column, row);
  if (!placed) return placed;
  // The start script runs last, when map, party and view are in place for it to act on.
  if (game->mapGameData && game->mapGameData->startScript)
    RunScriptByID(game, game->mapGameData->startScript, kScriptTypeStart);
  RequestRedraw(game);
  return 1;
}

int CheatZoomEnter(CGame* game) {
  ForgetBattleFacing(game);
  TDPrint("Def file ID (return for 0)? ");
  uint16_t defFile = 0;
  // The result is not tested, because defFile starts at 0 and the prompt offers 0 for a bare
  // return.
  TDInputWord(&defFile);
  if (game->displayType == kDisplayFirstPerson)
    return StartDynamicZoomMap(game, game->partyColumn, game->partyRow, defFile, kZMPartyAttacked);
  return DoStaticZoomMap(game, game->partyColumn, game->partyRow, 0, 0, kZMPartyAttacked, defFile, nullptr);
}

namespace {

// The path the run-script menu's choice names; empty for none.
std::string ChooseScriptPath(CGame* game, int key) {
  // Menu choices other than a typed filename are looked up in the folder of the current data set:
  // with data set 2, id 15 gives DATA2\script15.dat.
  const std::string dataDir = "DATA" + std::to_string(game->dataSet);
  char* text = nullptr;
  if (key == 'I') {
    TDPrint("ID? ");
    uint16_t id = 0;
    if (!TDInputWord(&id)) return {};
    return dataDir + "\\script" + std::to_string(id) + ".dat";
  }
  if (key == 'F') {
    TDPrint("Filename? ");
    if (!TDEditDefault(&text, nullptr)) return {};
    return text;
  }
  if (key == 'N') {
    TDPrint("Name? ");
    if (!TDInputDefault(&text, nullptr)) return {};
    return dataDir + "\\script-" + text + ".dat";
  }
  if (key == 'T') return dataDir + "\\script-test.dat";
  return {};
}

}  // namespace

int CheatRunScript(CGame* game) {
  // Only S comes back to the menu, so a flag can be set and a script then started in the same
  // visit. A cancelled flag input also returns here, while a value outside 0 to 254 ends the
  // cheat.
  for (;;) {
    TDPrintLine("I: By ID (script[ID].dat");
    TDPrintLine("F: By filename (starting from CWD)");
    TDPrintLine("N: By name (script-[NAME].dat)");
    TDPrintLine("T: Test script (script-test.dat)");
    TDPrintLine("S: Set SFLAG");
    const int key = TDGetKeyEcho();
    TDNewLine();
    if (key == 'S') {
      TDPrint("ID? ");
      int value = 0;
      if (!TDInputInt(&value)) continue;
      if (value < 0 || value > 254) {
        TDPrintLine("ERROR (RunScript): Invalid SFLAG value %d", value);
        return 0;
      }
      game->sflag = FitCode<uint8_t>(value);
      continue;
    }
    const std::string path = ChooseScriptPath(game, key);
    if (path.empty()) return 1;
    CVPIList* script = LoadScriptFile(path.c_str(), game->dataSet);
    if (!script) {
      TDPrintLine("ERROR (RunScript): Could not load script");
      return 0;
    }
    // The loaded script belongs to this function, so the result is held until the script has been
    // freed.
    const int result = RunScript(game, script);
    FreeScript(script);
    return result ? 1 : 0;
  }
}
