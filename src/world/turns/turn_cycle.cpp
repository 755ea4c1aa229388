// The turn cycle of a game without a split party, the prompt, and the
// checks that end play: winning, death and a destroyed vehicle
// (turn_cycle.h).
#include "world/turns/turn_cycle.h"

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/map_context.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "world/game/game_codes.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/combat/attack.h"
#include "world/creatures/creature_actions.h"
#include "world/creatures/creature_retreat.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/game_ui_control.h"
#include "world/maps/map_bits.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/stats/status_panel.h"
#include "world/travel/secondary_craft.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/light.h"
#include "world/turns/map_triggers.h"
#include "world/turns/party_turns.h"
#include "world/turns/passability.h"
#include "world/turns/random_encounters.h"
#include "world/turns/turn_timers.h"
#include "world/turns/world_upkeep.h"
#include "world/zoom/zoom_encounter.h"

namespace {

constexpr int kZoomMapForcedExit = 1;

// The UI is asked for the end menu; play stops.
void EndPlay(CGame* game, uint8_t saveOffered) {
  if (game->ui) {
    game->ui->requestPending = 1;
    game->ui->gameEnded = 1;
    game->ui->saveOffered = saveOffered;
  }
  game->playing = 0;
}

int CharacterSleeps(const CGame* game) {
  const CGPC* pc = game->activeChar;
  return pc && pc->body && pc->body->asleep && (pc->pcFlags & kPCSleepEx);
}


// A kill check's outcome as the creature pass's: a won encounter is over and
// the player acts next.
CreaturePass CreatureTurnsResult(EncounterResult result) {
  switch (result) {
    case EncounterResult::kGoOn: return CreaturePass::kDone;
    case EncounterResult::kWon: return CreaturePass::kInterrupted;
    case EncounterResult::kFailed: break;
  }
  return CreaturePass::kFailed;
}

// A creature's action as the pass's outcome: the next creature's turn goes
// on; play stopped or an encounter began, and the player acts next.
CreaturePass CreatureTurnsResult(CreatureAction acted) {
  switch (acted) {
    case CreatureAction::kNext: return CreaturePass::kDone;
    case CreatureAction::kStop: return CreaturePass::kInterrupted;
    case CreatureAction::kFailed: break;
  }
  return CreaturePass::kFailed;
}

// One creature's turn; kDone to go on with the next.
CreaturePass RunOneCreature(CGame* game, const CVPList* list, CGCreature* creature) {
  const CLiveRef<CGCreature> held(creature);
  const CreaturePass acted = CreatureTurnsResult(DoCreatureAction(game, creature));
  if (acted != CreaturePass::kDone) return acted;
  // The action may have run a script that removed the creature or left the map.
  creature = game->creatures == list ? held.Get() : nullptr;
  if (!creature) return CreaturePass::kDone;
  if (creature->aiMode == ai_mode::kFled) return CreatureTurnsResult(CreatureRetreated(game, creature));
  UpdatePoisonSleep(game, creature);
  return CreatureTurnsResult(CheckCreatureKilled(game, creature, nullptr));
}

// The whole party rode in the vehicle that was lost with no craft to escape
// in: a member left where it cannot stand on foot (deep water) shares the
// rider's fate, so no survivor is stranded where it can neither move nor
// board. The party's death check then names them and decides the game.
void DrownStrandedMembers(CGame* game) {
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    CGPC* member = GetPartyMemberByPos(game->party, slot);
    if (member == game->activeChar || !IsMemberOnMap(member) || !IsMemberAlive(member)) continue;
    const uint16_t moveClass = member->body->def ? member->body->def->moveClass : member->baseMoveClass;
    if (IsCellTerrainBlocked(game, game->partyColumn, game->partyRow, moveClass, nullptr)) member->body->hp = 0;
  }
}

}  // namespace

int PromptCommand(CGame* game) {
  TDPrint("CMD: ");
  if (game && game->mainText) game->mainText->ResetPauseCount();
  return 1;
}

int RefuseCommand(CGame* game, const char* text) {
  TDPrintLine("%s", text);
  return PromptCommand(game);
}

int AskQuitTurnLoop(CGame* game) {
  TDPrint("Turn looping has reached %d; quit? ", kTurnLoopLimit);
  if (!AskYesNo()) return 0;
  EndPlay(game, 0);
  return 1;
}

int EndPlayerTurn(CGame* game) {
  if (!game) return 0;
  if (game->splitSlot) return EndPlayerTurnPM(game);
  int loops = 0;
  for (;;) {
    if (!DoWorldTurn(game)) return 0;
    if (!game->playing) return 1;
    // A script of the world turn that split the party gives the turn to the
    // member the split chose; the automatic turns left are its delay, which
    // the split party's cycle counts from its next turn.
    const int split = game->splitSlot != 0;
    if (!split && TakeAutoTurn(game)) {
      if (TakeFastTurn(game)) {
        ASleep(kFastTurnPauseMs);
      } else {
        ASleep(kAutoTurnPauseMs);
      }
    } else if (!split && CharacterSleeps(game)) {
      ASleep(kAutoTurnPauseMs);
    } else {
      CheckRunTurnScript(game);
      if (game->playing) {
        ResumeTurnAndPrompt(game);
        PassExtraTurn(game);
      }
      return 1;
    }
    if (loops >= kTurnLoopLimit) {
      if (AskQuitTurnLoop(game)) return 1;
      loops = 0;
    }
    ++loops;
    CheckRunTurnScript(game);
    if (!game->playing) return 1;
    // A turn script that split the party ends the loop as a split does.
    if (game->splitSlot) {
      ResumeTurnAndPrompt(game);
      PassExtraTurn(game);
      return 1;
    }
  }
}

int DoWorldTurn(CGame* game) {
  if (!game) return 0;
  if (game->party) return DoWorldTurnParty(game);
  if (CheckWin(game)) return 1;
  PlaceActiveBody(game);
  CheckActiveBodyTriggers(game);
  if (!game->extraTurns) UpdateFood(game);
  if (!game->extraTurns) UpdateLight(game);
  if (!game->extraTurns && game->currentWind) UpdateWind(game);
  const int creaturesMayAct = !game->creaturesSkipTurn || (game->mapBits & kMapBitCreaturesAct);
  if (creaturesMayAct && game->npcAI && !game->extraTurns) {
    const CreaturePass result = RunCreatureTurns(game, 1);
    if (result == CreaturePass::kFailed) return 0;
    if (result == CreaturePass::kInterrupted) {
      if (game->playing) DrawStatusPanel(game);
      return 1;
    }
  }
  DoPCConditionTurn(game);
  CheckPCVehicle(game);
  CheckPCDead(game);
  if (!game->playing) return 1;
  if (!game->extraTurns) CheckRandomEnc(game);
  if (game->redrawNeeded && !game->RedrawAll()) return 0;
  DrawStatusPanel(game);
  SetMovedThisTurn(game, kNotMoved);
  SetCreaturesSkipTurn(game, 0);
  return 1;
}

CreaturePass RunCreatureTurns(CGame* game, int firstIndex) {
  if (!game) return CreaturePass::kFailed;
  const CVPList* list = game->creatures;
  // A turn that took the party to another map (a move-effect script, an
  // attack that began a battle) ends the round: the list may have been freed,
  // and another map's made at its address.
  const CMapContext context;
  auto sameMap = [&] { return context.Holds() && game->creatures == list; };
  for (int index = firstIndex < 1 ? 1 : firstIndex; list && sameMap() && index <= list->GetSize(); ++index) {
    auto* creature = static_cast<CGCreature*>(list->GetAt(index - 1));
    if (!creature || creature->head.state == kObjectOffMap) continue;
    game->creatureTurnIndex = FitCode<int16_t>(index);
    const CreaturePass result = RunOneCreature(game, list, creature);
    if (result != CreaturePass::kDone) return result;
  }
  // A map entered meanwhile keeps the index its own game data gave it.
  if (sameMap()) game->creatureTurnIndex = 0;
  return CreaturePass::kDone;
}

int ResumeTurnAndPrompt(CGame* game) {
  if (!game) return 0;
  if (game->creatureTurnIndex) {
    const CreaturePass result = RunCreatureTurns(game, game->creatureTurnIndex + 1);
    if (result == CreaturePass::kFailed) return 0;
    if (result == CreaturePass::kInterrupted) return PromptCommand(game);
    if (game->redrawNeeded && !game->RedrawAll()) return 0;
  }
  if (game->mapBits & kMapBitPositionTriggers) {
    CheckActiveBodyTriggers(game);
    ClearMapBits(game, kMapBitPositionTriggers);
    if (game->mapGameData) game->mapGameData->flags = FitCode<uint8_t>(game->mapGameData->flags & ~kMapFlagDoTriggers);
  }
  return PromptCommand(game);
}

int CheckWin(CGame* game) {
  if (!game) return 0;
  if (game->winKind == kWinFlag && game->activeChar && game->activeChar->flags) {
    uint8_t value = 0;
    if (game->activeChar->flags->Get(game->winID, &value) && value) game->won = 1;
  }
  if (!game->won) return 0;
  TDPrintLine("You have won!");
  RunScriptFile(game, "script-win.dat", 1);
  // The game is over: the party's icon leaves the map, as at a death.
  game->partyDrawn = 0;
  game->RedrawAll();
  PressAnyKey();
  EndPlay(game, 1);
  return 1;
}

int CheckKillResult(CGame* game, CGCreature* creature) {
  if (!game || !creature) return 1;
  if (game->winKind == kWinKill && creature->defID == game->winID) game->won = 1;
  const uint16_t script = creature->def ? creature->def->killScript : 0;
  if (script) {
    game->scriptCreature = creature;
    if (!RunScriptByID(game, script, kScriptTypeNone))
      TDPrintLine("ERROR (CheckKillResult): Failed to run kill result script %d", script);
    game->scriptCreature = nullptr;
  }
  return 1;
}

int CheckPCDead(CGame* game) {
  if (!game || !game->activeChar || !game->activeChar->body) return 0;
  CGPC* pc = game->activeChar;
  if (pc->body->hp > 0) return 0;
  // The dead body holds no hit points below none, as a fallen member's does.
  pc->body->hp = 0;
  // A death already shown ended the game: a second check of the same loop
  // shows it no more.
  if (game->ui && game->ui->gameEnded && !game->playing) return 1;
  if (pc->vehicle && pc->vehicle->def && pc->vehicle->def->sounds[1])
    PlaySoundID(game, pc->vehicle->def->sounds[1], kEngineSoundStop);
  // A member the party's death check took off the map was named as it fell.
  const int named = game->party && pc->body->head.state == kObjectOffMap;
  if (!named) TDPrintLine("%s is dead!", BodyName(pc->body));
  // A member named here is laid down as the party's death check would lay
  // it, so that check, at the turn's end, names it no more.
  if (game->party) LayDownFallenMember(pc);
  for (int row = 0; row < 4; ++row) DrawStatusValueAt(game, row, 0);  // H.P., FOOD, EXP., GOLD
  game->partyDrawn = 0;
  game->RedrawAll();
  PressAnyKey();
  EndPlay(game, 1);
  return 1;
}

int CheckPartyDead(CGame* game) {
  if (!game || !game->activeChar || !game->activeChar->body) return 0;
  if (game->activeChar->body->hp > 0) return 0;
  if (game->party && CountPartyMembers(game->party, kCountAlive) > 0) return 0;
  // The whole party fell: every member who fell on the map is named and laid
  // down first, as the turn's end would, so the active member's end names
  // none twice and none of the others is left unnamed.
  if (game->party) CheckPartyDeaths(game->party);
  return CheckPCDead(game);
}

int EndCommandInPlace(CGame* game) {
  if (!game) return 0;
  if (CheckPartyDead(game) || !game->playing) return 1;
  // The party lives on: a fallen active member hands the turn to the next
  // who can take it, as the turn's own end would.
  if (game->party && !IsMemberAlive(game->activeChar)) {
    if (game->splitSlot) return EndPlayerTurn(game);
    if (!CheckSwitchActiveChar(game)) return 0;
  }
  return PromptCommand(game);
}

int CheckPCVehicle(CGame* game) {
  if (!game || !game->activeChar) return 0;
  CGVehicle* vehicle = game->activeChar->vehicle ? game->activeChar->vehicle : game->parkedVehicle;
  if (!vehicle || !vehicle->def || vehicle->def->hpMax == 0 || vehicle->hp > 0) return 1;
  TDPrintLine("Your %s has been destroyed!", vehicle->GetName());
  if (vehicle == game->parkedVehicle) {
    PressAnyKey();
    if (!RetreatZoomMap(game, kZoomMapForcedExit)) {
      TDPrintLine("ERROR (CheckPCVehicle): ZM exit failed");
      return 0;
    }
  }
  // The zoom-map exit may have changed the vehicle the character is in.
  CGVehicle* boarded = game->activeChar ? game->activeChar->vehicle : nullptr;
  UpdateStatusValue(game, kStatusVehicleHP, boarded ? boarded->hp : 0);
  TDPrintLine("Checking for escape craft...");
  CraftBoarding boardedCraft = CraftBoarding::kRefused;
  while (boardedCraft == CraftBoarding::kRefused) boardedCraft = BoardSecondaryCraft(game, kSecondaryCraftLost);
  if (boardedCraft == CraftBoarding::kNone && game->activeChar && game->activeChar->body) {
    game->activeChar->body->hp = 0;
    if (game->party) {
      // The rider's death is the party's to decide: its death check names
      // it and ends the game only with the last member. The wreck goes with
      // the rider, so no member takes a vehicle of no hit points over.
      CGVehicle* wreck = game->activeChar->vehicle;
      if (wreck && LeaveVehicle(game)) delete wreck;
      DrownStrandedMembers(game);
    } else {
      game->playing = 0;
    }
  }
  AddAutoTurns(game, 1);
  return boardedCraft != CraftBoarding::kFailed;
}

void SetCreaturesSkipTurn(CGame* game, uint8_t skip) {
  if (game) game->creaturesSkipTurn = skip;
}

void EndKeyCommand(CGame* game, const CMapContext& before) {
  // A command that entered a map and ended without a world turn (one that
  // failed after a teleport, the script console) leaves no arrival's hold
  // to the next: its turn is an ordinary one there. A loaded game keeps the
  // hold of its first turn.
  if (game && before.IsLeft() && game->mapEntryReason != kEntryLoaded) SetCreaturesSkipTurn(game, 0);
}
