// An ordinary store's selling dialogue: the goods it buys back, how many
// batches of the chosen one, and what they earn. Nothing leaves the
// inventory here; the store visit carries the sale out.
#include "world/stores/store_selling.h"

#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/stores/stores.h"
#include "world/party/party_input.h"
#include "world/stores/store_dialogue_support.h"
#include "world/stores/store_visit.h"

namespace {


}  // namespace

int SellToStore(const CGStore& store, CGStoreEntry* result, CGStoreSale* sale, float factor, const CGPC* pc) {
  if (!result || !sale || !pc) {
    TDPrintLine("ERROR (CGStore::Sell): Missing parameter");
    return 0;
  }
  if (!(factor > 0.0f)) {
    TDPrintLine("ERROR (CGStore::Sell): Price modifier out of range");
    return 0;
  }
  if (!pc->inventory) {
    TDPrintLine("ERROR (CGStore::Sell): Missing inventory");
    return 0;
  }
  // A store that pays nothing buys nothing, even when its caller asks it to.
  if (store.sellPercent == 0) return StoreExit(&store);

  const CGStoreEntry* entry = store.GetEntry(1);
  if (store.menu) {
    if (store.menuPrompt) {
      TDPrintLines(store.menuPrompt);
    } else {
      if (store.sellHeader) PrintStoreText(store.sellHeader);
      if (ListStoreEntries(store, factor, 1) == 0) return StoreExit(&store);
      TDPrint("? ");
    }
    entry = ChooseStoreEntry(&store);
  }
  if (!entry || entry->kind != kResultItem) return StoreExit(&store);

  const CGItem* item = pc->inventory->GetChecked(entry->id, 1);
  if (!item || item->quantity == 0) {
    TDPrintLine("You don't have any!");
    return 0;
  }
  // An amount below 1 is refused when the file is read; a record made
  // otherwise is refused here rather than divided by.
  if (entry->amount < 1) return StoreExit(&store);
  int64_t batches = item->quantity / entry->amount;
  if (batches < 1) {
    TDPrintLine("You don't have enough!");
    return 0;
  }
  if (batches > 1) {
    TDPrintLine("How many (you have %lld, A=ALL)", static_cast<long long>(batches));
    TDPrint("? ");
    int wanted = 0;
    if (!InputAmount(&wanted, static_cast<int>(batches)) || wanted < 1) return StoreExit(&store);
    batches = wanted;
  }
  const int64_t units = MultiplyWide(entry->amount, batches);
  if (units > item->quantity) {
    TDPrintLine("You don't have that many!");
    return 0;
  }
  if (units == item->quantity && IsItemEquipped(item, pc)) {
    TDPrintLine("In use!  You may not sell this item.");
    return 0;
  }
  const int64_t earnings = MultiplyWide(store.GetPrice(entry->price, factor, 1), batches);
  const char* name = item->def && item->def->head.name ? item->def->head.name : "";
  TDPrintLine("You sell %lld %s for %lld", static_cast<long long>(units), name, static_cast<long long>(earnings));
  result->kind = entry->kind;
  result->id = entry->id;
  result->amount = static_cast<int32_t>(units);
  sale->position = entry->id;
  sale->units = static_cast<int32_t>(units);
  // More gold than a purse holds is held to its range, as the purse is when
  // the same goods are sold one at a time.
  sale->earnings = ClampToInt32(earnings);
  return 1;
}
