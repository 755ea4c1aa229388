// The cheats on the object beside the party (stats, info, kill, remove,
// balance, ally, hit points, anger), the combat balance between two
// creatures, and the making of objects and tiles at the party's position.
#pragma once

class CGame;
struct CGCreature;

// mode 0 stats, 1 info, 2 kill, 3 remove, 4 balance, 5 ally, 6 HP, 7 anger,
// 8 remove the item. 1; 0 for a failed direction or nothing there.
int CheatObj(CGame* game, int mode);

// Percent chance per round that the attacker hits the defender: 101 less
// (the defender's AC - the attacker's bonus), that difference held within
// 2 to 100 (so 1 to 99).
int CalcHitChance(const CGCreature* attacker, const CGCreature* defender);
// The attacker's average damage per round against the defender, not below 0.
double CalcAverageDamage(const CGCreature* attacker, const CGCreature* defender);

// A fight of averages: rounds until a side falls, or none when neither side
// can hurt the other; never past kMaxAverageCombatRounds.
inline constexpr int kMaxAverageCombatRounds = 100000;
struct CAverageCombat {
  int rounds = 0;
  int firstHP = 0;   // left after the fight, rounded
  int secondHP = 0;
};
CAverageCombat SimulateAverageCombat(int firstHP, int secondHP, double firstDamage, double secondDamage);
int ShowCombatBalance(const CGCreature* first, const CGCreature* second);

int CheatMakeCreature(CGame* game);
int CheatMakeItem(CGame* game);
int CheatMakeVehicle(CGame* game);
int CheatMakeTrigger(CGame* game);
int CheatAlterTile(CGame* game);
