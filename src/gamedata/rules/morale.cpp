/*
 * Keeps a character's morale total and its category values in step. Use lowers only the total, so
 * the categories run ahead of it until Update, which Add calls first, cuts them back. When the
 * categories sum to more than the total, the total decides; when they sum to less, the total drops
 * to their sum. The points live in the CGPC, and the CPCMorale object holds only the two spending
 * limits.
 */
#include "gamedata/rules/morale.h"

#include <algorithm>
#include <cstdint>

#include "framework/containers/counted_array.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"

namespace {

// Gives writable values even from a const pc. The caller must have checked that moraleCategories
// is not null.
int16_t* CategoryValues(const CGPC* pc) { return static_cast<int16_t*>(pc->moraleCategories->GetData()); }

}  // namespace

int CPCMorale::Update(CGPC* pc) {
  if (!pc || !pc->moraleCategories) {
    TDPrintLine("ERROR (CPCMorale::Update): Missing parameter");
    return 0;
  }
  int count = pc->moraleCategories->GetCount();
  int16_t* values = CategoryValues(pc);
  if (count < 1 || !values) {
    TDPrintLine("ERROR (CPCMorale::Update): List not initialized");
    return 0;
  }
  int64_t sumOfValues = 0;
  for (int i = 0; i < count; ++i) sumOfValues += values[i];
  int16_t sum = FitAmount<int16_t>(sumOfValues);  // kept in 16 bits, as the values are
  if (sum == pc->moraleTotal) return 1;
  // This returns 0, so an Add that meets it adds nothing; the next call finds sum and total equal
  // and goes through.
  if (sum < pc->moraleTotal) {
    TDPrintLine("ERROR (CPCMorale::Update): Categories less than total; resetting total");
    pc->moraleTotal = sum;
    return 0;
  }
  // The sum is above the total here, so 0 or less means a negative total. Leaving now also keeps
  // the division below from a zero sum.
  if (sum <= 0) return 1;
  int excess = sum - pc->moraleTotal;
  // First in proportion to each category, rounded half up, at least 1 a category.
  float factor = 1.0f - static_cast<float>(pc->moraleTotal) / static_cast<float>(sum);
  // With a total of 15 and categories 10, 6 and 4, the excess is 5 and the factor 0.25. The first
  // loses 3 and the second 2, which uses up the excess and leaves 7, 4 and 4.
  for (int i = 0; i < count; ++i) {
    if (values[i] <= 0) continue;
    int cut = static_cast<int>(values[i] * factor + 0.5f);
    cut = std::max(std::min(cut, excess), 1);
    int taken = std::min<int>(values[i], cut);
    values[i] = FitAmount<int16_t>(values[i] - taken);
    excess -= taken;
    if (excess < 1) return 1;
  }
  // Then whatever is left, from the first category on.
  for (int i = 0; i < count; ++i) {
    // Needed when rounding down leaves a rest. Three categories of 4 with a total of 8 lose 1
    // each, and the last point comes off the first, giving 2, 3 and 3.
    if (values[i] <= 0) continue;
    int taken = std::min<int>(values[i], excess);
    values[i] = FitAmount<int16_t>(values[i] - taken);
    excess -= taken;
    if (excess < 1) return 1;
  }
  // Reached when the positive categories hold less than the excess: a total of -2 and a single
  // category of 3 give an excess of 5, of which only 3 can be taken.
  TDPrintLine("ERROR (CPCMorale::Update): Could not reduce category morale to match total; resetting total to 0");
  pc->moraleTotal = 0;
  return 0;
}

int CPCMorale::Add(CGPC* pc, int category, int points, int cap) {
  // Success here also proves that pc, the list and its values exist, so the code below uses them
  // unchecked.
  if (!Update(pc)) return 0;
  int count = pc->moraleCategories->GetCount();
  if (category < 0 || category >= count) {
    TDPrintLine("ERROR (CPCMorale::Add): Category out of range (selection %d, range 0-%d)", category, count);
    return 0;
  }
  if (points <= 0) {
    TDPrintLine("ERROR (CPCMorale::Add): Amount must be 1 or greater (given: %d)", points);
    return 0;
  }
  int16_t& value = CategoryValues(pc)[category];
  // With a value of 8 and a cap of 10, 5 points become 2. A category already above the cap is left
  // as it is, not cut down.
  if (cap > 0 && int64_t{value} + points > cap) {
    if (value > cap) return 1;
    points = cap - value;
  }
  if (points > 0) {
    // Held to the category's field and the total's: the gain reported is
    // the one both could take.
    const int64_t room = std::min<int64_t>(int64_t{INT16_MAX} - value, int64_t{INT16_MAX} - pc->moraleTotal);
    const int gained = static_cast<int>(std::clamp<int64_t>(points, 0, std::max<int64_t>(room, 0)));
    if (gained == 0) return 1;
    AddToField(value, gained);
    AddToField(pc->moraleTotal, gained);
    TDPrintLine("You have gained %d points of morale (category %d)", gained, category);
  }
  return 1;
}

int CPCMorale::Use(CGPC* pc) {
  if (!pc) {
    TDPrintLine("ERROR (CPCMorale::Use): Missing parameter");
    return 0;
  }
  if (pc->moraleTotal <= 0) return 0;
  // With the default limits a total of 30 spends 3, a total of 64 works out at 6 and is held to 5,
  // and a total of 7 rounds to 0 and costs 1 point.
  int spend = static_cast<int>(int64_t{percentPerUse} * pc->moraleTotal / 100);
  if (spend <= 0) {
    pc->moraleTotal = FitAmount<int16_t>(pc->moraleTotal - 1);
    return 1;
  }
  spend = std::min<int>(spend, maxPerUse);
  pc->moraleTotal = FitAmount<int16_t>(pc->moraleTotal - spend);
  return spend;
}

int CPCMorale::Display(const CGPC* pc) const {
  if (!pc || !pc->moraleCategories) return 1;
  int count = pc->moraleCategories->GetCount();
  const int16_t* values = CategoryValues(pc);
  if (count < 1 || !values) {
    TDPrintLine("ERROR (CPCMorale::Display): List not initialized");
    return 0;
  }
  TDPrint("Morale: %d", pc->moraleTotal);
  if (pc->moraleTotal > 0) {
    for (int i = 0; i < count; ++i) TDPrint(i == 0 ? " (%d" : " %d", values[i]);
    TDPrint(")");
  }
  TDNewLine();
  return 1;
}

int CPCMorale::Clear(CGPC* pc) {
  if (!pc) {
    TDPrintLine("ERROR (CPCMorale::Use): Missing parameter");
    return 0;
  }
  pc->moraleTotal = 0;
  // A character without categories still has its total cleared, and that counts as success.
  if (pc->moraleCategories && CategoryValues(pc)) {
    int16_t* values = CategoryValues(pc);
    for (int i = 0; i < pc->moraleCategories->GetCount(); ++i) values[i] = 0;
  }
  return 1;
}
