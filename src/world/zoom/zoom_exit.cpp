// Leaving a battle: victory, retreat (with the escape roll) and the return
// to the overland place on top of the return stack; the items of the battle
// map follow the party after a victory.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/classes.h"
#include "world/combat/hostility.h"
#include "world/combat/treasure.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/game_sound.h"
#include "world/game/view/map_view.h"
#include "world/game/script_runs.h"
#include "world/items/ground_items.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_bits.h"
#include "world/maps/map_entry.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_state.h"
#include "world/maps/revert_list.h"
#include "world/objects/creature_list.h"
#include "world/objects/definition_binding.h"
#include "world/objects/item_list.h"
#include "world/objects/object_list_support.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/party/stats/status_panel.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/passability.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_timers.h"
#include "world/zoom/battle_state.h"
#include "world/zoom/zm_enc_info.h"
#include "world/zoom/zm_group.h"
#include "world/zoom/zoom_encounter.h"

namespace {

// The place the battle map returns to, pushed on the return stack when it
// was entered; read only while the party stands on a battle map.
CExitPoint battleReturn;

// The overland map shown again after a victory or a retreat.
void ShowOverland(CGame* game) {
  if (game->mapGameData && game->mapGameData->startScript)
    RunScriptByID(game, game->mapGameData->startScript, kScriptTypeStart);
  game->RedrawAll();
  if (game->dark) TDPrintLine("IT'S DARK!");
}

std::string LowerName(const CGCreature* creature) {
  std::string name = creature->GetName() ? creature->GetName() : "";
  for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));  // narrow: a character of a text
  return name;
}

bool IsHindered(const CGCreature* creature) {
  return creature->asleep != 0 || creature->legsParalysed != 0 || creature->delay != 0;
}

// The group's treasure for the victory, into the cargo of the vehicle the
// overland creature left when it has room for cargo.
void GiveGroupTreasure(CGame* game, uint16_t table, CGVehicle* left) {
  int given = 0;
  CIContainer* cargo = nullptr;
  if (left && left->def && left->def->cargoCapacity >= 1) cargo = game->GetVehicleContainer(left);
  if (cargo) {
    TDPrintLine("Cargo:");
    given = GiveTreasure(game, table, nullptr, 0, cargo, left->def->cargoCapacity);
  } else {
    given = GiveTreasure(game, table, nullptr, 0, nullptr, 0);
  }
  if (given) return;
  if (game->verbosity == 1) TDNewLine();
  TDPrintLine("WARNING (ZoomAttackResult): Could not apply group treasure");
}

// The vehicle parked for the battle boarded again. One that cannot be
// boarded stays parked; one the boarding took before it failed (its engine
// sound) is the character's: never both, never neither.
int BoardParkedVehicle(CGame* game) {
  CGVehicle* vehicle = TakeParkedVehicle(game);
  if (!vehicle) return 1;
  if (BoardVehicle(game, vehicle)) return 1;
  if (!game->activeChar || game->activeChar->vehicle != vehicle) ParkVehicle(game, vehicle);
  return 0;
}

}  // namespace

EncounterResult ZoomAttackResult(CGame* game, uint8_t resume) {
  if (!game || game->encounterKillsToWin == 0 || game->hostileKills < game->encounterKillsToWin) return EncounterResult::kGoOn;
  // Kills off the battle map win no battle: its items are the map's own.
  if (!OnBattleMap(game)) return EncounterResult::kGoOn;
  TDPrintLine("Victory!");
  if (game->zmSavedFacing != kFacingNone) {
    SetPartyFacing(game, game->zmSavedFacing);
    ForgetBattleFacing(game);
  }
  // The battle map's items go with the party; the map keeps none.
  std::unique_ptr<CVPList, void (*)(CVPList*)> items(TakeMapItems(game), FreeItemList);
  SetMapBits(game, kTCRevHold);
  if (!ZoomMapExit(game)) return EncounterResult::kFailed;
  SetKillTarget(game, 0);
  if (game->zmCreatureIndex) {
    CGCreature* creature = ObjectAt<CGCreature>(game->creatures, game->zmCreatureIndex);
    ForgetBattleCreature(game);
    if (!creature) return EncounterResult::kFailed;
    const bool noRewards = creature->flags2 & kCreatureNoGroupRewards;
    const uint16_t table = creature->def ? creature->def->egTreasure : 0;
    CGVehicle* left = nullptr;
    if (!RemoveCreatureLeaveVehicle(game, creature, &left)) return EncounterResult::kFailed;
    if (!noRewards && table) GiveGroupTreasure(game, table, left);
  }
  CGProcessTCRevList(&game->tcRevList, game->TCRevParams(), game->firstPerson != nullptr);
  RebindCurrentCreatures(game);  // creatures whose definition the undo took
  TransferItemList(game, items.release());
  if (CheckWin(game)) return EncounterResult::kWon;
  PlaceActiveBody(game);
  DrawStatusPanel(game);
  ShowOverland(game);
  if (resume) {
    CheckRunTurnScript(game);
    ResumeTurnAndPrompt(game);
  }
  SetCreaturesSkipTurn(game, 0);
  return EncounterResult::kWon;
}

int RetreatEscapeRoll(CGame* game) {
  if (!game || !game->creatures) return 1;
  const int d = std::min(game->mapWidth, game->mapHeight) - 2;
  const int weight = game->retreatCheckDistInc >= 0 ? game->retreatCheckDistInc : 150;
  // Weights and levels come from the definitions and saves: summed wide,
  // the numbers printed are held to an int.
  int64_t target = 10, help = 0;
  bool threat = false;
  for (int position = 1; position <= game->creatures->GetSize(); ++position) {
    const CGCreature* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (!creature || !creature->def || IsCreaturePeaceful(creature) || IsHindered(creature)) continue;
    const bool ally = IsPartyAlly(creature);
    if (!ally && IsCellTerrainBlocked(game, game->partyColumn, game->partyRow, creature->def->moveClass, nullptr))
      continue;
    int64_t h = 5;
    if (game->retreatCheckXP >= 1 && creature->def->xp >= game->retreatCheckBaseXP)
      h = (int64_t{creature->def->xp} - game->retreatCheckBaseXP) / game->retreatCheckXP + 5;
    int distance = ApproxDistance(creature->head.x - game->partyColumn, creature->head.y - game->partyRow);
    distance = std::max(1, std::min(distance, std::max(1, d)));
    const int64_t m = MultiplyWide(int64_t{d - distance} * weight, h) / 100;
    const int64_t weightOf = AddWide(h, d - 1 != 0 ? m / (d - 1) : 0);
    if (ally) {
      help = AddWide(help, weightOf);
    } else {
      target = AddWide(target, weightOf);
      threat = true;
    }
  }
  if (!threat) return 1;
  if (game->party) {
    for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
      const CGPC* member = GetPartyMemberByPos(game->party, slot);
      if (!member || member == game->activeChar || !member->body || IsHindered(member->body)) continue;
      help = AddWide(help, 2 * int64_t{member->level} + 5);
    }
  }
  const int roll = RandomInt(1, 100);
  if (roll == 100) {
    TDPrintLine("You easily find an escape route (critical success)");
    return 1;
  }
  if (roll == 1) {
    TDPrintLine("You have a very difficult time finding an escape route (critical failure)");
    return 0;
  }
  const int shownTarget = ClampToInt32(std::max<int64_t>(3, SubtractWide(target, help)));
  const CGPC* pc = game->activeChar;
  int64_t sum = roll;
  if (pc) {
    const int16_t* a = pc->attributes;
    sum += a[kAttrStrength] / 7 + a[kAttrAgility] / 5 + a[kAttrStamina] / 7 + a[kAttrIntelligence] / 5 +
           a[kAttrWisdom] / 3 + 2 * int64_t{pc->level};
  }
  const int modified = ClampToInt32(sum);
  if (game->verbosity >= 3) TDPrintLine("Retreat roll: %d  Modified: %d  Target: %d", roll, modified, shownTarget);
  if (modified >= shownTarget) {
    TDPrintLine("You find an escape route");
    return 1;
  }
  TDPrintLine("You fail to find an escape route");
  return 0;
}

int ZoomMapRetreat(CGame* game, int forced) {
  if (!game) return 0;
  if (!forced) {
    TDNewLine();
    TDPrint("Are you sure you wish to retreat? ");
    if (!AskYesNo()) {
      PromptCommand(game);
      return 1;
    }
    if (!RetreatEscapeRoll(game)) {
      PlaySoundID(game, kRefusalSound, 0);
      if (game->retreatCheckDelay >= 1 && game->retreatCheckDelay <= 127) SetAutoTurns(game, game->retreatCheckDelay);
      else if (game->retreatCheckDelay >= 128) SetAutoTurns(game, 3);
      EndPlayerTurn(game);
      return 1;
    }
    if (game->splitSlot != 0 && CountPartyMembers(game->party, kCountOnMap) > 1) {
      if (game->activeChar && game->activeChar->body) game->activeChar->body->head.state = kObjectOffMap;
      PlaySoundID(game, FitCode<uint16_t>(game->moveSound), 0);
      EndPlayerTurn(game);
      return 1;
    }
  }
  if (game->zmSavedFacing != kFacingNone) {
    SetPartyFacing(game, game->borderDirection < kBorderUp ? TurnedFacing(game->zmSavedFacing, game->borderDirection)
                                                    : game->zmSavedFacing);
    ForgetBattleFacing(game);
  }
  bool withdraws = false;
  std::unique_ptr<CZMEncInfo> survivors;
  if (game->zmCreatureIndex) {
    withdraws = (game->aiBits & kAIGroupDisband) && game->hostileKillsToFlee != 0 &&
                game->hostileKills >= game->hostileKillsToFlee;
    if (!withdraws) survivors = GetZMEncInfo(game);
  }
  SetMapBits(game, kTCRevHold);
  if (!ZoomMapExit(game)) return 0;
  SetKillTarget(game, 0);
  if (game->zmCreatureIndex) {
    CGCreature* creature = ObjectAt<CGCreature>(game->creatures, game->zmCreatureIndex);
    if (!creature) {
      ForgetBattleCreature(game);
      return 0;
    }
    if (withdraws) {
      TDPrintLine("The %s group also withdraws", LowerName(creature).c_str());
      if (!RemoveCreature(game, creature)) {
        ForgetBattleCreature(game);
        return 0;
      }
    } else {
      TDPrintLine("The %s group chases you!", LowerName(creature).c_str());
      StoreZMEncInfo(game, std::move(survivors));
    }
    ForgetBattleCreature(game);
  }
  CGProcessTCRevList(&game->tcRevList, game->TCRevParams(), game->firstPerson != nullptr);
  RebindCurrentCreatures(game);  // creatures whose definition the undo took
  PlaceActiveBody(game);
  if (!forced) {
    PlaySoundID(game, FitCode<uint16_t>(game->moveSound), 0);
    DrawStatusPanel(game);
  }
  ShowOverland(game);
  if (!forced) {
    CheckRunTurnScript(game);
    ResumeTurnAndPrompt(game);
    SetCreaturesSkipTurn(game, 0);
  }
  return 1;
}

int RetreatZoomMap(CGame* game, uint8_t mode) { return ZoomMapRetreat(game, mode != 0); }

int ZoomMapExit(CGame* game) {
  if (!game) return 0;
  if (game->party) {
    if (game->splitSlot != 0) ReturnLivingMembers(game->party);
    ClearPartyDelays(game->party);
  }
  uint16_t map = 0;
  int16_t column = 0, row = 0;
  if (!GetReturnPosition(game, &map, &column, &row) || map == 0) return 0;
  PopReturnPosition(game);
  battleReturn = CExitPoint();
  game->itemSecurity = 0;
  const uint8_t facing = game->partyFacing;
  if (!LoadGameMap(game, map)) return 0;
  RemoveUnboundCreatures(game, 0);  // as after any map change in play
  SetPartyCell(game, column, row);
  SetPartyFacing(game, facing);
  if (game->splitSlot != 0) UnsplitParty(game);
  // Back with the party: ExitZM has no step of its own that moves it.
  PlaceActiveBody(game);
  if (!SetViewPos(game, column, row)) return 0;
  RequestRedraw(game);
  if (!BoardParkedVehicle(game)) return 0;
  SetMapBits(game, kMapBitCreaturesAct);
  if (game->mapGameData && (game->mapGameData->flags & kMapFlagDoTriggers)) SetMapEntryReason(game, kEntryMapChangedWithTriggers);
  ClearAutoTurns(game);
  return 1;
}

int OnBattleMap(const CGame* game) { return game && (game->mapBits & kMapBitBattle); }

void EndLeftBattle(CGame* game) {
  if (!OnBattleMap(game)) return;
  ClearBattleMap(game);
  // The kill target and the overland creature are carried, as ExitZM
  // carries them (CheckZoom ACTIVE, a creature SetZMRetreat left waiting);
  // no victory can come of them off a battle map.
  ForgetBattleFacing(game);
  // One that cannot be boarded stays parked rather than lost.
  BoardParkedVehicle(game);
}

void NoteBattleReturn(uint16_t map, int16_t column, int16_t row) { battleReturn = {map, column, row}; }

CBattleLeaving::CBattleLeaving(CGame* game) : game_(game), leaving_(OnBattleMap(game) != 0) {
  if (leaving_ && game->zmCreatureIndex) survivors_ = GetZMEncInfo(game);
}

CBattleLeaving::~CBattleLeaving() = default;

void CBattleLeaving::MapLeft() {
  if (!leaving_) return;
  const CExitPoint& place = battleReturn;
  PopReturnPositionOf(game_, place.map, place.column, place.row);
}

void CBattleLeaving::Entered() {
  if (!leaving_) return;
  leaving_ = false;
  const uint16_t overland = battleReturn.map;
  battleReturn = CExitPoint();
  SetKillTarget(game_, 0);
  if (game_->zmCreatureIndex && survivors_) {
    if (game_->map && game_->map->id == overland) {
      StoreZMEncInfo(game_, std::move(survivors_));
    } else if (CMapBuffer* held = game_->mapBuffers ? static_cast<CMapBuffer*>(game_->mapBuffers->GetByID(
                                                         FitCode<int16_t>(overland)))
                                                   : nullptr) {
      // Filed in the list the overland map keeps while it waits.
      StoreZMEncInfoInBuffer(game_, held, std::move(survivors_));
    }
    // Else the overland map is no longer kept: it comes back as last saved.
  }
  ForgetBattleCreature(game_);
}

int TransferItemList(CGame* game, CVPList* items) {
  if (!items) return 1;
  std::unique_ptr<CVPList, void (*)(CVPList*)> held(items, FreeItemList);
  if (!game || !game->items || !game->itemDefs) {
    DebugMsg("WARNING (TransferItemList): Target item list undefined");
    return 1;
  }
  // Where no item may lie the battle's items are lost with the list.
  if (IsCellBlocked(game, game->partyColumn, game->partyRow)) return 1;
  for (int position = 1; position <= items->GetSize(); ++position) {
    auto* item = static_cast<CGItem*>(items->GetAt(position - 1));
    if (!item) continue;
    items->Set(position, nullptr);
    int slot = 0;
    if (!game->items->AddGrow(&slot, item, 10)) {
      TDPrintLine("ERROR (TransferItemList): Could not add item %d to current list", position);
      delete item;
      continue;
    }
    item->id = FitCode<uint16_t>(slot);
    item->x = FitCode<int16_t>(game->partyColumn);
    item->y = FitCode<int16_t>(game->partyRow);
    if (!PushItemToMap(game, item)) TDPrintLine("ERROR (TransferItemList): Could not push item %d to map", position);
  }
  return 1;
}
