// The cheats on the active character: invincibility, improvement scripts,
// flags, statistics, resurrection and inventory.
#pragma once

class CBList;
class CGame;

int CheatInvincible(CGame* game);
// 10000 more of every item definition that can be picked up. 0 without definitions.
int GiveAllStackables(CGame* game);
int CheatImprovePC(CGame* game);
int CheatSetFlag(CGame* game);
// The flag (1-based) takes the value, or with a bit of 1 to 8 that bit
// (bit 1 the lowest) is set for value 1 and cleared for 0. 0 for a flag
// outside the list, a bit outside 1 to 8 or a bit value above 1.
inline constexpr int kNoFlagBit = -1;
int SetCheatFlag(CBList* flags, int flag, int bit, int value);
int CheatSetStat(CGame* game);
int CheatResurrect(CGame* game);
int CheatSetInventory(CGame* game);
