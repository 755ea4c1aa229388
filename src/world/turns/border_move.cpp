#include "world/turns/border_move.h"

#include <string>

#include "display/maps/map.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/map_context.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "world/game/game_codes.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/maps/map_bits.h"
#include "world/maps/map_entry.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/turns/collision_shift.h"
#include "world/turns/passability.h"
#include "world/turns/turn_cycle.h"
#include "world/zoom/zoom_encounter.h"
#include "world/party/party_split.h"

namespace {


// What the crossing needs of the border record: the record belongs to the
// map being left, which leaving frees.
struct CCrossing {
  uint8_t action = kCrossBlocked;
  std::string message;
  uint16_t targetMap = 0;
  int x = 0, y = 0;  // LINK: the target cell; EXIT and LINKWRAP: the step
  uint8_t facing = kFacingNone;  // none keeps the party's
  uint8_t shift = 0;
  uint8_t flags = 0;
};

CCrossing ReadCrossing(const CGame* game, const CGBorder* border) {
  CCrossing crossing;
  if (!border) return crossing;
  crossing.action = border->action;
  if (border->message && border->message[0]) crossing.message = border->message;
  crossing.targetMap = border->targetMap;
  crossing.x = border->x;
  crossing.y = border->y;
  crossing.facing = border->facing;
  crossing.shift = border->shift ? border->shift : game->map->allBorderShift;
  crossing.flags = border->flags;
  return crossing;
}

// A refusal on a line of its own, the refusal sound and the prompt. kHandled.
BorderCrossing RefuseCrossing(CGame* game, const char* text) {
  TDNewLine();
  TDPrintLine("%s", text);
  PlaySoundID(game, kRefusalSound, 0);
  PromptCommand(game);
  return BorderCrossing::kHandled;
}

int AskToExit() {
  TDNewLine();
  TDPrint("Are you sure you wish to exit? ");
  return AskYesNo();
}

// A split party leaves one member at a time, all by the same side, and only
// from a map that splits its party always. kGoOn when the member
// leaving is the last on the map (the party leaves as a whole), else the
// step is answered here.
BorderCrossing LeaveAsSplitMember(CGame* game, int side) {
  if (!game->mapGameData || game->mapGameData->partySplit != kSplitAlways)
    return RefuseCrossing(game, "You may not exit here when the party is split");
  if (game->partyExitDirection != kExitNone && game->partyExitDirection != DirectionCode(side))
    return RefuseCrossing(game, "You must use the same exit as the rest of your party");
  if (CountPartyMembers(game->party, kCountOnMapAlive) <= 1) return BorderCrossing::kGoOn;
  if (!AskToExit()) {
    PromptCommand(game);
    return BorderCrossing::kHandled;
  }
  if (game->activeChar && game->activeChar->body) game->activeChar->body->head.state = kObjectOffMap;
  PlaySoundID(game, FitCode<uint16_t>(game->moveSound), 0);
  // Set before the turn ends: when the members left behind are gone by the
  // end of it, the party follows its leavers out by this side.
  game->partyExitDirection = DirectionCode(side);
  EndPlayerTurn(game);
  return BorderCrossing::kHandled;
}

// Past an edge of a map of that size: the far edge.
void WrapToFarEdge(int* column, int* row, int width, int height) {
  if (*column < 0) *column = width - 1;
  else if (*column >= width) *column = 0;
  if (*row < 0) *row = height - 1;
  else if (*row >= height) *row = 0;
}

int SideWraps(const CGame* game, int side) {
  const CGBorder* border = GetBorderBySide(game, side);
  return border && border->action == kCrossWrap;
}

// An arrival outside the new map is brought onto it: to the far edge where
// that edge wraps, else to the nearest edge.
void BringOntoMap(const CGame* game, int* column, int* row) {
  const int width = game->mapWidth, height = game->mapHeight;
  if (*column < 0) *column = SideWraps(game, 3) ? width - 1 : 0;
  else if (*column >= width) *column = SideWraps(game, 1) ? 0 : width - 1;
  if (*row < 0) *row = SideWraps(game, 0) ? height - 1 : 0;
  else if (*row >= height) *row = SideWraps(game, 2) ? 0 : height - 1;
}

// Everything of the arrival on the new map after it stands: the party's
// cell and facing, the view, the border's message, the movement sound, the
// new map's start script and the turn.
BorderCrossing Arrive(CGame* game, const CCrossing& crossing, int side, int isParty, int column, int row) {
  BringOntoMap(game, &column, &row);
  if (isParty && crossing.shift && IsPositionBlocked(game, ActiveMoveClass(game), column, row) &&
      !BorderCollisionShift(game, &column, &row, crossing.shift, side))
    return BorderCrossing::kFailed;
  SetPartyCell(game, column, row);
  if (IsFirstPerson(game)) SetPartyFacingOrKeep(game, crossing.facing);
  PlaceActiveBody(game);
  SetMovedThisTurn(game, DirectionCode(side));
  if (ViewFollowsParty(game) && !SetViewPos(game, column, row)) {
    TDPrintLine("ERROR: Display move failed");
    return BorderCrossing::kFailed;
  }
  // Border texts are printed as they stand, never used as a format.
  if (!crossing.message.empty()) TDPrintLine("%s", crossing.message.c_str());
  PlaySoundID(game, FitCode<uint16_t>(game->moveSound), 0);
  RequestRedraw(game);
  const CMapContext arrived;
  if (game->mapGameData && game->mapGameData->startScript)
    RunScriptByID(game, game->mapGameData->startScript, kScriptTypeStart);
  // A start script that moved the party on placed it: the first-turn mark
  // and the arrival triggers belong to the map the border led to. The turn
  // ends all the same, as a location's use ends it.
  if (arrived.Holds()) {
    if (crossing.flags & kBorderCrFirstTurn) SetMapBits(game, kMapBitCreaturesAct);
    SetMapEntryReason(game, (crossing.flags & kBorderDoTriggers) ? kEntryMapChangedWithTriggers : kEntryMapChanged);
  }
  EndPlayerTurn(game);
  return BorderCrossing::kHandled;
}

}  // namespace

BorderCrossing BorderMove(CGame* game, int* column, int* row, const CGBorder* border, int side, int isParty) {
  if (!game || !game->map || !column || !row) return BorderCrossing::kFailed;
  if (game->encounterKillsToWin != 0) return RetreatZoomMap(game, 0) ? BorderCrossing::kHandled : BorderCrossing::kFailed;
  CCrossing crossing = ReadCrossing(game, border);
  if (crossing.action > kCrossLinkWrap) {
    TDNewLine();
    TDPrintLine("ERROR (BorderMove): Invalid border type %d", crossing.action);
    return BorderCrossing::kFailed;
  }
  if (crossing.action == kCrossBlocked) {
    if (!crossing.message.empty()) return RefuseCrossing(game, crossing.message.c_str());
    return RefuseCrossing(game, IsFirstPerson(game) ? "--BLOCKED!" : "--INVALID MOVE!");
  }

  int x = *column, y = *row;
  int reverseDirection = 0;
  int16_t exitColumn = 0, exitRow = 0;
  if (crossing.action == kCrossExit) {
    uint16_t map = 0;
    GetReturnPosition(game, &map, &exitColumn, &exitRow);
    crossing.targetMap = map;
    x = exitColumn + crossing.x;
    y = exitRow + crossing.y;
    reverseDirection = crossing.x == 0 && crossing.y == 0;
  } else if (crossing.action == kCrossLink) {
    x = crossing.x;
    y = crossing.y;
  }
  if ((crossing.action == kCrossExit || crossing.action == kCrossLinkWrap) && crossing.facing == kFacingNone)
    crossing.facing = game->partyFacing;

  const int leaving = crossing.action != kCrossWrap;
  if (leaving && isParty && game->splitSlot != 0) {
    const BorderCrossing split = LeaveAsSplitMember(game, side);
    if (split != BorderCrossing::kGoOn) return split;
  }
  if (crossing.action == kCrossWrap || crossing.action == kCrossLinkWrap) {
    WrapToFarEdge(&x, &y, game->mapWidth, game->mapHeight);
    if (crossing.action == kCrossLinkWrap) {
      x += crossing.x;
      y += crossing.y;
    }
  }
  if (!leaving) {
    if (!crossing.message.empty()) TDPrintLine("%s", crossing.message.c_str());
    *column = x;
    *row = y;
    return BorderCrossing::kGoOn;
  }

  if (crossing.targetMap == 0) {
    TDNewLine();
    TDPrintLine("ERROR (BorderMove): Link map undefined");
    return BorderCrossing::kFailed;
  }
  if (isParty && !AskToExit()) {
    PromptCommand(game);
    return BorderCrossing::kHandled;
  }
  // The party stays at the edge, told why, when the far side cannot take it
  // (a wrap onto another map is fitted to it on arrival); the crossing fails
  // as a failed entry does.
  const int wraps = crossing.action == kCrossLinkWrap;
  if (!CheckMapArrival(game, crossing.targetMap, wraps ? 0 : x, wraps ? 0 : y)) return BorderCrossing::kFailed;
  const CMapContext context;
  RunMapExitScript(game);
  // An exit script that took the party elsewhere ends the crossing there.
  if (context.IsLeft()) {
    PromptCommand(game);
    return BorderCrossing::kHandled;
  }
  if (game->party) {
    if (game->splitSlot != 0) ReturnLivingMembers(game->party);
    ClearPartyDelays(game->party);
  }
  switch (SwitchToMap(game, crossing.targetMap)) {
    case kSwitchDone:
      break;
    case kSwitchMovedOn:
      // A script of the map's set-up placed the party; the border's own
      // arrival belongs to a map the party is not on. Its map stood, so the
      // exit point is used up, unless the script's own moves took its place.
      if (crossing.action == kCrossExit) PopReturnPositionOf(game, crossing.targetMap, exitColumn, exitRow);
      PromptCommand(game);
      return BorderCrossing::kHandled;
    case kSwitchStayed:
      PromptCommand(game);  // told why; the party stays at the edge
      return BorderCrossing::kHandled;
    default:
      return BorderCrossing::kFailed;
  }
  // The exit point is used up only once its map stands again.
  if (crossing.action == kCrossExit) PopReturnPosition(game);
  if (reverseDirection) SetBorderDirection(game, TurnedFacing(game->borderDirection, 2));
  *column = x;
  *row = y;
  return Arrive(game, crossing, side, isParty, x, y);
}

void SetBorderDirection(CGame* game, uint8_t direction) {
  if (game) game->borderDirection = direction;
}
