// save.dat, the game object's own file in save\Default<n>: the header line,
// an empty line, then one keyword line per value that is set, in this order:
//
//   DATAID: <n>                         always (not read back)
//   EXITMAP: / EXITMAP2: / EXITMAP3:    <map> <column> <row>, per exit point in use
//   LIGHT: <points> <strength>          LIGHTTIMER: <timer>
//   FOOD: <period> <counter>            XTURNS: <turns>       WON: <won>
//   BORDERDIR: <direction>              always
//   TES: <state>                        TESPOINTS: <points> <rate> <rate> <rate>
//   INVORDER: <id> ...                  the player's own inventory order
//
// One table drives the writer and the reader, so a value cannot be written
// and forgotten on reading. Unknown keywords are skipped.
#pragma once

#include <cstdint>
#include <string>

class CDataFile;
class CGame;

// The bit of CGame::saveBits that marks the player's own inventory order,
// which save.dat then carries.
inline constexpr uint8_t kSaveBitInvOrder = 1;

// Writes save\Default<n>\save.dat whole or not at all. 0 when any line fails
// (the INVORDER line included), after its error line; the old file then stays.
int SaveGameDat(CGame* game);
// save\Default<n>\save.dat (the stage's while one is open).
std::string SaveDatPath(const CGame* game);
// Reads save\Default<n>\save.dat into the game. 0 when it cannot be opened,
// lacks a line the writer always writes (DATAID:, BORDERDIR:) or holds an
// inventory order that cannot be read, after the file is named.
int LoadGameDat(CGame* game);
// The same from an open reader (a file, or bytes in memory).
int LoadGameDat(CGame* game, CDataFile& reader);
