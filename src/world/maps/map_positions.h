// Positions on the current map: the edge region and border of a position
// beyond the edges (with the wrap), the border of one side, the three-deep
// return stack of exit points, the start string of a map being entered and
// lookups on the object map.
#pragma once

#include <cstdint>

class CGame;
class CGBorder;
struct CGQMapEntry;

// Edge regions, numbered as the border slots from 1: 1 N, 2 NE, 3 E, 4 SE,
// 5 S, 6 SW, 7 W, 8 NW; 0 inside the map.
int GetEdgeRegion(const CGame* game, int column, int row);
// The border record of a position's edge region; a WRAP border brings the
// position onto the map. The region, or 0 (nothing changed) inside the map
// or without a record for the region.
int GetBorderForPos(const CGame* game, CGBorder** border, int* region, int* column, int* row);
// The cell next to the party that a command aims at: in the first-person
// view the cell ahead; otherwise "-" and a direction key (not the space
// key). A cell beyond a wrapping edge is brought onto the map. 1 with the
// cell; 0 when cancelled or off the map ("NOT HERE!" on an overhead map).
int PromptTargetPosition(CGame* game, int* column, int* row);
// Side 0 N, 1 E, 2 S, 3 W; other sides none.
CGBorder* GetBorderBySide(const CGame* game, int side);

// The return stack: filled bottom first, a full stack has its top
// overwritten; an entry of map 0 is empty. Each 1.
int PushReturnPosition(CGame* game, uint16_t map, int16_t column, int16_t row);
int GetReturnPosition(const CGame* game, uint16_t* map, int16_t* column, int16_t* row);
int PopReturnPosition(CGame* game);
// Pops the top entry only while it is still the place given (map, column
// and row): a move that took the party there may already have used it up.
// 1 popped, 0 not.
int PopReturnPositionOf(CGame* game, uint16_t map, int16_t column, int16_t row);

// The words of a map's start string: N E S W U D O switch it on for that
// arrival, a BorderDirection (world/game/game_codes.h): the side arrived by,
// up, down, or kBorderNone for any other; then CRA removes every creature and TD <id> marks a trigger fired.
// 1, 0 on a bad word or a failure (with its message).
int ProcessMapStartString(CGame* game, const char* text, uint8_t arrival);

// The tile of a cell inside the current map (the caller checks the bounds).
uint16_t GetMapTile(const CGame* game, int column, int row);
// The tile at any position: a cell of the current map, or beyond its edge
// what the edge's border record shows there (fill, wrap or echo; 0 without
// a record and in the corners of an echo). 0 without a map.
uint16_t GetTerrainIDAt(const CGame* game, int column, int row);
// A new object map of the current map's size; the old one is deleted. 1 / 0.
int CreateQMap(CGame* game);
// The top entry of the cell when it is of the kind (0 any); with wrap a
// position beyond a wrapping edge is brought onto the map first.
CGQMapEntry* GetQMapObject(const CGame* game, int column, int row, uint16_t kind, int wrap);
