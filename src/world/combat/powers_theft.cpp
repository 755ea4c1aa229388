// Theft: one unit of the first held item of the power's ID ranges, looked for
// from a rolled ID onward and round to it again.
#include <vector>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/combat/powers.h"
#include "world/combat/powers_support.h"
#include "world/combat/saving_throws.h"
#include "world/game/game.h"
#include "world/game/view/map_fx.h"
#include "world/party/acting_member.h"

using namespace powers;

namespace {

// Both ends belong to the range, and a low above its high yields no IDs.
struct CIDRange {
  int low, high;
};

// The ranges of the power, or its one range of parameters 1 and 2.
std::vector<CIDRange> TheftRanges(const CGCreaturePower* power) {
  // Stays empty when the count is 0, the reference is missing or the power is of the script kind;
  // DoPowerTheft then turns to param1 and param2 itself.
  std::vector<CIDRange> ranges;
  if (power->idRangeCount && power->reference && power->kind != kPowerKindScript) {
    const auto* pairs = static_cast<const uint16_t*>(power->reference);
    // The pairs lie flat, range i at 2 * i and 2 * i + 1, so the array must hold twice
    // idRangeCount values.
    for (int i = 0; i < power->idRangeCount; ++i) ranges.push_back({pairs[2 * i], pairs[2 * i + 1]});
  }
  return ranges;
}

}  // namespace

int DoPowerTheft(CGame* game, CGCreaturePower* power, CGCreature* thief, CGCreature* victim) {
  if (!game) return 0;
  CGPC* pc = CharacterOfBody(game, victim);
  int column = 0, row = 0;
  PlaceOf(game, victim, &column, &row);
  // A victim with nothing to steal from is a success, decided before the power itself is checked.
  if (!pc || !pc->inventory) return 1;
  if (!power) {
    TDPrintLine("ERROR (DoPowerTheft): No power defined");
    return 0;
  }
  const std::vector<CIDRange> ranges = TheftRanges(power);
  if (ranges.empty() && power->param1 == 0) {
    TDPrintLine("ERROR (DoPowerTheft): No range defined");
    return 0;
  }
  // A save of 0 skips the roll. An error in RollSave returns 0, while an evaded theft counts as
  // handled and returns 1.
  if (power->save) {
    int total = 0;
    if (!RollSave(game, power, kSaveRef, pc->body, pc, &total)) return 0;
    NoteSave("Theft", power->save, total);
    if (SaveEvades(total, power->save)) {
      TDPrintLine("%s evaded!", NameOf(power));
      PlayEvadeSound(game);
      return 1;
    }
  }
  // The IDs in order, the rolled one first.
  std::vector<int> ids;
  int start = 0;
  if (!ranges.empty()) {
    for (const CIDRange& r : ranges)
      for (int id = r.low; id <= r.high; ++id) ids.push_back(id);
    if (ids.empty()) {
      TDPrintLine("ERROR (DoPowerTheft): List size 0");
      return 0;
    }
    // The roll picks a place in the joined list, not an ID, so gaps between ranges are never
    // rolled. With ranges 5-6 and 20-21 the list is 5, 6, 20, 21; a roll of 3 gives start 2, and
    // the search runs 20, 21, 5, 6.
    start = RandomInt(1, static_cast<int>(ids.size())) - 1;
    if (ids[static_cast<size_t>(start)] == 0) {
      TDPrintLine("ERROR (DoPowerTheft): Invalid ID 0");
      return 0;
    }
  } else {
    const int low = power->param1, high = power->param2;
    for (int id = low; id <= high; ++id) ids.push_back(id);
    if (ids.empty()) return 1;
    // Here the roll is an ID, turned into an index: for 10 to 14 a roll of 12 gives start 2 and
    // the order 12, 13, 14, 10, 11.
    start = low == high ? 0 : RandomInt(low, high) - low;
  }
  for (size_t n = 0; n < ids.size(); ++n) {
    const int id = ids[(static_cast<size_t>(start) + n) % ids.size()];
    CGItem* item = id > 0 ? pc->inventory->GetChecked(id, 1) : nullptr;
    if (!item || item->quantity == 0) continue;
    {
      // The weight and resistances are the victim's, not the active member's.
      const CActingMember acting(game, pc);
      game->UseUpInvItem(item);
    }
    const char* thiefName = thief && thief->def && thief->def->head.name ? thief->def->head.name : "";
    if (!thief) TDPrintLine("%s was stolen!", ItemName(item));
    else if (game->verbosity == 1) TDPrintLine("A %s stole something!", thiefName);
    else if (game->verbosity > 1) TDPrintLine("%s stole %s!", thiefName, ItemName(item));
    ShowPowerFX(game, power, column, row);
    break;
  }
  return 1;
}
