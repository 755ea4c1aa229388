// The amounts the character commands' -CAMOD and -CAMAX options take from
// the active character's class: CASTERDURMOD (amount per level, divisor)
// and CPCMMAX (base, amount per level).
#pragma once

struct CGPC;

// Amount per level x level, divided by the divisor when it is not 0. 0
// without a class.
int ClassModAmount(const CGPC* pc);
// Base + amount per level x level. 0 without a class.
int ClassMaxAmount(const CGPC* pc);
