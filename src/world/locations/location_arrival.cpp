// Leaving by a location for another map (location_arrival.h).
#include "world/locations/location_arrival.h"

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/map_context.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "world/game/game_codes.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/locations/use_location.h"
#include "world/maps/map_entry.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/objects/creature_list.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/turns/border_move.h"
#include "world/turns/collision_shift.h"
#include "world/turns/map_triggers.h"
#include "world/turns/passability.h"

namespace {

// Where the party is to arrive, as the target steps decide it.
struct CArrival {
  // Stays 0 when neither the link nor the return stack names a map; FollowLinkToMap then shows the
  // link's message or reports an error instead of leaving.
  uint16_t map = 0;
  int x = 0;
  int y = 0;
  uint8_t facing = kFacingNone;
  // While 1, x and y are written to the party on arrival; 0 keeps the cell the party has after the
  // map change. facingSet does the same for the facing.
  int positionSet = 1;
  int facingSet = 1;
  int push = 0;
  int pop = 0;
  // Drops to 0 for a failure after the map change. The arrival carries on regardless, and
  // FollowLinkToMap hands the value back at its end.
  int result = 1;
};

// The move class of the body's definition comes first, then the character's own base class, and 0
// when no character is active.
uint16_t BodyMoveClass(const CGame* game) {
  const CGPC* pc = game->activeChar;
  if (pc && pc->body && pc->body->def) return pc->body->def->moveClass;
  return pc ? pc->baseMoveClass : 0;
}

int Blocked(const CGame* game, int column, int row) {
  return IsCellTerrainBlocked(game, column, row, BodyMoveClass(game), nullptr);
}

// Decides in layers, while the old map is still current: the link type sets a base, the position
// and direction types override parts of it, and the flags add stack changes. For example, an ENTER
// link used at (10, 7) first leaves the position to the new map; with posType OFFSET and link
// values (-2, 3) it becomes (8, 10) and positionSet is 1 again.
CArrival ChooseTarget(CGame* game, const CLocationLink& link) {
  CArrival arrival;
  arrival.map = link.map;
  arrival.x = game->partyColumn;
  arrival.y = game->partyRow;
  switch (link.type) {
    case kLinkNormal:
      // A negative coordinate, the default being -1, keeps the party's present one, so x = -1 and
      // y = 3 used at (10, 7) gives (10, 3).
      if (link.x >= 0) arrival.x = link.x;
      if (link.y >= 0) arrival.y = link.y;
      arrival.facing = link.facing == kFacingNone ? game->partyFacing : link.facing;
      break;
    case kLinkEnter:
      arrival.push = 1;
      arrival.positionSet = arrival.facingSet = 0;
      break;
    case kLinkExit: {
      int16_t column = 0, row = 0;
      // The return position supplies the map as well, replacing link.map. The entry is only read
      // here; it is removed later, in ChangeReturnStack, once the old map has been left.
      GetReturnPosition(game, &arrival.map, &column, &row);
      arrival.x = column;
      arrival.y = row;
      arrival.pop = 1;
      break;
    }
    case kLinkEnterBorder:
      // No cell is chosen yet: the borders that decide it belong to the new map, so ArriveAtBorder
      // does this after the change.
      arrival.push = 1;
      break;
    case kLinkObject:
      arrival.facing = link.facing;
      break;
    default:
      break;
  }
  switch (link.posType) {
    case kPlaceGiven:
      arrival.x = link.x, arrival.y = link.y, arrival.positionSet = 1;
      break;
    case kPlaceOffset:
      arrival.x += link.x, arrival.y += link.y, arrival.positionSet = 1;
      break;
    case kPlaceCurrent:
      arrival.x = game->partyColumn, arrival.y = game->partyRow, arrival.positionSet = 1;
      break;
    case kPlaceMap:
      arrival.positionSet = 0;
      break;
    default:
      break;
  }
  switch (link.dirType) {
    case kPlaceGiven:
      arrival.facing = link.facing, arrival.facingSet = 1;
      break;
    case kPlaceCurrent:
      arrival.facing = game->partyFacing, arrival.facingSet = 1;
      break;
    case kPlaceMap:
      arrival.facingSet = 0;
      break;
    default:
      break;
  }
  if (link.flags & kLocationEnter || link.defFlags & kLocationDefEnter) arrival.push = 1;
  // The flag drops the top return entry without using it as the target, so a link of another type
  // still leads to its own map. ClimbDescend sets it when the border it follows is an exit.
  if (link.flags & kLocationExit) arrival.pop = 1;
  return arrival;
}

// The return stack changes between leaving the old map and making the new
// one current, so the old map is saved as the party left it.
struct CStackChange {
  uint16_t map = 0;
  int16_t column = 0;
  int16_t row = 0;
  int push = 0;
  int pop = 0;
};

// SwitchToMap takes this as a callback; context must point to the CStackChange that
// FollowLinkToMap fills before the call.
void ChangeReturnStack(CGame* game, void* context) {
  const auto* change = static_cast<const CStackChange*>(context);
  if (change->push) PushReturnPosition(game, change->map, change->column, change->row);
  if (change->pop) PopReturnPosition(game);
}

// A border arrival: the new map's border start on the side the party comes
// in over; ENTERBORDER tries the further sides until one can be stood on.
void ArriveAtBorder(CGame* game, const CLocationLink& link, CArrival* arrival) {
  const int direction = game->borderDirection;
  // Whatever cell ChooseTarget picked is dropped for border links. Both marks return only if a
  // usable border start turns up below; otherwise the party keeps the cell it has after the
  // change.
  arrival->positionSet = arrival->facingSet = 0;
  if (link.type == kLinkBorder) {
    int start = -1, startX = -1, startY = -1;
    uint8_t arrivedBy = FitCode<uint8_t>(direction);
    if (direction == kBorderUp || direction == kBorderDown) {
      // The vertical borders are crossed over: a party that left upward comes in at the new map's
      // down border, and the reverse.
      const CGUDBorder* border = direction == kBorderUp ? game->map->downBorder : game->map->upBorder;
      if (border) startX = border->startX, startY = border->startY, start = 1;
    } else if (direction < kBorderUp) {
      arrivedBy = TurnedFacing(direction, 2);  // the side across from the one left by
      if (const CGBorder* border = GetBorderBySide(game, arrivedBy))
        startX = border->startX, startY = border->startY, start = 1;
    }
    // A negative start coordinate counts as no start at all, so the position stays unset.
    if (start > 0 && startX >= 0 && startY >= 0) {
      arrival->x = startX, arrival->y = startY;
      arrival->positionSet = arrival->facingSet = 1;
    }
    // Processed whether or not a border start was found. The code passed is the side arrived at
    // for the four sides, but the unturned direction for up and down.
    if (game->mapGameData && game->mapGameData->startText)
      ProcessMapStartString(game, game->mapGameData->startText, arrivedBy);
    return;
  }
  // Only directions below kBorderUp have a side to turn from.
  if (direction >= kBorderUp) return;
  for (int tried = 0; tried < kFacingCount; ++tried) {
    // The first pass turns by 2, which is the side across; each further pass turns one step more.
    // Sides without a border, without a start or with a blocked start cell are passed over.
    const int side = TurnedFacing(direction, 2 + tried);
    const CGBorder* border = GetBorderBySide(game, side);
    if (!border || border->startX < 0 || border->startY < 0) continue;
    if (Blocked(game, border->startX, border->startY)) continue;
    arrival->x = border->startX, arrival->y = border->startY;
    arrival->positionSet = arrival->facingSet = 1;
    return;
  }
}

// A coordinate outside the map comes in at 0, with a warning.
int ClampedCoordinate(int value, int size, const char* axis) {
  // Both ends fall back to 0, not to the nearest edge: with size 40, 39 is kept while -1 and 40
  // become 0.
  if (value >= 0 && value < size) return value;
  TDPrintLine("WARNING (Use Location): %s position %d out of bounds, using 0 instead", axis, value);
  return 0;
}

// Needs the new map to be current already, since borders, locations and blocked cells are looked
// up there. The order matters: target cell, alternative start, collision shift, clamping, then the
// body's facing and the view, so that each step works on the cell the one before it left.
void PlaceOnNewMap(CGame* game, const CLocationLink& link, CArrival* arrival) {
  if (link.type == kLinkBorder || link.type == kLinkEnterBorder) ArriveAtBorder(game, link, arrival);
  if (link.type == kLinkObject) {
    CGLocation* target = nullptr;
    for (int i = 1; game->locations && i <= game->locations->GetSize(); ++i) {
      auto* candidate = static_cast<CGLocation*>(game->locations->Get(i));
      // The search does not stop at a match, so among locations sharing an ID the last one in the
      // list is the destination.
      if (candidate && candidate->head.id == link.linkObject) target = candidate;
    }
    if (target) {
      arrival->x = target->head.x, arrival->y = target->head.y;
    } else {
      TDPrintLine("ERROR (Use Location): Destination object undefined");
      arrival->result = 0;
      // Without a destination the party keeps the cell it has, and only the result tells of the
      // failure.
      arrival->positionSet = 0;
    }
  }
  const int firstPerson = game->displayType == kDisplayFirstPerson;
  if (arrival->positionSet) SetPartyCell(game, arrival->x, arrival->y);
  if (arrival->facingSet) {
    // A facing is applied in first-person display only, and only if one was chosen. Otherwise the
    // mark is cleared, which matters below, where it also decides about turning the body and
    // moving the view.
    if (!firstPerson || arrival->facing == kFacingNone) arrival->facingSet = 0;
    else SetPartyFacing(game, arrival->facing);
  }
  const CGMap* map = game->map;
  // The alternative start is taken only when the chosen cell is blocked and the alternative is
  // not. EXIT links are left out, so they keep the cell from the return stack at this step.
  if (link.type != kLinkExit && map->altStartX >= 0 && map->altStartY >= 0 &&
      Blocked(game, game->partyColumn, game->partyRow) && !Blocked(game, map->altStartX, map->altStartY)) {
    SetPartyCell(game, map->altStartX, map->altStartY);
    SetPartyFacingOrKeep(game, map->altStartFacing);
    arrival->positionSet = arrival->facingSet = 1;
  }
  // Tested after the alternative start, so a shift begins from that cell if it was taken. A shift
  // value of 0 turns the step off.
  if (link.shift != 0 && IsPositionBlocked(game, BodyMoveClass(game), game->partyColumn, game->partyRow)) {
    int column = game->partyColumn, row = game->partyRow;
    const int byBorder = link.type == kLinkBorder || link.type == kLinkEnterBorder;
    // Both functions work on the local column and row, so the party's cell changes only after a
    // successful shift.
    const int shifted = byBorder ? BorderCollisionShift(game, &column, &row, link.shift, game->borderDirection)
                                 : CollisionShift(game, &column, &row, link.shift);
    if (shifted) {
      SetPartyCell(game, column, row);
      arrival->positionSet = 1;
    } else {
      TDPrintLine("ERROR (Use Location): Collision shift failed");
      arrival->result = 0;
    }
  }
  // A first-person map without a start facing of its own still needs the body turned to the
  // party's facing, even if the link set none.
  if (firstPerson && map->startFacing == kFacingNone) arrival->facingSet = 1;
  if (arrival->positionSet) {
    // Below 0 as well as past the far edge: an OFFSET may reach either way.
    const int column = ClampedCoordinate(game->partyColumn, game->mapWidth, "X");
    const int row = ClampedCoordinate(game->partyRow, game->mapHeight, "Y");
    SetPartyCell(game, column, row);
  }
  if (arrival->facingSet) TurnActiveBodyToPartyFacing(game);
  const int locks = (map->flags & kMapLockView) != 0;
  // With no new cell, no new facing and no view lock, the view stays as the map change left it.
  if (!arrival->positionSet && !arrival->facingSet && !locks) return;
  if (locks) {
    if (!SetScreenLockingByMap(game)) arrival->result = 0;
  } else if (!SetViewPos(game, game->partyColumn, game->partyRow)) {
    TDPrintLine("ERROR (Use Location): Display move failed (%d, %d)", game->partyColumn, game->partyRow);
    arrival->result = 0;
  }
}

}  // namespace

// Chooses the target on the old map, switches, then places the party and runs the new map's start
// script. Past the switch only the copied link and the game's own state may be used, as the old
// map's locations can be gone.
int FollowLinkToMap(CGame* game, const CLocationLink& link) {
  CArrival arrival = ChooseTarget(game, link);
  if (arrival.map == 0) {
    // A link without a map can consist of its message alone; that counts as done.
    if (link.hasMessage) {
      TDPrintLines(link.message.c_str());
      TDNewLine();
      return 1;
    }
    TDPrintLine("ERROR (Use Location): Illegal link map value 0");
    return 0;
  }
  // A map that cannot be entered is known before this one is left: the party
  // stays, told why. The cell on it is fitted to the map on arrival.
  if (!CheckMapArrival(game, arrival.map, 0, 0)) return 0;
  // Must come before the switch, which it affects. It is only ever switched on here, so a request
  // already made by ClimbDescend for a border survives.
  if (link.buffering) SetLeaveMapBufferOnly(game, 1);
  CStackChange change;
  change.map = game->map ? game->map->id : 0;
  change.column = FitCode<int16_t>(game->partyColumn);
  change.row = FitCode<int16_t>(game->partyRow);
  change.push = arrival.push;
  change.pop = arrival.pop;
  switch (SwitchToMap(game, arrival.map, link.doAutosave, ChangeReturnStack, &change)) {
    case kSwitchDone:
      break;
    case kSwitchMovedOn:
      // A script of the map's set-up placed the party: the link is done.
      return 1;
    case kSwitchStayed:
      // Told why; the party stays at the location, where it can try again.
      SetLeaveMapBufferOnly(game, 0);
      return 1;
    default:
      TDPrintLine("ERROR (Use Location): Load/apply map failed");
      return 0;
  }
  PlaceOnNewMap(game, link, &arrival);
  // The body follows only now, when the fallbacks have settled the party's cell.
  MoveActiveBodyToPartyCell(game);
  SetMapEntryReason(game, link.doTriggers ? kEntryMapChangedWithTriggers : kEntryMapChanged);
  // Taken after the switch, so IsLeft below tells whether the start script left the new map, not
  // the old one.
  const CMapContext arrived;
  if (game->mapGameData && game->mapGameData->startScript)
    RunScriptByID(game, game->mapGameData->startScript, kScriptTypeStart);
  // A start script that moved the party on placed it: the rest of the
  // arrival (its message, a split, the triggers) belongs to the map the
  // link led to.
  if (arrived.IsLeft()) return arrival.result;
  if (!game->RedrawAll()) {
    TDPrintLine("ERROR (Use Location): Redraw failed");
    return 0;
  }
  // Index 1 holds the arrival's effect and sound; UseLocation has already played index 0 before
  // departure.
  ShowLocationArrival(game, link.hasAfterMessage ? link.afterMessage.c_str() : nullptr, link.fx[1], link.sounds[1],
                      link.defFlags);
  VerifyCreatureList(game);
  if (game->party && game->mapGameData && game->mapGameData->partySplit == kSplitAlways) {
    // Only a BORDER link over one of the sides hands its direction to the split; ENTERBORDER and
    // vertical arrivals pass kSplitNoSide.
    const int byBorderSide = link.type == kLinkBorder && game->borderDirection < kBorderUp;
    SplitPartyAndRedraw(game, byBorderSide ? game->borderDirection : kSplitNoSide);
  }
  if (link.flags & kLocationCheckTriggers) {
    SetMapEntryReason(game, kEntryMapChangedWithTriggers);
    // Cleared only at this point because the border placement and the split above still read the
    // direction.
    SetBorderDirection(game, kBorderNone);
    CheckActiveBodyTriggers(game);
  }
  return arrival.result;
}
