// Dice rolls and percent rules. Every roll is a draw of the program's own
// generator (RandomInt), in the order given, so a seeded game repeats.
#pragma once

// bonus plus count rolls of 1..sides; count <= 0 gives the bonus alone.
// A count above 50, or sides 0 with a count above 0, prints an error and gives 0.
int DiceRoll(int count, int sides, int bonus);
// 1 when the chance is at least a roll of 1..100: 100 always, 0 never. Always one draw.
int PercentCheck(int chance);
// percent x value x 0.01 (the single-precision constant, which lies just below
// 0.01), truncated, at least 1: PercentOf(100, 5) is 4.
int PercentOf(unsigned short percent, int value);
