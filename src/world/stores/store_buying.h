// An ordinary store's buying dialogue and the questions before it: whether
// the character is served, and whether it buys or sells.
#pragma once

#include <cstdint>

struct CGCreature;
struct CGStore;
struct CGStoreEntry;

// 1 served; 0 refused, with the class or race refusal printed.
int CheckStoreAccess(const CGStore& store, uint16_t classID, uint16_t raceID);
// 1 sell, 0 buy; a store that does not buy is not asked.
int AskBuyOrSell(const CGStore& store);
// 1 bought: *money is lowered (the storekeeper's credit pays first) and
// *result names what to give. 0: no deal.
int BuyFromStore(const CGStore& store, CGStoreEntry* result, int32_t* money, float factor, CGCreature* storekeeper);
