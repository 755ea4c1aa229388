// A group's amounts and the list of creature entries they make.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/rules/dice.h"
#include "world/zoom/egroup_file.h"
#include "world/zoom/zm_enc_info.h"

// A result of 1 with an amount of 0 means the entry is left out this time; 0 means an error, and
// ProcessEGroup then gives up the whole group.
int GetAmount(int* primaryAmount, const CEGroupEntry& entry, int isPrimary, int* amount) {
  if (!primaryAmount || !amount) return 0;
  *amount = 0;
  // A chance of 30 leaves the entry out on rolls of 31 to 100. A chance outside 1 to 99 is not
  // rolled, so the entry is always in, as the primary is.
  if (!isPrimary && entry.chance >= 1 && entry.chance <= 99 && RandomInt(1, 100) > entry.chance) return 1;
  switch (entry.type) {
    case kEGroupFixed:
      *amount = entry.bonus;
      break;
    case kEGroupDice:
      *amount = DiceRoll(entry.count, entry.sides, entry.bonus);
      break;
    case kEGroupPercent: {
      if (isPrimary) {
        TDPrintLine("ERROR (GetAmount): Entry type 3 not allowed for primary entry");
        return 0;
      }
      // A primary that came to 0 looks the same as one not yet processed, so a percentage entry
      // fails after it too.
      if (*primaryAmount == 0) {
        TDPrintLine("ERROR (GetAmount): Primary entry not yet processed");
        return 0;
      }
      // Written with one number (no dice) it is a plain percentage.
      const int percent = DiceRoll(entry.count, entry.sides, entry.bonus);
      // The percentage rounded to the nearest whole, in whole numbers.
      const int64_t doubled = MultiplyWide(MultiplyWide(*primaryAmount, percent), 2);
      // Adding 100 before dividing by 200 rounds halves up: 50 percent of 5 gives 500, then 600,
      // then 3.
      const int64_t twoHundredths = AddWide(doubled, 100);
      // Division truncates towards 0, so a negative remainder takes one more off to round down. A
      // result below 1 then becomes 1.
      const int scaled = ClampToInt32(twoHundredths / 200 - (twoHundredths % 200 < 0 ? 1 : 0));
      *amount = scaled < 1 ? 1 : scaled;
      break;
    }
    default:
      TDPrintLine("ERROR (GetAmount): Entry type %d not defined", entry.type);
      return 0;
  }
  // Kept for the percentage entries that follow, which are shares of this amount.
  if (isPrimary) *primaryAmount = *amount;
  return 1;
}

// Builds the list locally and writes specs and total only at the end, so a failure leaves the
// caller's values unchanged.
int ProcessEGroup(std::unique_ptr<CZMEncSpecList>* specs, int* total, const CEGroup* group, uint16_t ownDefID) {
  if (!specs || !total || !group || group->slots < 1) return 0;
  std::unique_ptr<CZMEncSpecList> made(new (std::nothrow) CZMEncSpecList(group->slots));
  if (!made) return 0;
  int primaryAmount = 0, sum = 0;
  CZMEncSpec* primary = nullptr;
  for (size_t index = 0; index < group->entries.size(); ++index) {
    const CEGroupEntry& entry = group->entries[index];
    const int isPrimary = index == 0;
    int amount = 0;
    if (!GetAmount(&primaryAmount, entry, isPrimary, &amount)) return 0;
    // A primary skipped here leaves the pointer null, and the subtractive entries after it are
    // then skipped too.
    if (amount <= 0) continue;
    if (entry.subtractive && !isPrimary) {
      // The creatures come out of the primary's count; the primary keeps one.
      if (!primary) continue;
      const int p = primary->count;
      if (p - amount >= 1) {
        primary->count = FitAmount<int16_t>(p - amount);
      } else {
        // A primary of 4 with 6 to take gives up 3 and keeps 1; a primary of 1 has none to give,
        // and the entry is dropped.
        amount = p - 1;
        primary->count = 1;
        if (amount < 1) continue;
      }
    }
    const uint16_t id = isPrimary && entry.defID == 0 ? ownDefID : entry.defID;
    CZMEncSpec* spec = made->Add(id, ClampShort(amount));
    if (!spec) return 0;
    if (isPrimary) primary = spec;
    // Subtractive creatures are already in the primary's count: 10 with 3 taken out is 7 and 3,
    // and the sum stays 10.
    if (!entry.subtractive || isPrimary) sum += spec->count;
  }
  if (group->adjBonus != 0 || group->adjCount != 0) {
    const int wanted = DiceRoll(group->adjCount, group->adjSides, group->adjBonus);
    if (wanted > 0 && wanted != sum && sum > 0) {
      int scaledSum = 0;
      for (int position = 1; position <= made->GetSize(); ++position) {
        CZMEncSpec* spec = made->GetAt(position);
        if (!spec) continue;
        // Multiplied before dividing to keep the proportion: counts 6 and 3 scaled to a wanted 10
        // give 60 / 9 = 6 and 30 / 9 = 3.
        const long long scaled = static_cast<long long>(spec->count) * wanted / sum;
        spec->count = ClampShort(scaled < 1 ? 1 : scaled);
        scaledSum += spec->count;
      }
      // What truncation lost goes to the primary: in that example 9 of 10 are placed, so its 6
      // becomes 7.
      if (scaledSum < wanted && primary)
        primary->count = ClampShort(AddWide(primary->count, SubtractWide(wanted, scaledSum)));
      sum = wanted;
    }
  }
  if (sum <= 0) return 0;
  *specs = std::move(made);
  *total = sum;
  return 1;
}
