// The scenario data a game loads when it starts and frees when it ends:
// the configuration, the definition lists, the rule tables and the sound set.
#pragma once

#include <cstdint>
#include <vector>

class CGame;
class CVPIList;
class CVPList;
class CVPTList;
struct CGCSpellList;
struct CGTerrainGroupList;

// In order: scenario.dat and version.dat, the definitions of creatures,
// NPCs, locations, vehicles and items, Terrain.dat, TerrainInfo.dat,
// treasure.dat, treasureex.dat, effects.dat, resistance.dat, classes.dat
// with its RACES and GENDER sections, cspells.dat, then the sound set. A file
// that cannot be read leaves its table absent (its reader says why) and
// loading goes on. 1. For a game that has none yet (ReloadGameData for one
// that has).
int LoadGameData(CGame* game);
// Frees all of it, each pointer none afterwards, and the loaded turn script.
void FreeGameData(CGame* game);

// A game's scenario data (the fields of the same names; the turn script stays
// with the game, whose engine runs it) taken out of it, and freed with the
// holder.
class CGameDataAside {
 public:
  CGameDataAside() = default;
  ~CGameDataAside();
  CGameDataAside(const CGameDataAside&) = delete;
  CGameDataAside& operator=(const CGameDataAside&) = delete;

  char* readyText = nullptr;
  char* wearText = nullptr;
  CVPIList* soundSet = nullptr;
  // The kept tables, one field per row of kept_table_list.h.
#define TQ_KEPT_TABLE(field, type, read, free, mark) type* field = nullptr;
#include "world/game/kept_table_list.h"
#undef TQ_KEPT_TABLE
};

// The tables of LoadGameData (from the definitions to the spells; not the
// configuration, nor the sound set, whose sounds hold devices of the running
// platform) read into a holder, which frees what it held first: for a host
// that starts game after game of one data set. A game whose keptTables
// names the holder takes them at its Init instead of reading the files, and
// its end gives them back (or whatever tables it has by then) instead of
// freeing them, unless the holder holds others by then. What a game did to
// them stays: the host checks they are as read before lending them again. 1.
int LoadGameTables(CGameDataAside* into, uint16_t dataSet);
// The kept tables a holder points to, in the list's order (null for one it
// lacks): a host compares them to see that a game gave back the tables it
// was lent, and no others.
std::vector<const void*> KeptTableRoots(const CGameDataAside& data);

// LoadGameData again on a running game. The data it has goes into `old`
// first: the game's objects point into it until the caller has restarted the
// game on the new data, and only then lets `old` go. The plug-ins stay as
// they were loaded; the configuration's plug-in requests are not run again. 1.
int ReloadGameData(CGame* game, CGameDataAside* old);
// The new data freed and the old put back: for a restart that changed nothing.
void PutGameDataBack(CGame* game, CGameDataAside* old);
// The old data kept until the game's data is freed: for a restart that
// failed half-way, whose objects may point into either set.
void KeepGameDataAside(CGame* game, CGameDataAside* old);
