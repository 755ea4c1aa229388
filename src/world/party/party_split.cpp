/*
 * Splits the party into bodies standing on their own cells and joins it again. A nonzero splitSlot
 * marks the split, while activeSlotAtSplit remembers which slot led before it. SplitParty sets
 * both, hands the lead to the first member found, fans the bodies out and passes the turn on if
 * that member sleeps; UnsplitParty clears both and brings the leader back. UnsplitPartyValid only
 * judges whether the bodies stand close enough, and UnsplitParty doesn't call it.
 * ChangeActiveMember reads the split state, so splitSlot must be set or cleared before that call.
 */
#include "world/party/party_split.h"

#include <cstdlib>
#include <vector>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "world/game/game.h"
#include "world/game/view/screen_lock.h"
#include "world/party/party_active.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/turns/party_turns.h"
#include "world/turns/passability.h"
#include "world/turns/terrain_beyond.h"

namespace {

// The member must have a body; a body without a definition counts as class 0.
uint16_t BodyMoveClass(const CGPC* member) { return member->body->def ? member->body->def->moveClass : 0; }

void PlaceBody(CGCreature* body, int column, int row) {
  body->head.x = FitCode<int16_t>(column);
  body->head.y = FitCode<int16_t>(row);
}

// The cell d steps to the left (odd count) or the right (even count) of the
// direction, across it.
void SideCell(int direction, int count, int column, int row, int* x, int* y) {
  // Counts 1, 2, 3, 4 give distances 1, 1, 2, 2 on alternating sides: heading north from column 10
  // they land on 9, 11, 8 and 12. Count 0 gives distance 0, the party's own cell.
  const int d = (count + 1) / 2;
  const int sign = (count & 1) ? -1 : 1;
  *x = column;
  *y = row;
  switch (direction) {
    case kSplitNorth: *x = column + sign * d; break;
    case kSplitSouth: *x = column - sign * d; break;
    case kSplitEast: *y = row + sign * d; break;
    case kSplitWest: *y = row - sign * d; break;
    default: break;
  }
}

// Every member's body gets its cell: the active one the party's, the others
// fanned out to the sides while each side stays open.
void PlaceMembers(CGame* game, int direction) {
  int placed = 0;
  bool sideBlocked[2] = {false, false};  // by the parity of the count
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    CGPC* member = GetPartyMemberByPos(game->party, slot);
    if (!member || !member->body) continue;
    // The active member and those sent to the party's cell use up a count too, so the sides keep
    // alternating.
    const int count = placed++;
    if (member == game->activeChar || sideBlocked[count & 1]) {
      PlaceBody(member->body, game->partyColumn, game->partyRow);
      continue;
    }
    int x = 0, y = 0;
    SideCell(direction, count, game->partyColumn, game->partyRow, &x, &y);
    int16_t column = FitCode<int16_t>(x), row = FitCode<int16_t>(y);
    // This member still gets the cell the call leaves in column and row, with a coordinate outside
    // the map replaced by the party's. The side then closes to later members.
    if (GetTerrainBeyondShort(game, &column, &row, nullptr)) {
      if (column < 0 || column >= game->mapWidth) column = FitCode<int16_t>(game->partyColumn);
      if (row < 0 || row >= game->mapHeight) row = FitCode<int16_t>(game->partyRow);
      sideBlocked[count & 1] = true;
    }
    // Closing the side keeps later members from being set down past an obstacle: heading north
    // from column 10, a blocked 9 also rules out 8.
    if (IsPositionBlocked(game, BodyMoveClass(member), column, row)) {
      column = FitCode<int16_t>(game->partyColumn);
      row = FitCode<int16_t>(game->partyRow);
      sideBlocked[count & 1] = true;
    }
    PlaceBody(member->body, column, row);
  }
}

// Whether the party crossing the border comes in on the other side.
int CrossingWraps(const CGame* game, int slot) {
  const CGBorder* border = game->map ? game->map->borders[slot] : nullptr;
  return border && border->action == kCrossWrap;
}

// Near an edge that wraps the members may stand on both sides of it.
int NearWrappingEdge(const CGame* game, int column, int row, int reach) {
  // On a map 64 wide with a reach of 3, column 61 is already near the east edge (61 + 3 = 64), and
  // column 2 near the west one.
  return (column + reach >= game->mapWidth && CrossingWraps(game, kBorderE)) ||
         (column - reach < 0 && CrossingWraps(game, kBorderW)) ||
         (row + reach >= game->mapHeight && CrossingWraps(game, kBorderS)) ||
         (row - reach < 0 && CrossingWraps(game, kBorderN));
}

// How many cells the offset lies in the direction.
int AlongDirection(int direction, int dx, int dy) {
  // Rows grow southward, so north negates dy. An offset against the direction comes out negative.
  switch (direction) {
    case kSplitNorth: return -dy;
    case kSplitEast: return dx;
    case kSplitSouth: return dy;
    default: return -dx;
  }
}

}  // namespace

int IsSplit(const CGame* game) { return game->party && game->splitSlot != 0; }

CPartyLoopWatch::CPartyLoopWatch(const CGame* game)
    : game_(game), split_(IsSplit(game)), members_(PartyMembership(game)) {}

// Takes a fresh snapshot and compares it with the one from construction, so a member added,
// removed or moved to another slot makes this fail, as does a split or a join.
int CPartyLoopWatch::Holds() const {
  return context_.Holds() && IsSplit(game_) == split_ && PartyMembership(game_) == members_;
}

CPartyMembership PartyMembership(const CGame* game) {
  CPartyMembership members;
  const CVPList* party = game ? game->party : nullptr;
  // The list's own address comes first, so a replaced list differs even with the same members.
  // Empty slots are recorded too, which keeps each member tied to its position.
  members.emplace_back(party, 0);
  for (int slot = 1; party && slot <= party->GetSize(); ++slot) {
    const CGPC* member = GetPartyMemberByPos(party, slot);
    members.emplace_back(member, member ? member->id : 0);
  }
  return members;
}

int SplitParty(CGame* game, int direction) {
  if (!game || !game->party || game->splitSlot != 0 || game->party->GetSize() < 2) return kSplitRefused;
  if (!game->activeChar || game->activeChar->vehicle) return kSplitRefused;
  CGPC* first = nullptr;
  int firstSlot = 0;
  if (!GetPartyMember(game->party, 1, &first, &firstSlot, nullptr)) return kSplitDone;
  if (!first) return kSplitRefused;

  // Must be read before the active member changes below, or the slot of the original leader is
  // lost.
  game->activeSlotAtSplit = FitCode<uint8_t>(GetPartyPosition(game->party, game->activeChar));
  game->splitSlot = FitCode<uint8_t>(firstSlot);
  if (first != game->activeChar) {
    ChangeActiveMember(game, first);
    ShowActiveMember(game);
  }
  PlaceMembers(game, direction);

  if (game->activeChar->body->asleep == 0) return kSplitDone;
  CGPC* able = FindPartyMember(game->party, kFindAble, 0);
  if (!able) {
    // Nobody could take a turn: the party stays together.
    UnsplitParty(game);
    return kSplitRefused;
  }
  // As the party counts as split, this leaves the new member's body on its fanned-out cell; the
  // party's cell and the view are then moved to that body.
  ChangeActiveMember(game, able);
  game->splitSlot = FitCode<uint8_t>(GetPartyPosition(game->party, able));
  SetPartyCellToBody(game, able->body);
  ShowActiveMember(game);
  MoveViewLocked(game, game->partyColumn, game->partyRow);
  return kSplitDone;
}

int SplitPartyAndRedraw(CGame* game, int direction) {
  const int result = SplitParty(game, direction);
  if (result == kSplitDone) {
    game->RedrawAll();
    FlashActiveChar(game);
  }
  return result;
}

int UnsplitParty(CGame* game) {
  if (!game) return 0;
  // Cleared first so that ChangeActiveMember below sees a whole party and gives the leader's body
  // the party's cell and facing.
  game->splitSlot = 0;
  if (game->party && game->activeSlotAtSplit != 0) {
    // The leader by its slot: it may be waiting off the map.
    CGPC* original = GetPartyMemberByPos(game->party, game->activeSlotAtSplit);
    // If the remembered leader isn't alive, another member is looked up from its slot. Finding
    // none only prints the warning: the active member stays and the result is still 1.
    if (!IsMemberAlive(original) &&
        !GetPartyMember(game->party, game->activeSlotAtSplit, &original, nullptr, nullptr))
      original = nullptr;
    if (original && original->body) {
      if (original != game->activeChar) {
        PlaceBody(original->body, game->partyColumn, game->partyRow);
        ChangeActiveMember(game, original);
        UpdatePartyDisplay(game);
      }
    } else {
      TDPrintLine("WARNING: Could not restore original active character %d", game->activeSlotAtSplit);
    }
  }
  game->activeSlotAtSplit = 0;
  return 1;
}

int UnsplitPartyValid(CGame* game) {
  const int size = game && game->party ? game->party->GetSize() : 0;
  if (size <= 0) {
    TDPrintLine("ERROR (UnsplitPartyValid): Could not get party size");
    return 0;
  }
  const CGCreature* active = game->activeChar ? game->activeChar->body : nullptr;
  if (!active) return 0;
  const int reach = size - 1;
  // Across a wrapping edge plain differences mislead: on a map 64 wide, columns 63 and 0 adjoin
  // but differ by 63. The distance and line tests are therefore skipped.
  if (NearWrappingEdge(game, active->head.x, active->head.y, reach)) return 1;

  int living = 0;
  int farthest = 0;
  int direction = kSplitNorth;
  for (int slot = 1; slot <= size; ++slot) {
    const CGPC* member = GetPartyMemberByPos(game->party, slot);
    if (!IsMemberAlive(member)) continue;
    ++living;
    const int dx = member->body->head.x - active->head.x;
    const int dy = member->body->head.y - active->head.y;
    const int distance = ApproxDistance(dx, dy);
    if (distance > reach) return 0;
    if (distance > farthest) {
      farthest = distance;
      // The farthest member sets the direction of the line; equal offsets such as 2 and 2 count as
      // vertical.
      if (std::abs(dx) > std::abs(dy)) direction = dx > 0 ? kSplitEast : kSplitWest;
      else direction = dy > 0 ? kSplitSouth : kSplitNorth;
    }
  }
  // Tighter than reach, which counts all slots: in a party of four with two living, they may be at
  // most 1 apart.
  if (farthest > living - 1) return 0;
  if (living <= 2) return 1;

  // The members must stand in an unbroken line along the direction.
  std::vector<bool> marked(living, false);
  int largest = 0;
  for (int slot = 1; slot <= size; ++slot) {
    const CGPC* member = GetPartyMemberByPos(game->party, slot);
    if (!IsMemberAlive(member)) continue;
    const int along = AlongDirection(direction, member->body->head.x - active->head.x,
                                     member->body->head.y - active->head.y);
    // Keeps the index inside marked and leaves out the active member itself, at 0, and members
    // behind it.
    if (along < 1 || along > living - 1) continue;
    marked[along] = true;
    if (along > largest) largest = along;
  }
  // Four living with members at 1 and 3 fail, because step 2 is unmarked; 1 and 2 pass.
  for (int step = 1; step <= largest; ++step)
    if (!marked[step]) return 0;
  return 1;
}
