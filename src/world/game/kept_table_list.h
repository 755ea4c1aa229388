// The tables of a game's scenario data that a host may keep from game to
// game (LoadGameTables), one row each, in the order they are read:
//   TQ_KEPT_TABLE(field, type, read, free, mark)
// - field: the member of CGame and of CGameDataAside that points to it, each
//   made from the row (game.h, game_data.h);
// - type: the table's type;
// - read: read(dataSet) gives the table read from the data set's file, or
//   null when the file cannot be read (its reader says why);
// - free: free(table) frees it;
// - mark: the game record's field's home mark (world/game/state_homes.h):
//   game_data.cpp, which reads and frees it, is the one writer of most; the
//   creature and NPC definitions are also written by the script commands
//   that add definitions, so they have none.
// game_data.cpp reads, frees, moves and compares the kept tables by these
// rows alone, and a host's check that the kept tables are as read
// (KeptTableRoots) takes each of them: a table is kept by adding its row.
// The names of the read and free columns are those of game_data.cpp.
// No include guard: each includer expands the rows once.
TQ_KEPT_TABLE(creatureDefs, CVPList, ReadDefinitions<'C'>, FreeCreatureDefList, )
TQ_KEPT_TABLE(npcDefs, CVPList, ReadDefinitions<'N'>, FreeNPCDefList, )
TQ_KEPT_TABLE(locationDefs, CVPList, ReadDefinitions<'L'>, FreeLocationDefList, TQ_HOMED(game_data))
TQ_KEPT_TABLE(vehicleDefs, CVPList, ReadDefinitions<'V'>, FreeVehicleDefList, TQ_HOMED(game_data))
TQ_KEPT_TABLE(itemDefs, CVPList, ReadDefinitions<'I'>, FreeItemDefList, TQ_HOMED(game_data))
TQ_KEPT_TABLE(terrainDefs, CVPIList, LoadScenarioTerrainDefs, FreeTerrainDefs, TQ_HOMED(game_data))  // Terrain.dat
TQ_KEPT_TABLE(terrainGroups, CGTerrainGroupList, LoadTerrainGroupInfo, FreeTerrainGroups, TQ_HOMED(game_data))
TQ_KEPT_TABLE(stores, CVPTList, ReadStores, FreeStoreDefs, TQ_HOMED(game_data))  // stores.dat, by store ID (gamedata/stores/stores.h)
TQ_KEPT_TABLE(treasure, CVPList, ReadTreasure, FreeTreasureList, TQ_HOMED(game_data))
TQ_KEPT_TABLE(treasureEx, CVPList, LoadTreasureExFile, FreeTreasureExList, TQ_HOMED(game_data))
TQ_KEPT_TABLE(effects, CVPList, ReadEffects, FreeEffectTable, TQ_HOMED(game_data))
TQ_KEPT_TABLE(resistances, CVPList, LoadScenarioResistanceList, FreeResistances, TQ_HOMED(game_data))
TQ_KEPT_TABLE(classes, CVPIList, ReadClasses, FreeClassList, TQ_HOMED(game_data))
TQ_KEPT_TABLE(races, CVPIList, ReadRaces, FreeClassList, TQ_HOMED(game_data))
TQ_KEPT_TABLE(genders, CVPIList, ReadGenders, FreeClassList, TQ_HOMED(game_data))
TQ_KEPT_TABLE(spells, CGCSpellList, LoadCSpellList, FreeSpells, TQ_HOMED(game_data))
