// An ordinary store's selling dialogue: what the store buys back and what
// it pays. The store visit carries the sale out.
#pragma once

struct CGPC;
struct CGStore;
struct CGStoreEntry;
struct CGStoreSale;

// 1 sold: *result and *sale name what leaves the inventory and what it earns.
int SellToStore(const CGStore& store, CGStoreEntry* result, CGStoreSale* sale, float factor, const CGPC* pc);
