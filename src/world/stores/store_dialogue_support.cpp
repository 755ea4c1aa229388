// The shared steps of the ordinary store's dialogues.
#include "world/stores/store_dialogue_support.h"

#include "framework/text/text_console.h"
#include "gamedata/stores/stores.h"

// Prints store texts, lists the goods with their prices and reads the customer's choice, where the
// number typed is the slot number shown in the list.
void PrintStoreText(const char* text) {
  if (!text) return;
  TDPrintLines(text);
  TDNewLine();
}

int StoreExit(const CGStore* store) {
  if (store && store->exitMessage) PrintStoreText(store->exitMessage);
  return 0;
}

const CGStoreEntry* ChooseStoreEntry(const CGStore* store) {
  int choice = 0;
  if (!TDInputInt(&choice) || choice < 1 || choice > store->capacity) return nullptr;
  return store->GetEntry(choice);
}

int ListStoreEntries(const CGStore& store, float factor, int selling) {
  int lines = 0;
  for (int slot = 1; slot <= store.count; ++slot) {
    const CGStoreEntry* entry = store.GetEntry(slot);
    // Skipped entries leave gaps in the numbering: the slot is printed, not a running count,
    // because ChooseStoreEntry looks the good up by slot.
    if (!entry || (selling && entry->kind != 1)) continue;
    TDPrintLine("%d: %d %s for %lld", slot, entry->amount, entry->name ? entry->name : "",
                static_cast<long long>(store.GetPrice(entry->price, factor, selling)));
    ++lines;
  }
  return lines;
}
