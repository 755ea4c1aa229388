// An ordinary store's buying dialogue: who is served, buy or sell, and the
// choice of a good with its quantity, its question and its payment, where
// the storekeeper's credit pays first.
#include "world/stores/store_buying.h"

#include <algorithm>
#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/text/text_fill.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/objects.h"
#include "gamedata/stores/stores.h"
#include "world/stores/store_dialogue_support.h"

int CheckStoreAccess(const CGStore& store, uint16_t classID, uint16_t raceID) {
  if (store.classLimit != 0 && store.classLimit != classID) {
    PrintStoreText(store.classRefusal);
    return 0;
  }
  if (store.raceLimit != 0 && store.raceLimit != raceID) {
    PrintStoreText(store.raceRefusal);
    return 0;
  }
  return 1;
}

int AskBuyOrSell(const CGStore& store) {
  if (store.sellPercent == 0) return 0;
  TDPrint("Buy or sell? ");
  if (TDGetKey() == 'S') {
    TDPrintLine("SELL");
    return 1;
  }
  TDPrintLine("BUY");
  return 0;
}

int BuyFromStore(const CGStore& store, CGStoreEntry* result, int32_t* money, float factor, CGCreature* storekeeper) {
  if (!result || !money) {
    TDPrintLine("ERROR (CGStore::Buy): Missing parameter");
    return 0;
  }
  if (!(factor > 0.0f)) {
    TDPrintLine("ERROR (CGStore::Buy): Price modifier out of range");
    return 0;
  }
  CGCreature* creditor = store.useCredit ? storekeeper : nullptr;
  const int64_t credit = creditor ? creditor->credit : 0;

  const CGStoreEntry* entry = store.GetEntry(1);
  if (store.menu) {
    if (store.menuPrompt) {
      TDPrintLines(store.menuPrompt);
    } else {
      if (store.listHeader) PrintStoreText(store.listHeader);
      ListStoreEntries(store, factor, 0);
      if (credit != 0) TDPrintLine("Credit: %lld", static_cast<long long>(credit));
      TDPrint("? ");
    }
    entry = ChooseStoreEntry(&store);
  }
  if (!entry) return StoreExit(&store);

  int64_t price = store.GetPrice(entry->price, factor, 0);
  int64_t count = 1;
  if (store.quantity) {
    TDPrint("How many? ");
    int wanted = 0;
    if (!TDInputInt(&wanted) || wanted < 1) return StoreExit(&store);
    count = wanted;
    // What a purchase gives is a 32-bit amount: the count asked for is held
    // to the lots whose units it can hold, and only those are priced.
    const int64_t lot = entry->amount;
    if (lot > 0) count = std::min<int64_t>(count, int64_t{INT32_MAX} / lot);
    if (lot < 0) count = std::min<int64_t>(count, int64_t{INT32_MIN} / lot);
    price = MultiplyWide(price, count);
  }
  const int64_t units = MultiplyWide(entry->amount, count);

  if (store.verify && store.verifyPrompt) {
    TDPrintLines(FillTextValues(store.verifyPrompt, {entry->name, price, entry->amount}).c_str());
    if (!AskYesNo()) {
      if (store.declinedMessage) PrintStoreText(store.declinedMessage);
      return 0;
    }
  }

  if (price != 0) {
    int64_t available = *money;
    if (credit != 0) {
      TDPrintLine("You have already paid %lld of %lld", static_cast<long long>(credit), static_cast<long long>(price));
      available += credit;
    }
    if (price > available) {
      TDPrintLine("You don't have that much! (costs %lld, you have %lld)", static_cast<long long>(price),
                  static_cast<long long>(available));
      if (creditor && *money > 0) {
        TDPrint("Would you like to pay for some of that now? ");
        // The credit is 16 bits: what it cannot hold stays with the buyer.
        if (AskYesNo()) {
          const int32_t room = INT16_MAX - (creditor->credit > 0 ? creditor->credit : 0);
          const int32_t paid = *money < room ? *money : room;
          AddToField(creditor->credit, paid);
          *money -= paid;
        }
      }
      return 0;
    }
    if (credit < price) {
      if (creditor) creditor->credit = 0;
      StoreClamped(*money, *money - (price - credit));
    } else if (creditor) {
      StoreClamped(creditor->credit, credit - price);
    }
  }

  // The good's own message ends its line, so the bought message starts its own.
  if (entry->message) PrintStoreText(entry->message);
  if (store.boughtMessage) PrintStoreText(store.boughtMessage);
  result->kind = entry->kind;
  result->id = entry->id;
  result->amount = static_cast<int32_t>(units);
  return 1;
}
