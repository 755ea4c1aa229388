// Morale: points a character earns in categories and spends on skill rolls.
// The character keeps a total (the points left to spend) and one value per
// category, which are meant to add up to the total; CPCMorale holds the
// spending rules and brings the categories back in line with the total.
#pragma once

#include <cstdint>

struct CGPC;

class CPCMorale {
 public:
  // Per use at most 5 points and 10 percent of the total.
  CPCMorale() = default;

  // Categories above the total are cut down to it (first in proportion,
  // then from the first category on). 1 when they agree (or were made to);
  // 0 when a list is missing or the total had to be reset.
  int Update(CGPC* pc);
  // Adds points to a category (0-based) and to the total, at most up to a
  // cap above 0, printing the gain. 1 / 0.
  int Add(CGPC* pc, int category, int points, int cap);
  // Spends morale on one roll: the points spent (the categories follow at
  // the next Add).
  int Use(CGPC* pc);
  // "Morale: %d" with the categories while the total is above 0. 1 / 0.
  int Display(const CGPC* pc) const;
  // Total and categories to 0. 1 / 0.
  int Clear(CGPC* pc);

  uint8_t maxPerUse = 5;
  uint8_t percentPerUse = 10;
};
