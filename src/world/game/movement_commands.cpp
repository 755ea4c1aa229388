// The game's side of the movement keys: a step in the overhead view, an
// advance or retreat and a turn in the first-person view, passing a turn,
// the illegal-command reply, and scrolling and leaving the view map.
#include <cstdint>

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/objects.h"
#include "gamedata/character/character.h"
#include "gamedata/rules/facing.h"
#include "gamedata/rules/rule_utilities.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/game_sound.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/game/view/view_map.h"
#include "world/party/party_place.h"
#include "world/turns/party_movement.h"
#include "world/turns/turn_cycle.h"

namespace {


int LegsLocked(const CGame* game) {
  return game->activeChar && game->activeChar->body && game->activeChar->body->legsParalysed;
}

// A paralysed character's move or turn: no turn passes.
int RefuseLockedMove(CGame* game) {
  if (game->verbosity >= 2) TDPrintLine("Can't move (legs paralyzed)");
  PlaySoundID(game, kRefusalSound, 0);
  return PromptCommand(game);
}

// Facing + turn, wrapped, for the party, its body and the first-person
// view. 0 with "ERROR: Display move failed".
int TurnParty(CGame* game, int turn) {
  int facing = game->partyFacing + turn;
  if (facing < kFacingNorth) facing = kFacingWest;
  if (facing > kFacingWest) facing = kFacingNorth;
  SetPartyFacing(game, FitCode<uint8_t>(facing));
  TurnActiveBodyToPartyFacing(game);
  if (game->firstPerson && !game->firstPerson->SetPos(game->partyColumn, game->partyRow, game->partyFacing)) {
    TDPrintLine("ERROR: Display move failed");
    return 0;
  }
  return 1;
}

void PrintPosition(const CGame* game) {
  TDPrintLine("DBG: Position: %d %d, Facing: %s", game->partyColumn, game->partyRow, GetDirName(game->partyFacing));
}

// A coordinate past an edge comes in at the far edge.
int Wrapped(int value, int size) {
  if (value < 0) return size - 1;
  if (value >= size) return 0;
  return value;
}

}  // namespace

int CGame::IllegalCommand() {
  if (!playing) return 1;
  TDPrintLine("-ILLEGAL COMMAND!");
  return PromptCommand(this);
}

int CGame::MoveStep(int dx, int dy, const char* echo) {
  if (cheatMode) return CheatMove(dx, dy, echo);
  if (!playing) return 1;
  TDPrint("%s", echo);
  if (LegsLocked(this)) {
    TDNewLine();
    return RefuseLockedMove(this);
  }
  switch (MovePC(this, dx, dy)) {
    case PartyMove::kFailed:
      return 0;
    case PartyMove::kBlocked:
      // The refusal continues the echo word's line.
      TDPrintLine(displayType == kDisplayFirstPerson ? "--BLOCKED!" : "--INVALID MOVE!");
      PlaySoundID(this, kRefusalSound, 0);
      return PromptCommand(this);
    case PartyMove::kMade:
      TDNewLine();
      PlaySoundID(this, FitCode<uint16_t>(moveSound), 0);
      return EndPlayerTurn(this);
    case PartyMove::kHandled:  // no turn
      break;
  }
  return 1;
}

int CGame::MoveFP(int distance, const char* echo) {
  int dx = distance, dy = distance;  // a facing outside the four
  switch (partyFacing) {
    case kFacingNorth: dx = 0, dy = -distance; break;
    case kFacingEast: dx = distance, dy = 0; break;
    case kFacingSouth: dx = 0, dy = distance; break;
    case kFacingWest: dx = -distance, dy = 0; break;
    default: break;
  }
  return MoveStep(dx, dy, echo);
}

int CGame::TurnFP(int turn, const char* echo) {
  if (cheatMode) return CheatTurnFP(turn, echo);
  if (!playing) return 1;
  TDPrintLine("%s", echo);
  if (LegsLocked(this)) return RefuseLockedMove(this);
  if (!TurnParty(this, turn)) return 0;
  if (!fpTurningFree) {
    RequestRedraw(this);
    return EndPlayerTurn(this);
  }
  if (!RedrawAll()) return 0;
  return PromptCommand(this);
}

int CGame::PassTurn() {
  if (!playing) return 1;
  TDPrintLine("PASS");
  SetMovedThisTurn(this, kNotMoved);
  if (cheatMode) PrintPosition(this);
  return EndPlayerTurn(this);
}

// The free moves end with the prompt, as every command that takes no turn.
int CGame::CheatMove(int dx, int dy, const char* echo) {
  TDPrintLine("%s", echo);
  const int column = Wrapped(partyColumn + dx, mapWidth), row = Wrapped(partyRow + dy, mapHeight);
  if (LocksShownView(this)) {
    const int screenColumn = partyScreenColumn + dx, screenRow = partyScreenRow + dy;
    if (screenColumn < 0 || screenRow < 0 || screenColumn > lockWidth || screenRow > lockHeight) {
      TDPrintLine("Blocked");
      PrintPosition(this);
      return PromptCommand(this);
    }
    partyScreenColumn = FitCode<int16_t>(screenColumn);
    partyScreenRow = FitCode<int16_t>(screenRow);
  } else if (!SetViewPos(this, column, row)) {
    TDPrintLine("ERROR: Display move failed");
    return 0;
  }
  SetPartyCell(this, column, row);
  MoveActiveBodyToPartyCell(this);
  PrintPosition(this);
  if (!RedrawAll()) return 0;
  return PromptCommand(this);
}

int CGame::CheatTurnFP(int turn, const char* echo) {
  TDPrintLine("%s", echo);
  if (!TurnParty(this, turn)) return 0;
  PrintPosition(this);
  if (!RedrawAll()) return 0;
  return PromptCommand(this);
}

int CGame::ScrollViewMap(int dx, int dy) {
  if (!viewMap) return 0;
  viewMap->MovePos(dx, dy);
  return RedrawViewMap(this);
}

int CGame::CenterViewMap(double fractionX, double fractionY) {
  if (!viewMap) return 0;
  viewMap->SetPosByFraction(fractionX, fractionY);
  return RedrawViewMap(this);
}

int CGame::EndViewMap() {
  if (!CloseViewMap(this)) return 0;
  if (cheatMode) {
    // The cheat view map's own cheat mode (2) ends with it; no turn passes.
    if (cheatMode == 2) cheatMode = 0;
    if (!RedrawAll()) return 0;
    return PromptCommand(this);
  }
  RequestRedraw(this);
  EndPlayerTurn(this);
  return 1;
}
