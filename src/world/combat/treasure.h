// Giving treasure: a table's contents to the active character or into a
// container, when something is found (kind 1), a creature is killed by the
// party (kind 2) or a container is opened or filled (kind 3). With the
// extended tables of treasureex.dat loaded the game uses them only, else the
// simple tables of treasure.dat. What does not fit goes on the ground (or, for
// the extended tables, into the vehicle's cargo).
#pragma once

#include <cstdint>

class CGame;
class CGTreasureExTable;
struct CIContainer;

inline constexpr uint8_t kTreasureFound = 1;
inline constexpr uint8_t kTreasureKill = 2;
inline constexpr uint8_t kTreasureContainer = 3;

// Table tableID, or the given extended table, of the kind; into container
// (whose weight capacity is capacity, 0 none) when one is given. 1 / 0.
int GiveTreasure(CGame* game, uint16_t tableID, const CGTreasureExTable* table, uint8_t kind, CIContainer* container,
                 int capacity);
// A simple table to the active character. 1, 0 when the tables, the table or
// an item could not be had.
int ApplyTreasure(CGame* game, uint16_t tableID, uint8_t kind);
// An extended table and, through its S entries, the tables it names (depth
// counts them; at 64 the walk stops with an error). The gold total and the
// nothing-given mark accumulate over the walk. 1 / 0.
int ApplyTreasureTableEx(CGame* game, int depth, uint16_t tableID, const CGTreasureExTable* table, uint8_t kind,
                         int32_t* gold, uint8_t* nothingGiven, CIContainer* container, int capacity);
