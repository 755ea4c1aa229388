// The scenario's merchants, from DATA<n>\stores.dat: ordinary stores, which
// sell a list of goods and services and may buy items back, and repair
// stores, which mend the party's vehicles for money. The game object keeps
// them in a CVPTList by store ID (type kStoreOrdinary or kStoreRepair) from
// the game's start to its end and owns every record (FreeStoreDefs).
//
// Texts are heap strings (malloc'd) owned by their record, null for none.
// The prompts that name values (VPROMPT:, VERIFYM:, PARTIALM:) get them
// written in by FillTextValues; no text of the file is used as a format.
//
// The dialogues that buy, sell and repair with these records are the
// world's (world/stores/): they talk to the player through the console.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBListEx;
class CVPList;
class CVPTList;

// The slot types of the store list.
inline constexpr uint16_t kStoreOrdinary = 0;
inline constexpr uint16_t kStoreRepair = 1;

// One good of a store; also the result a store dialogue hands back.
struct CGStoreEntry {
  CGStoreEntry() = default;
  ~CGStoreEntry();
  CGStoreEntry(const CGStoreEntry&) = delete;
  CGStoreEntry& operator=(const CGStoreEntry&) = delete;

  uint16_t kind = 0;  // ITEM 1, XHP 2, VEHICLE 3, FLAG 4, ATTRIB 5
  uint16_t id = 0;
  int32_t price = 0;   // per purchase
  int32_t amount = 0;  // units per purchase
  char* name = nullptr;
  char* message = nullptr;  // printed after buying
  std::string where;  // the file and line it was read from; "" for one made in play
  // A FLAG past the list of a character who opened the store has been named
  // (each character's list is its own size, known only then): once a game.
  bool namedPastFlags = false;
};

// What a sale leaves for the store visit to carry out: the inventory
// position sold from, the units sold and what they earn.
struct CGStoreSale {
  int position = 0;
  int32_t units = 0;
  int32_t earnings = 0;
};

// How a price is scaled.
struct CGPricing {
  // base x modifier x (the factor, or 1 without usePriceFactor), rounded;
  // a base other than 0 costs at least 1. 64 bits: a large base cannot wrap.
  int64_t GetPrice(int64_t base, float factor) const;

  uint8_t usePriceFactor = 1;  // 1: by the buyer's price factor
  float priceModifier = 1.0f;
};

struct CGStore {
  CGStore() = default;
  ~CGStore();
  CGStore(const CGStore&) = delete;
  CGStore& operator=(const CGStore&) = delete;

  // capacity empty entry slots. 1 / 0.
  int Init(int newCapacity);
  // A new empty entry after the filled ones; null when the store is full.
  CGStoreEntry* AddEntry();
  CGStoreEntry* GetEntry(int slot) const;  // 1-based; null when empty or outside
  // Takes the entry out, the later ones moving up a slot. 1 / 0 (outside).
  int RemoveEntry(int slot);

  // The buying price, or with selling the price the store pays.
  int64_t GetPrice(int64_t base, float factor, int selling) const;

  std::vector<std::unique_ptr<CGStoreEntry>> entries;  // capacity slots, count filled
  int16_t capacity = 0;
  int16_t count = 0;
  CGPricing pricing;      // the modifier from STORE:
  uint8_t menu = 1;       // list the goods and ask; 0: the first one is the deal
  char* menuPrompt = nullptr;
  uint8_t verify = 1;     // ask before buying when a verify prompt is set
  char* verifyPrompt = nullptr;
  uint8_t quantity = 0;   // ask "How many? "
  char* exitMessage = nullptr;
  char* boughtMessage = nullptr;
  char* declinedMessage = nullptr;
  char* listHeader = nullptr;
  uint8_t useCredit = 0;  // part payments held by the storekeeper
  uint16_t classLimit = 0;  // 0 = any
  char* classRefusal = nullptr;
  uint16_t raceLimit = 0;   // 0 = any
  char* raceRefusal = nullptr;
  uint8_t sellPercent = 0;  // 0: the store does not buy
  char* sellHeader = nullptr;
};

struct CGRepStore {
  CGRepStore() = default;
  ~CGRepStore();
  CGRepStore(const CGRepStore&) = delete;
  CGRepStore& operator=(const CGRepStore&) = delete;

  CGPricing pricing;
  int16_t pricePerHP = 0;
  uint8_t minPercent = 0;  // 0 = none
  int16_t maxPercent = 0;  // 0 = full repair
  CBListEx* types = nullptr;  // owned; none = every vehicle TYPE
  char* headerMessage = nullptr;
  char* choicePrompt = nullptr;
  char* costPrompt = nullptr;     // one %d: the cost
  char* doneMessage = nullptr;
  char* noMessage = nullptr;
  char* nothingMessage = nullptr;
  char* invalidMessage = nullptr;
  char* undamagedMessage = nullptr;
  char* partialPrompt = nullptr;  // one %d: the cost
};

// DATA<n>\stores.dat. 1 with the new list in *stores; 0 (nothing loaded,
// *stores untouched) for a missing or broken file.
int LoadStoreDefs(CVPTList** stores, int dataSet);
int LoadStoreDefsFile(CVPTList** stores, const char* path);
// Writes the list in the form the reader takes (header line first). 1 / 0.
int SaveStoreDefsFile(const CVPTList* stores, const char* path);
// The goods of the stores that the scenario does not define (an ITEM with
// no item definition, a VEHICLE with no vehicle definition): each is named
// with its file and line and taken off its store, as the reader refuses a
// line it cannot sell. The definitions are read apart from stores.dat, so
// this follows the reading of all three.
void RefuseUndefinedGoods(CVPTList* stores, const CVPList* itemDefs, const CVPList* vehicleDefs);
// Every store of either kind, then the list (null: nothing).
void FreeStoreDefs(CVPTList* stores);
