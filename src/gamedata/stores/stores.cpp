// The store records.
#include "gamedata/stores/stores.h"

#include <cstdlib>
#include <new>

#include "framework/containers/vpt_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/byte_lists.h"

CGStoreEntry::~CGStoreEntry() {
  free(name);
  free(message);
}

CGStore::~CGStore() {
  for (char* text : {menuPrompt, verifyPrompt, exitMessage, boughtMessage, declinedMessage, listHeader, classRefusal,
                     raceRefusal, sellHeader})
    free(text);
}

int CGStore::Init(int newCapacity) {
  // capacity and count are 16-bit, so a request for 40000 slots is refused rather than cut down.
  if (newCapacity < 0 || newCapacity > INT16_MAX) return 0;
  entries.clear();
  entries.resize(static_cast<size_t>(newCapacity));
  capacity = FitAmount<int16_t>(newCapacity);
  count = 0;
  return 1;
}

CGStoreEntry* CGStore::AddEntry() {
  if (count >= capacity) return nullptr;
  // Each entry is its own heap object, so the returned pointer stays valid until that entry is
  // removed or the store is reinitialised or destroyed.
  auto& slot = entries[static_cast<size_t>(count)];
  slot.reset(new (std::nothrow) CGStoreEntry());
  if (!slot) return nullptr;
  ++count;
  return slot.get();
}

CGStoreEntry* CGStore::GetEntry(int slot) const {
  return slot >= 1 && slot <= count ? entries[static_cast<size_t>(slot - 1)].get() : nullptr;
}

int CGStore::RemoveEntry(int slot) {
  if (slot < 1 || slot > count) return 0;
  // The first move deletes the entry taken out. Removing slot 2 of 4 moves slots 3 and 4 down by
  // one and leaves the last empty; removing the last slot skips the loop, and the reset below
  // deletes it.
  for (int at = slot; at < count; ++at) entries[static_cast<size_t>(at - 1)] = std::move(entries[static_cast<size_t>(at)]);
  entries[static_cast<size_t>(count - 1)].reset();
  --count;
  return 1;
}

CGRepStore::~CGRepStore() {
  delete types;
  for (char* text : {headerMessage, choicePrompt, costPrompt, doneMessage, noMessage, nothingMessage, invalidMessage,
                     undamagedMessage, partialPrompt})
    free(text);
}

void FreeStoreDefs(CVPTList* stores) {
  if (!stores) return;
  for (int position = 1; position <= stores->GetSize(); ++position) {
    void* store = stores->GetAt(position);
    // The list hands back untyped pointers, so the slot's type must match the record for the right
    // destructor to run. An empty slot is null, which delete ignores.
    if (stores->GetTypeAt(position) == kStoreRepair)
      delete static_cast<CGRepStore*>(store);
    else
      delete static_cast<CGStore*>(store);
  }
  delete stores;
}
