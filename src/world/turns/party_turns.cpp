// The split party's turn cycle and the world turn of a party
// (party_turns.h).
#include "world/turns/party_turns.h"

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/game/game_codes.h"
#include "world/game/script_runs.h"
#include "world/game/game.h"
#include "world/game/view/map_fx.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/locations/climb_descend.h"
#include "world/locations/use_location.h"
#include "world/objects/location_list.h"
#include "world/party/acting_member.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/border_move.h"
#include "world/turns/light.h"
#include "world/turns/map_triggers.h"
#include "world/turns/random_encounters.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_timers.h"
#include "world/turns/world_upkeep.h"
#include "world/zoom/zoom_encounter.h"

namespace {

constexpr uint16_t kFlashEffect = 8;
constexpr uint32_t kFlashDelayMs = 250;

int SleepsCounted(const CGPC* member) {
  return member->body && member->body->asleep && (member->pcFlags & kPCSleepEx);
}

// The next slot whose member has a turn of its own, from the split slot
// on; *wrapped when the search passed the last slot.
enum class [[nodiscard]] MemberSearch { kFailed, kFound, kNone };
MemberSearch FindNextMember(CGame* game, CGPC** member, int* wrapped) {
  const int size = game->party->GetSize();
  for (int tries = 0; tries < size; ++tries) {
    int slot = game->splitSlot + 1;
    if (slot > size) {
      slot = 1;
      *wrapped = 1;
    }
    game->splitSlot = FitCode<uint8_t>(slot);
    CGPC* candidate = GetPartyMemberByPos(game->party, slot);
    if (!IsMemberOnMap(candidate) || !IsMemberAlive(candidate)) continue;
    const StackCheck stacked = CheckStackedPM(game->party, slot);
    if (stacked == StackCheck::kAlone) {
      *member = candidate;
      return MemberSearch::kFound;
    }
    if (stacked == StackCheck::kFailed) return MemberSearch::kFailed;
  }
  return MemberSearch::kNone;
}

// Whether the change of member is shown; a cycle in which everybody waits
// ends the waiting.
int ShowsChange(CGame* game, const CGPC* member, int wrapped) {
  int show = 1;
  if ((game->partyOptionBits & kPartyOptionQuietHindered) && (game->autoTurns || SleepsCounted(member))) show = 0;
  if (member->pcFlags & kPCWaiting) show = 0;
  if (wrapped && CountPartyMembers(game->party, kCountReady) == 0) {
    SetPartyWaiting(game->party, nullptr, kWaitingClearAll);
    show = 1;
  }
  return show;
}

int ShowMemberOnTurn(CGame* game) {
  if (ViewFollowsParty(game) && !MoveViewLocked(game, game->partyColumn, game->partyRow)) {
    TDPrintLine("ERROR (EndPlayerTurnPM): Could not move display to %d %d", game->partyColumn, game->partyRow);
    return 0;
  }
  ShowActiveMember(game);
  return game->RedrawAll();
}

void RunTurnChangeTrigger(CGame* game) {
  const uint16_t trigger = game->mapGameData ? game->mapGameData->psTrigger : 0;
  if (!trigger || !game->activeChar || !game->activeChar->body) return;
  const TriggerResult result = CheckPosTriggers(game, game->activeChar->body, trigger);
  if (result == TriggerResult::kFailed) TDPrintLine("ERROR (EndPlayerTurnPM): Trigger %d failed to run normally", trigger);
  else if (result == TriggerResult::kNoSuchTrigger) TDPrintLine("ERROR (EndPlayerTurnPM): Invalid trigger %d", trigger);
}

// A redraw the world turn asked for; the party's icons stay off the map
// while the change of member was not shown.
int RedrawAfterWorldTurn(CGame* game, int shown) {
  if (!game->redrawNeeded) return 1;
  const uint8_t drawn = game->partyDrawn;
  if (!shown) game->partyDrawn = 0;
  const int redrawn = game->RedrawAll();
  game->partyDrawn = drawn;
  return redrawn;
}

// The food, light and wind of a world turn, unless time stands still.
void BurnFoodLightWind(CGame* game) {
  if (!game->extraTurns) UpdateFood(game);
  if (!game->extraTurns) UpdateLight(game);
  if (!game->extraTurns && game->currentWind) UpdateWind(game);
}

// The creatures of a world turn, when they may act.
CreaturePass CreatureTurns(CGame* game, int mayAct) {
  if (!mayAct || !game->npcAI || game->extraTurns) return CreaturePass::kDone;
  const CreaturePass result = RunCreatureTurns(game, 1);
  if (result == CreaturePass::kInterrupted) DrawStatusPanel(game);
  return result;
}

// The party follows its last members over the border they left by.
PartyTurnEnd LeaveByBorder(CGame* game, int side) {
  static const int kSlots[4] = {kBorderN, kBorderE, kBorderS, kBorderW};
  int column = game->partyColumn, row = game->partyRow;
  if (side == 0) row = -1;
  if (side == 1) column = game->mapWidth;
  if (side == 2) row = game->mapHeight;
  if (side == 3) column = -1;
  const CGBorder* border = game->map ? game->map->borders[kSlots[side]] : nullptr;
  if (BorderMove(game, &column, &row, border, side, 0) != BorderCrossing::kHandled) {
    TDPrintLine("ERROR (EndPartyTurn): Failed to exit map properly");
    return PartyTurnEnd::kFailed;
  }
  return PartyTurnEnd::kLeftMap;
}

// The party follows its last members through the location they used, or
// up or down the level they climbed.
PartyTurnEnd LeaveByLocation(CGame* game) {
  const CGPC* leaver = FindPartyMember(game->party, kFindOffMap, 0);
  if (!leaver || !leaver->body) {
    TDPrintLine("ERROR (EndPartyTurn): Could not get offmap char");
    return PartyTurnEnd::kFailed;
  }
  // The others go where the first went: up or down from its cell, or
  // through the location there.
  const int column = leaver->body->head.x, row = leaver->body->head.y;
  if (game->borderDirection == kBorderUp || game->borderDirection == kBorderDown) {
    SetPartyCell(game, column, row);
    if (ClimbDescend(game, game->borderDirection == kBorderUp ? 0 : 1)) return PartyTurnEnd::kLeftMap;
    TDPrintLine("ERROR (EndPartyTurn): Failed to exit map properly");
    return PartyTurnEnd::kFailed;
  }
  CGLocation* location = GetLocationAt(game, column, row, 0);
  if (!location) {
    TDPrintLine("ERROR (EndPartyTurn): Could not resolve party exit");
    return PartyTurnEnd::kFailed;
  }
  SetPartyCell(game, column, row);
  if (UseLocation(game, location) == LocationUse::kFailed) {
    TDPrintLine("ERROR (EndPartyTurn): Failed to exit map properly");
    return PartyTurnEnd::kFailed;
  }
  if (!CheckSwitchActiveChar(game)) return PartyTurnEnd::kFailed;
  ShowActiveMember(game);
  return PartyTurnEnd::kActiveChanged;
}

}  // namespace

int EndPlayerTurnPM(CGame* game) {
  if (!game || !game->party) return 0;
  const int loopLimit = kTurnLoopLimit * (game->partySize ? game->partySize : game->party->GetSize());
  int loops = 0;
  int stepFirst = 1;
  for (;;) {
    if (stepFirst) {
      StepPartyMember(game);
      if (!game->splitSlot) return ResumeTurnAndPrompt(game);
    }
    stepFirst = 1;
    CGPC* member = nullptr;
    int wrapped = 0;
    const MemberSearch found = FindNextMember(game, &member, &wrapped);
    if (found == MemberSearch::kFailed) return 0;
    if (found == MemberSearch::kNone) {
      const PartyTurnEnd ended = EndPartyTurn(game);
      if (ended == PartyTurnEnd::kFailed) return 0;
      if (ended == PartyTurnEnd::kActiveChanged || ended == PartyTurnEnd::kLeftMap) return 1;
      TDPrintLine("ERROR (EndPlayerTurnPM): No valid party member found");
      return 0;
    }
    HandOverTurn(game, member);
    RunTurnChangeTrigger(game);
    // A trigger that ended the split (a map entry reunites the party) ends
    // the loop as one run by the member's step does.
    if (!game->splitSlot) return ResumeTurnAndPrompt(game);
    // The trigger's script may have switched or removed the member.
    member = game->activeChar;
    if (!member || !member->body) return 0;
    const int shown = ShowsChange(game, member, wrapped);
    if (shown && !ShowMemberOnTurn(game)) return 0;
    TDPrintLine("TURN: %s", MemberName(member));
    if (shown) FlashActiveChar(game);
    if (wrapped) {
      const PartyWorldTurn world = DoPartyWorldTurn(game);
      if (world == PartyWorldTurn::kFailed) return 0;
      if (!game->playing) return 1;
      // Time that stood still for the party's cycle moves on by one turn.
      PassExtraTurn(game);
      if (!game->splitSlot) {
        if (world != PartyWorldTurn::kDone) return 1;
        if (TakeAutoTurn(game)) return EndPlayerTurn(game);
        return ResumeTurnAndPrompt(game);
      }
      member = game->activeChar;
      if (!IsMemberAlive(member)) {
        stepFirst = 0;  // the turn goes to the next living member
        continue;
      }
      if (!RedrawAfterWorldTurn(game, shown)) return 0;
      DrawStatusPanel(game);
    }
    if (TakeAutoTurn(game)) {
      ClearFastTurns(game);
      TDPrintLine("%s is delayed!", MemberName(member));
    } else if (SleepsCounted(member)) {
      TDPrintLine("%s is asleep!", MemberName(member));
    } else if (!(member->pcFlags & kPCWaiting)) {
      if (wrapped) {
        CheckRunTurnScript(game);
        if (game->partyOptionBits & kPartyOptionCheckDeaths) {
          const PartyTurnEnd ended = EndPartyTurn(game);
          if (ended == PartyTurnEnd::kFailed) return 0;
          if (ended == PartyTurnEnd::kLeftMap) return 1;
        }
        if (!game->playing) return 1;
      }
      SetMovedThisTurn(game, kNotMoved);
      return PromptCommand(game);
    }
    if (loops >= loopLimit) {
      if (AskQuitTurnLoop(game)) return 1;
      loops = 0;
    }
    ++loops;
    if (wrapped) {
      CheckRunTurnScript(game);
      if (!game->playing) return 1;
    }
  }
}

int StepPartyMember(CGame* game) {
  if (!game || !game->splitSlot) return 1;
  PlaceActiveBody(game);
  // A member who left the map alone (through a location, up or down, over
  // a border) stands on no cell of it: its way out must not fire again
  // and take the members left behind along.
  const CGCreature* body = game->activeChar ? game->activeChar->body : nullptr;
  if (body && body->head.state != kObjectOffMap) CheckActiveBodyTriggers(game);
  DoPCConditionTurn(game);
  return 1;
}

PartyWorldTurn DoPartyWorldTurn(CGame* game) {
  if (!game) return PartyWorldTurn::kFailed;
  if (CheckWin(game)) return PartyWorldTurn::kDone;
  BurnFoodLightWind(game);
  const CreaturePass creatures = CreatureTurns(game, 1);
  // A pass that waits for the player ends this world turn as done.
  if (creatures != CreaturePass::kDone) return creatures == CreaturePass::kFailed ? PartyWorldTurn::kFailed : PartyWorldTurn::kDone;
  CheckPCVehicle(game);
  if (!game->playing) CheckPCDead(game);
  const PartyTurnEnd ended = EndPartyTurn(game);
  if (ended == PartyTurnEnd::kFailed) return PartyWorldTurn::kFailed;
  if (ended == PartyTurnEnd::kActiveChanged) return PartyWorldTurn::kDone;
  if (ended == PartyTurnEnd::kLeftMap) return PartyWorldTurn::kLeftMap;
  if (!game->extraTurns) CheckRandomEnc(game);
  return PartyWorldTurn::kDone;
}

int DoWorldTurnParty(CGame* game) {
  if (!game) return 0;
  if (CheckWin(game)) return 1;
  PlaceActiveBody(game);
  CheckActiveBodyTriggers(game);
  BurnFoodLightWind(game);
  const CreaturePass creatures = CreatureTurns(game, !game->creaturesSkipTurn || (game->mapBits & kMapBitCreaturesAct));
  // A pass that waits for the player ends this world turn: 1.
  if (creatures != CreaturePass::kDone) return creatures == CreaturePass::kFailed ? 0 : 1;
  CheckPCVehicle(game);
  if (!game->playing) CheckPCDead(game);
  if (UpdatePartyConditions(game)) {
    CheckPCDead(game);
    if (!game->playing) return 1;
  }
  if (!CheckSwitchActiveChar(game)) return 0;
  if (!game->extraTurns) CheckRandomEnc(game);
  if (game->redrawNeeded && !game->RedrawAll()) return 0;
  DrawStatusPanel(game);
  SetMovedThisTurn(game, kNotMoved);
  SetCreaturesSkipTurn(game, 0);
  return 1;
}

PartyTurnEnd EndPartyTurn(CGame* game) {
  if (!game) return PartyTurnEnd::kFailed;
  const int deaths = CheckPartyDeaths(game->party);
  if (deaths == kPartySomeoneHere) return PartyTurnEnd::kGoOn;
  if (deaths == kPartyAllDead) {
    CheckPCDead(game);
    return game->playing ? PartyTurnEnd::kGoOn : PartyTurnEnd::kActiveChanged;
  }
  DrawStatusPanel(game);
  TDPrintLine("The party remaining here is dead!");
  PressAnyKey();
  if (game->encounterKillsToWin) {
    if (!RetreatZoomMap(game, 1)) return PartyTurnEnd::kFailed;
    if (!CheckSwitchActiveChar(game)) return PartyTurnEnd::kFailed;
    ShowActiveMember(game);
    return PartyTurnEnd::kActiveChanged;
  }
  SetAutoTurns(game, 0);
  const uint8_t exit = game->partyExitDirection;
  if (IsDirectionCode(exit)) return LeaveByBorder(game, DirectionOfCode(exit));
  if (exit == kExitByLocation) return LeaveByLocation(game);
  TDPrintLine("ERROR (EndPartyTurn): Could not resolve party exit");
  return PartyTurnEnd::kFailed;
}

int UpdatePartyConditions(CGame* game) {
  if (!game || !game->party) return 1;
  CGPC* active = game->activeChar;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    CGPC* member = GetPartyMemberByPos(game->party, slot);
    if (!IsMemberOnMap(member)) continue;
    {
      const CActingMember acting(game, member);  // the conditions act on the member's own body
      DoPCConditionTurn(game);
    }
    if (member != active && member->body->delay) --member->body->delay;
  }
  // The dead on the map are marked; the result is whether anyone there lives.
  return CheckPartyDeaths(game->party) != kPartySomeoneHere;
}

int CheckSwitchActiveChar(CGame* game) {
  if (!game) return 0;
  CGPC* active = game->activeChar;
  if (IsMemberAlive(active) && !active->body->asleep) return 1;
  CGPC* next = FindPartyMember(game->party, kFindAble, 0);
  if (!next) {
    if (IsMemberAlive(active)) return 1;  // asleep: nobody else can act either
    next = FindPartyMember(game->party, kFindOnMap, 0);
    if (!next) {
      TDPrintLine("ERROR (CheckSwitchActiveChar): Could not get new active character");
      return 0;
    }
  }
  TDPrintLine("%s:", MemberName(next));
  ChangeActiveMember(game, next);
  ShowActiveMember(game);
  RequestRedraw(game);
  return 1;
}

int FlashActiveChar(CGame* game) {
  if (!game) return 0;
  const uint32_t delay = game->fxDelay;
  game->fxDelay = kFlashDelayMs;
  DoFXAtParty(game, kFlashEffect, 0);
  game->fxDelay = delay;
  return 1;
}
