// Dice rolls and percent rules. Every roll is a draw of the program's own
// generator (RandomInt), in the order given, so a seeded game repeats.
#pragma once

// bonus plus count rolls of 1..sides; count <= 0 gives the bonus alone.
// A count above 50, or sides 0 with a count above 0, prints an error and gives 0.
int DiceRoll(int count, int sides, int bonus);
// 1 when the chance is at least a roll of 1..100: 100 always, 0 never. Always one draw.
int PercentCheck(int chance);
// percent x value / 100 in whole numbers, truncated, at least 1 (held to
// int): PercentOf(100, 5) is 5, PercentOf(90, 20) is 18.
int PercentOf(unsigned short percent, int value);
