// The amount words of the healing and damage commands: a plain number, a
// percentage of the target's maximum ("25%") or dice ("2d6+1"). MAX and
// DEATH are read by the commands themselves.
#pragma once

// n percent of the maximum, rounded down, at least 1. Worked out in whole
// numbers: 50 percent of 8 is 4, never 3 from a rounding below 0.01.
int PercentOfMaximum(int percent, int maximum);
// Heal, HealVehicle, GiveSP, Damage and CreatureDamage: "n%" is
// PercentOfMaximum; "NdS+B" is rolled when count and sides are read, else
// it is N; anything else is the number it begins with.
int ReadScriptAmount(const char* text, int maximum);

// Dice as "%dd%d+%d" reads them, with how many of the three were read.
struct CScriptDice {
  int count = 0, sides = 0, bonus = 0;
  int read = 0;
};
// Trap: 1 when at least the count reads; nothing is rolled yet.
int ReadTrapDice(const char* text, CScriptDice* dice);
// The trap's points: the roll, or a lone count as that many points.
int RollTrapDice(const CScriptDice& dice);
// DamageSelectedTarget: 1 when count and sides read.
int ReadDiceWithSides(const char* text, CScriptDice* dice);
