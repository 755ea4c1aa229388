// Treasure given from the simple and the extended tables, with the messages
// of each kind.
#include "world/combat/treasure.h"

#include <memory>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/container.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/treasure.h"
#include "gamedata/tables/treasure_ex.h"
#include "world/combat/combat_support.h"
#include "world/game/game.h"
#include "world/items/ground_items.h"
#include "world/objects/item_list.h"

namespace {

// Tables at depths 0 to 63 are applied. A table that keeps naming itself, directly or through
// others, gets to 64 and ends with an error instead of exhausting the stack.
constexpr int kMaxTableDepth = 64;

// A table that gives nothing at all (no table named) says so when found or opened.
int GiveNothing(const CGame* game, uint8_t kind) {
  // A kill without a table stays silent and still counts as success, so the caller does not take
  // it for an error.
  if (kind != kTreasureFound && kind != kTreasureContainer) return 1;
  if (game->verbosity == 1) TDNewLine();
  else TDPrintLine("You gain: Nothing!");
  return 1;
}

// What the short form says about one item given. A kill's currency is
// summed instead, and shown once at the end.
void PrintShortGain(uint8_t kind, const CGItem* item, int n, int32_t* gold, bool extended) {
  const int itemKind = GetItemKind(item);
  if (kind == kTreasureKill) {
    // The kill form pads the amount to two digits: 3 units print as "+03", 12 as "+12".
    if (itemKind == kItemTypeCurrency) *gold = AddClamped<int32_t>(*gold, n);
    else TDPrint("--%s+%.2d", ItemName(item), n);
    return;
  }
  if (kind != kTreasureContainer) {
    TDPrintLine("You gain: %s", ItemName(item));
    return;
  }
  const char* lowerName = ToLowerTemp(ItemName(item));
  // The item type is tested before the amount, so three swords still read "a weapon"; only the
  // remaining types choose between "an item" and "items".
  const char* what = itemKind == kItemTypeWeapon ? "a weapon"
                     : itemKind == kItemTypeArmor ? "armour"
                     : n < 2                      ? "an item"
                                                  : "items";
  if (itemKind == kItemTypeCurrency) {
    if (extended) TDPrintLine("It contains %s! (%d)", lowerName, n);
    else TDPrintLine("It contains %s!", lowerName);
  } else if (extended) {
    TDPrintLine("It contains %s (%s)", what, ItemName(item));
  } else {
    TDPrintLine("It contains %s", what);
  }
}

// Table IDs count from 1 up to and including GetSize(). ID 0 and anything past the end give null,
// as does a game without extended tables, and the caller reports the error.
const CGTreasureExTable* ExtendedTable(const CGame* game, uint16_t tableID) {
  if (!game->treasureEx || tableID == 0 || tableID > game->treasureEx->GetSize()) return nullptr;
  return static_cast<const CGTreasureExTable*>(game->treasureEx->Get(tableID));
}

// One item entry of an extended table: n units of the definition into the
// container or the inventory, the overflow placed elsewhere. 1 / 0.
int GiveExItem(CGame* game, uint16_t defID, int n, uint8_t kind, int32_t* gold, uint8_t* nothingGiven,
               CIContainer* container, int capacity) {
  // Owns the new object until the container accepts it, so every early return below frees it. On
  // the inventory route it stays empty, because the item there comes from GetInvItemObj.
  std::unique_ptr<CGItem> newItem;
  CGItem* item = nullptr;
  int over = 0;
  if (container) {
    newItem.reset(CreateItem(game, defID));
    if (!newItem) {
      if (game->verbosity == 1) TDNewLine();
      TDPrintLine("ERROR (ApplyTreasureTableEx): Could not create item %d", defID);
      return 0;
    }
    item = newItem.get();
    over = container->CalcOverflow(item->def, n, capacity);
  } else {
    item = game->GetInvItemObj(defID);
    if (!item) {
      TDPrintLine("ERROR (ApplyTreasureTableEx): Could not get item %d", defID);
      return 0;
    }
    over = game->OverMaxInvItem(item, n);
  }
  // The overflow is placed before the rest is added, so a failed placement returns with nothing of
  // this entry in the container or the inventory. With n = 10 and over = 4, four units are placed
  // elsewhere and six go on to the step below.
  if (over > 0) {
    if (!PlaceOverflowItem(game, item->def, over)) {
      if (game->verbosity == 1) TDNewLine();
      TDPrintLine("ERROR (ApplyTreasureTableEx): Could not place overflow item %s", ItemName(item));
      return 0;
    }
    *nothingGiven = 0;
    n -= over;
    // Everything overflowed: the entry succeeded and nothingGiven is already cleared, but no gain
    // line is printed.
    if (n < 1) return 1;
  }
  bool given = false;
  if (container) {
    item->quantity = n;
    if (container->Add(item, capacity)) {
      newItem.release();  // the container owns it now
      given = true;
    }
  } else {
    given = game->ApplyIncInvItem(item, n, 0, nullptr) != nullptr;
  }
  // A refused item is not an error. The walk goes on to the next entry, and nothingGiven keeps
  // whatever earlier entries made of it.
  if (!given) return 1;
  *nothingGiven = 0;
  if (game->verbosity == 1) PrintShortGain(kind, item, n, gold, true);
  else if (n < 2) TDPrintLine("You gain: %s", ItemName(item));
  else TDPrintLine("You gain: %s: %d", ItemName(item), n);
  return 1;
}

}  // namespace

// Chooses between the two table systems and prints the closing message. Without extended
// definitions only the table ID and the kind are passed on, so the treasure goes to the inventory
// even when a container was given.
int GiveTreasure(CGame* game, uint16_t tableID, const CGTreasureExTable* table, uint8_t kind, CIContainer* container,
                 int capacity) {
  if (!game) return 0;
  if (!game->treasureEx) return ApplyTreasure(game, tableID, kind);
  if (tableID == 0 && !table) return GiveNothing(game, kind);
  // One total and one mark serve the whole walk, nested tables included, which is why the summary
  // can be printed once, after it. A failed walk returns before the summary, and what it had
  // already given stays given.
  int32_t gold = 0;
  uint8_t nothingGiven = 1;
  if (!ApplyTreasureTableEx(game, 0, tableID, table, kind, &gold, &nothingGiven, container, capacity)) return 0;
  if (game->verbosity == 1) {
    // Printed even when no currency dropped, then as "--GOLD+00".
    if (kind == kTreasureKill) TDPrint("--GOLD+%.2d", gold);
    else if (kind == kTreasureContainer && nothingGiven) TDPrint("It is empty! ");
  } else if ((kind == kTreasureFound || kind == kTreasureContainer) && nothingGiven) {
    TDPrintLine("You gain: Nothing!");
  }
  return 1;
}

// Works through every entry of the simple table. A bad entry sets the result to 0 but does not end
// the loop, so the entries after it are still given; the extended walk, by contrast, stops at its
// first error.
int ApplyTreasure(CGame* game, uint16_t tableID, uint8_t kind) {
  if (!game) return 0;
  if (tableID == 0) return GiveNothing(game, kind);
  if (!game->treasure) {
    if (game->verbosity == 1) TDNewLine();
    TDPrintLine("ERROR (ApplyTreasure): Missing treasure definitions");
    return 0;
  }
  const auto* table = tableID <= game->treasure->GetSize()
                          ? static_cast<const CGTreasureTable*>(game->treasure->Get(tableID))
                          : nullptr;
  if (!table) {
    TDPrintLine("ERROR (ApplyTreasure): Missing treasure table %d", tableID);
    return 0;
  }
  int result = 1;
  bool nothingGiven = true;
  int32_t gold = 0;
  for (int index = 0; index < table->GetCount(); ++index) {
    const CGTreasureEntry* entry = table->GetEntry(index);
    // A missing entry is treated like a roll of zero and skipped without a message.
    int n = entry ? entry->Roll() : 0;
    if (n <= 0) continue;
    // An ID past 16 bits names no item, never the one its low bits name.
    uint16_t defID = 0;
    CGItem* item = FitName(entry->itemID, &defID) ? game->GetInvItemObj(defID) : nullptr;
    if (!item) {
      if (game->verbosity == 1) TDNewLine();
      TDPrintLine("ERROR (ApplyTreasure): Could not get item %d", entry->itemID);
      result = 0;
      continue;
    }
    const int over = game->OverMaxInvItem(item, n);
    if (over >= 1) {
      if (!CreateGroundItemAtParty(game, defID, over)) {
        TDPrintLine("ERROR (ApplyTreasure): Could not create ground item %s", ItemName(item));
        result = 0;
      }
      // Only the part that fits goes on to the inventory: with n = 5 and over = 2, three units are
      // added below. The ground item counts as something gained.
      n -= over;
      nothingGiven = false;
      if (n < 1) continue;
    }
    // A refused increase prints nothing and leaves the result alone; the entry simply does not
    // count as given.
    if (!game->ApplyIncInvItem(item, n, 0, nullptr)) continue;
    nothingGiven = false;
    if (game->verbosity != 1) TDPrintLine("You gain: %s: %d", ItemName(item), n);
    else PrintShortGain(kind, item, n, &gold, false);
  }
  if (game->verbosity == 1) {
    if (kind == kTreasureKill) TDPrint("--GOLD+%.2d", gold);
  } else if ((kind == kTreasureFound || kind == kTreasureContainer) && nothingGiven) {
    TDPrintLine("You gain: Nothing!");
  }
  return result;
}

namespace {

// The most sub-table applications one treasure makes in all, however they
// nest: repeats of kMaxTreasureRepeat a few levels deep would multiply past
// any time a player waits.
constexpr int kMaxTableApplications = 10000;

// Declared ahead because the public entry point below calls it before its definition.
int ApplyTable(CGame* game, int depth, uint16_t tableID, const CGTreasureExTable* table, uint8_t kind, int32_t* gold,
               uint8_t* nothingGiven, CIContainer* container, int capacity, int* applications);

}  // namespace

// Starts a fresh count of applications for each outside call. The recursion goes through
// ApplyTable instead of back through here, since coming back would reset the count at every level
// and the limit would never be reached.
int ApplyTreasureTableEx(CGame* game, int depth, uint16_t tableID, const CGTreasureExTable* table, uint8_t kind,
                         int32_t* gold, uint8_t* nothingGiven, CIContainer* container, int capacity) {
  int applications = 0;
  return ApplyTable(game, depth, tableID, table, kind, gold, nothingGiven, container, capacity, &applications);
}

namespace {

// Applies one table and recurses for entries that name another. A 0 from any level is passed
// straight up and ends the whole walk, without taking back what was already given.
int ApplyTable(CGame* game, int depth, uint16_t tableID, const CGTreasureExTable* table, uint8_t kind, int32_t* gold,
               uint8_t* nothingGiven, CIContainer* container, int capacity, int* applications) {
  if (!game) return 0;
  if (depth >= kMaxTableDepth) {
    TDPrintLine("ERROR (ApplyTreasureTableEx): Too many recursive calls");
    return 0;
  }
  if (tableID == 0 && !table) {
    TDPrintLine("ERROR (ApplyTreasureTableEx): Invalid table");
    return 0;
  }
  if (!gold || !nothingGiven) {
    TDPrintLine("ERROR (ApplyTreasureTableEx): Missing parameter(s)");
    return 0;
  }
  // A table passed directly wins over tableID, which then serves only the error messages.
  if (!table) table = ExtendedTable(game, tableID);
  if (!table) {
    TDPrintLine("ERROR (ApplyTreasureTableEx): Missing treasure table %d", tableID);
    return 0;
  }
  const CGTreasureExEntry* chosen = nullptr;
  // A select table yields exactly one entry, and that entry's own chance is not rolled. In any
  // other table each entry rolls for itself, so one pass may give several entries or none.
  if (table->type == kTreasureTableSelect) {
    chosen = table->Select();
    if (!chosen) {
      TDPrintLine("ERROR (ApplyTreasureTableEx): Could not get entry for SELECT table %d", tableID);
      return 0;
    }
  }
  const int slots = chosen ? 1 : table->GetSize();
  for (int slot = 0; slot < slots; ++slot) {
    const CGTreasureExEntry* entry = chosen ? chosen : table->GetEntry(slot);
    if (!entry || (!chosen && !entry->RollChance())) continue;
    const int n = entry->RollAmount();
    if (n <= 0) continue;
    // The amount means repeats for a table entry and units for an item entry. An item entry with
    // ID 0 gives nothing quietly, while a table entry with ID 0 fails as an invalid table.
    if (entry->kind == kTreasureEntryTable) {
      for (int i = 0; i < n; ++i) {
        // Counted before the call, so the 10000th nested application still runs and the next one
        // fails. The outermost table is not counted. Repeats of 100 nested three deep would ask
        // for over a million.
        if (++*applications > kMaxTableApplications) {
          TDPrintLine("ERROR (ApplyTreasureTableEx): The tables of DATA%d\\treasureex.dat ask for more than one "
                      "treasure's work (limit %d applications)",
                      game->dataSet, kMaxTableApplications);
          return 0;
        }
        // Each repeat rolls the named table afresh, so an amount of 3 can give three different
        // results.
        if (!ApplyTable(game, depth + 1, entry->id, nullptr, kind, gold, nothingGiven, container, capacity,
                        applications))
          return 0;
      }
    } else if (entry->id != 0 &&
               !GiveExItem(game, entry->id, n, kind, gold, nothingGiven, container, capacity)) {
      return 0;
    }
  }
  return 1;
}

}  // namespace
