// The current map's random encounters: its table (ENCTABLE: of its game
// data, the data set's enctab<e>.dat), made with the map's state, the
// initial encounters of a FILL table, and the roll of every world turn,
// which may place a creature or a trigger at a random free cell or run a
// script. Scripts may also ask any table for a creature that suits a terrain.
#pragma once

#include <cstdint>

class CGame;
class CGEncTable;
struct CGEncEntry;

// CGEncEntry::kind values that are not creatures.
inline constexpr uint16_t kEncKindTrigger = 5;
inline constexpr uint16_t kEncKindScript = 6;

// The table of the current map replaces the one held: none for ENCTABLE: 0;
// the count saved in ENCCOUNT carried over; a FILL table of a map not yet
// initialised places up to its maximum of encounters. 1, also without a
// table; 0 when the table file cannot be loaded (the map then has none) or
// an initial encounter fails.
int CreateRandomEncTable(CGame* game);
// The world turn's roll of the table. 1, or the encounter's result.
int CheckRandomEnc(CGame* game);
// Makes the entry's encounter. 1 made, 0 failed (with its message; nothing
// of it is left, and it does not count as standing).
int GenerateRandomEnc(CGame* game, const CGEncEntry* entry);
// A random free cell for the movement class (0 = EMPTY): ten random tries,
// then a scan onward from the last one. 1 found, 0 none.
int FindRandomEncLocation(CGame* game, int* column, int* row, uint16_t moveClass);
// 1 when an object on top blocks the class (creatures always do), when the
// empty cell's terrain blocks it, or on the party's cell.
int IsEncLocationBlocked(const CGame* game, uint16_t moveClass, int column, int row);
// A creature definition of the table whose movement class the terrain lets
// pass: the rolled entry, else the first creature entry that fits. 0 none.
uint16_t GetRandomEncCreature(CGame* game, CGEncTable* table, uint16_t terrain);
// The same from table number n of the data set, loaded for the question.
uint16_t GetRandomEncCreatureByID(CGame* game, int number, uint16_t terrain);
// The first entry of the kind (0 any; 1 also takes kind 0) and ID (0 any)
// whose creature the terrain (0 any) lets pass, or none.
const CGEncEntry* GetRandomEncMatch(const CGame* game, const CGEncTable* table, uint16_t kind, uint16_t id,
                                    uint16_t terrain);
