// The current map's creatures: the creature list of the game object, each
// creature at the position of its ID. Loading and binding them to their
// definitions, creating new ones during play, finding them on a cell and
// taking them off the map. Kind 1 on the object map.
#pragma once

#include <cstdint>

// The slots a map's creature list grows by when it is full.
inline constexpr int kCreatureListGrowth = 10;

class CGame;
struct CGCreature;
struct CGCreatureDef;
struct CGQMapEntry;
struct CGVehicle;

// The list from the buffer, the save or the data set (LoadMapObjectList);
// the old list and its creatures are freed first. 1 / 0.
int LoadCreatureList(CGame* game);
// Binds and places every creature; a TEMPDEF creature is only held off the
// map. Per-creature failures are reported and passed over: 1.
int ApplyCreatureList(CGame* game);
// Binds one creature (its NPC definition first: one missing is reported and
// the creature goes on as a plain one) and places it when it is on the map.
// 1 placed, 0 not placed.
int ApplyCreature(CGame* game, CGCreature* creature, CGCreatureDef* definition, uint16_t position);
int ApplyNPCDef(CGame* game, CGCreature* creature);

// A new creature of the definitions, on no list or map; null on failure.
CGCreature* CreateCreature(CGame* game, uint16_t definitionID, uint16_t npcID);
// A new creature at x, y, in the list (which grows by 10 when full) and on
// the map; null on failure, with nothing of it left behind.
CGCreature* CreateApplyCreature(CGame* game, uint16_t definitionID, int x, int y, uint16_t npcID);
int SetUpCreature(CGame* game, CGCreature* creature, uint16_t definitionID);
int SetUpNPC(CGame* game, CGCreature* creature, uint16_t npcID);
// Position and anchor both become x, y. 1, 0 for no creature.
int SetCreaturePos(CGCreature* creature, int x, int y);
// The creature's tile on the overlay and its entry on top of its cell. 1 / 0.
int PushCreatureToMap(CGame* game, CGCreature* creature);

// The creature on top of the cell (with wrap, beyond a wrapping edge too).
CGCreature* GetCreatureAt(const CGame* game, int x, int y, int wrap);
CGCreature* GetCreature(const CGame* game, const CGQMapEntry* entry);
// The REFID script of the creature on top of the party's cell. 1 when it ran.
int RunCreatureStepScript(CGame* game);

// Off its cell (by its own entry, wherever it lies in the stack), out of
// the list, deleted. 1 / 0.
int RemoveCreature(CGame* game, CGCreature* creature);
// RemoveCreature; a mounted creature with hit points left leaves its
// vehicle on its cell, with the creature's share of its hit points. The
// vehicle (or none) to *vehicle. 1 / 0.
int RemoveCreatureLeaveVehicle(CGame* game, CGCreature* creature, CGVehicle** vehicle);
int RemoveAllCreatures(CGame* game);
// Every creature without a definition is removed with a message, except a
// TEMPDEF creature held off the map. 1.
int VerifyCreatureList(CGame* game);
