// Splitting the party into members who take turns one after another on the
// map, and joining it again. While split, the split slot names the member
// whose turn it is and the party position is that member's.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/utilities/map_context.h"

class CGame;

// SplitParty directions.
inline constexpr int kSplitNorth = 0;
inline constexpr int kSplitEast = 1;
inline constexpr int kSplitSouth = 2;
inline constexpr int kSplitWest = 3;
inline constexpr int kSplitHere = 4;
// An arrival by no side of the map (through a location, out of a vehicle):
// the members stand on the party's cell, as for kSplitHere.
inline constexpr int kSplitNoSide = 5;

// The map's split modes (PARTYSPLIT): none given, never, allowed, always,
// allowed while no enemy is near, allowed while no hostile creature is on
// the map.
inline constexpr uint8_t kSplitNotGiven = 0;
inline constexpr uint8_t kSplitNever = 1;
inline constexpr uint8_t kSplitAllowed = 2;
inline constexpr uint8_t kSplitAlways = 3;
inline constexpr uint8_t kSplitECheck = 4;
inline constexpr uint8_t kSplitHostile = 5;

// SplitParty results.
inline constexpr int kSplitDone = 1;
inline constexpr int kSplitRefused = 2;

// Whether a party exists and is split.
int IsSplit(const CGame* game);

// Who is in the party, for a loop over its members to tell a join or a
// leave: the list, then each slot's member and ID.
using CPartyMembership = std::vector<std::pair<const void*, uint16_t>>;
CPartyMembership PartyMembership(const CGame* game);

// For a loop over the members, the creatures or the objects of the map that
// runs a script, a power or a death for each: the loop goes on while the
// party stands on the map it began on, split or whole as it was then, made
// of the same members in the same slots (a join, a leave or a disbanding
// inside ends it: the slots it would go on with are another party's).
class CPartyLoopWatch {
 public:
  explicit CPartyLoopWatch(const CGame* game);
  int Holds() const;

 private:
  const CGame* game_;
  int split_;
  CPartyMembership members_;
  CMapContext context_;
};

// The members fan out in a line across the direction, alternately left and
// right of the party's cell and one step further every second member; a
// side that meets the map's edge or an obstacle keeps its later members on
// the party's cell. The first member on the map and alive takes the turn.
// kSplitRefused without a party, while split, aboard a vehicle, with fewer
// than 2 slots, when no member can stand or when nobody can act.
int SplitParty(CGame* game, int direction);
// SplitParty, and on a split the redraw and the flash of the active member.
int SplitPartyAndRedraw(CGame* game, int direction);
// The party is one again: the member active when it split takes the active
// role back where the party stands ("WARNING: Could not restore original
// active character %d" when it cannot). 1.
int UnsplitParty(CGame* game);
// 1 when the living members stand close enough in an unbroken line from the
// active member to join (always next to an edge that wraps); 0 otherwise or
// on an error.
int UnsplitPartyValid(CGame* game);
