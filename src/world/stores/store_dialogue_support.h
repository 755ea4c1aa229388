// What the buying and selling dialogues of an ordinary store share.
#pragma once

struct CGStore;
struct CGStoreEntry;

// A text of the store file as it stands, then a line end.
void PrintStoreText(const char* text);
// The exit message when the store has one. 0: the dialogue ends without a deal.
int StoreExit(const CGStore* store);
// Reads the number of a good: none for an empty line, a number outside the
// store's slots, or an empty slot.
const CGStoreEntry* ChooseStoreEntry(const CGStore* store);
// "%d: %d %s for %d" for every entry (selling: ITEM entries only), priced
// for the buyer or, selling, at what the store pays. The number of lines.
int ListStoreEntries(const CGStore& store, float factor, int selling);
