// Whether a mover of a movement class may enter a terrain, a map cell or the
// object on top of one. Classes below 1000 are terrain codes (BLOCKED 1,
// UNBLOCKED 2, ALL 3, EMPTY 4, LAND 5, WATER 6 or a scenario's own terrain);
// 1000 and more name a terrain group of Terrain.dat, which lists the
// terrains its movers may enter. Creatures and the party share these tests.
#pragma once

#include <cstdint>

class CGame;

// Movement classes and terrains of the terrain keywords.
inline constexpr uint16_t kTerrainBlocked = 1;
inline constexpr uint16_t kTerrainUnblocked = 2;
inline constexpr uint16_t kTerrainAll = 3;
inline constexpr uint16_t kTerrainEmpty = 4;
inline constexpr uint16_t kTerrainGroupBase = 1000;

// 1 blocked, 0 passable: classes 0 and 1 are always blocked and ALL never;
// terrains 0 and UNBLOCKED are open and BLOCKED blocks; UNBLOCKED passes the
// rest; a group passes the terrains it lists (a group missing from the
// loaded groups, or without terrains, passes none); any other class passes
// only its own terrain.
int IsTerrainBlocked(const CGame* game, uint16_t terrain, uint16_t moveClass);
// The map tile of a cell inside the current map decides: tile 0 is open in
// the first-person view and for ALL, blocked otherwise (its terrain not
// written); a tile without a record blocks; else its terrain goes to
// *terrain (when given) and IsTerrainBlocked decides. 1 blocked.
int IsCellTerrainBlocked(const CGame* game, int column, int row, uint16_t moveClass, uint16_t* terrain);
// Whether the top object of a cell blocks: an empty cell sets *empty and
// gives 0; EMPTY, and any creature while creatures block, always block;
// else the object's tile for the current view decides (tile 0 does not
// block), its terrain going to *terrain. *empty is cleared on a cell with
// an object; either out value may be null.
int IsCellObjectBlocked(const CGame* game, int* empty, int column, int row, uint16_t moveClass, int creaturesBlock,
                        uint16_t* terrain);
// A blocking top object (creatures not counted) or, on a cell without
// objects, its terrain. 1 blocked.
int IsPositionBlocked(const CGame* game, uint16_t moveClass, int column, int row);
// The NPCTERRAIN of the trigger on the cell, when it has one, tested
// against the class; 0 without triggers, a trigger or a value. 1 blocked.
int IsTriggerTerrainBlocked(const CGame* game, int column, int row, uint16_t moveClass);
// The first of the cells north, east, south and west of (column, row),
// past the map's edges as their borders show them, whose tile is not 0 and
// whose terrain the class may enter: its tile and terrain into the outs
// (either may be null). 1 found, 0 none.
int FindPassableNeighbour(const CGame* game, int column, int row, uint16_t moveClass, uint16_t* tile,
                          uint16_t* terrain);
// The movement class of the active character's body, 0 without one.
uint16_t ActiveMoveClass(const CGame* game);
