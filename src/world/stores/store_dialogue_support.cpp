// The shared steps of the ordinary store's dialogues.
#include "world/stores/store_dialogue_support.h"

#include "framework/text/text_console.h"
#include "gamedata/stores/stores.h"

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
