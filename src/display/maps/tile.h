// CTile, a tile object (its animation frames, name, block state, terrain and
// value), and CTileSet, tile objects under 16-bit tile IDs with a default
// tile for IDs the set does not hold. Both are read from <prefix>TILESET.dat.
#pragma once

#include <cstdint>
#include <memory>

class CBArraySet;
class CTextCursor;

// Block states.
inline constexpr uint8_t kBlockUnblocked = 1, kBlockBlocked = 2, kBlockClear = 3;
// The tile overlay's default tile: a cell that shows no tile object.
inline constexpr uint8_t kBlockOverlayDefault = 4;

class CTile {
 public:
  CTile() = default;
  ~CTile();
  CTile(const CTile&) = delete;
  CTile& operator=(const CTile&) = delete;

  int InitFrames(int count);  // 0 when count < 1 or a list exists
  int GetFrameCount() const { return frameCount_; }
  int SetFrame(int index, uint16_t frameId);
  // frames[counter mod count]; 0 without frames, for a negative counter or no out.
  int GetFrame(int counter, uint16_t* frameId) const;
  int SetName(const char* text);  // a heap copy; null leaves no name
  const char* GetName() const { return name_; }
  // Into a tile without frames: frames, name, block state, terrain, value.
  int Copy(const CTile& other);

  uint8_t blockState = kBlockUnblocked;
  uint16_t terrain = 0;
  uint16_t value = 0;

 private:
  std::unique_ptr<uint16_t[]> frames_;
  int16_t frameCount_ = 0;
  char* name_ = nullptr;
};

class CTileSet {
 public:
  CTileSet() = default;
  ~CTileSet() { Free(); }
  CTileSet(const CTileSet&) = delete;
  CTileSet& operator=(const CTileSet&) = delete;

  // capacity > 0, 0 <= reserved < capacity. Failures go into the last-error text.
  int Init(int capacity, int reserved, uint16_t defaultId);
  // At the cursor, which then advances; 0 when the set is full.
  int Add(uint16_t id, CTile* tile);
  // The next empty slot from the cursor, wrapping to the reserved count; 0 when none.
  int AddInFreeSlot(uint16_t id, CTile* tile);
  // Destroys what the slot held.
  int SetAt(int slot, uint16_t id, CTile* tile);
  // The tile with the ID, else the default tile, else null (one-entry cache).
  CTile* Find(uint16_t id);
  // An ID the set does not hold counts as removed.
  int Remove(uint16_t id, int destroy);
  int RemoveAt(int slot, int destroy);
  // The one-entry cache of Find emptied, as a set read from its file has it:
  // for a host that keeps a set from game to game and compares it with the
  // set as read.
  void ForgetLookup() {
    cacheTile_ = nullptr;
    cacheId_ = 0;
  }

  int GetCapacity() const { return capacity_; }
  // The first slot holding the ID, -1 for none.
  int FindSlot(uint16_t id) const;
  CTile* GetAt(int slot) const { return IsSlot(slot) ? tiles_[slot] : nullptr; }
  uint16_t GetIdAt(int slot) const { return IsSlot(slot) ? ids_[slot] : 0; }
  uint16_t GetHighestId() const { return highestId_; }
  uint16_t GetDefaultId() const { return defaultId_; }

 private:
  int IsSlot(int slot) const { return slot >= 0 && slot < capacity_; }
  void Store(int slot, uint16_t id, CTile* tile);
  void Forget(const CTile* tile);
  void Free();

  std::unique_ptr<CTile*[]> tiles_;
  std::unique_ptr<uint16_t[]> ids_;
  int capacity_ = 0;
  int reserved_ = 0;
  int cursor_ = 0;
  uint16_t highestId_ = 0;
  uint16_t defaultId_ = 0;
  CTile* cacheTile_ = nullptr;
  uint16_t cacheId_ = 0;
};

// Tile sets and frame sets of <prefix>TILESET.dat in a directory (a null
// prefix is none). The caller owns what is handed out; on failure nothing is.
int LoadScenarioFSTS(CTileSet** tiles, CBArraySet** frames, int dataSet, const char* prefix);
int LoadScenarioFS(CBArraySet** frames, int dataSet, const char* prefix);
int LoadScenarioTS(CTileSet** tiles, int dataSet, const char* prefix);
int LoadCreateFSTS(CTileSet** tiles, CBArraySet** frames, const char* directory, const char* prefix);
int LoadCreateFS(CBArraySet** frames, const char* directory, const char* prefix);
int LoadCreateTS(CTileSet** tiles, const char* directory, const char* prefix);
// "<directory>\<prefix><id>.til" into the set at its cursor; a frame of
// another size than the set's is refused with a message.
int LoadFrameByID(CBArraySet* frames, uint16_t frameId, const char* directory, const char* prefix);

// The readers on an open <prefix>TILESET.dat (each rewinds it at the end).
int ReadFrameSetFile(CTextCursor* file, CBArraySet** frames, const char* directory, const char* prefix);
int ReadTileSetFile(CTextCursor* file, CTileSet** tiles, const char* directory);
