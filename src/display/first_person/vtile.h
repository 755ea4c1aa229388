// CVTile: a vector tile of the first-person view, a table of VFrame IDs whose
// row is chosen by the view slot a cell is seen in (or by a condition on slot,
// distance and facing) and whose column by the animation step. A VTile set is
// a CVPIList of CVTiles under the map's 16-bit tile IDs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CVPIList;

// Condition defaults: what a slot no condition matches shows.
inline constexpr uint8_t kVTDefaultEmpty = 0, kVTDefaultPos = 1;
// Distance modes of a condition.
inline constexpr uint8_t kVTDistAny = 0, kVTDistExact = 1, kVTDistRange = 2;
// Facing mask bits.
inline constexpr uint8_t kVTFaceN = 1, kVTFaceE = 2, kVTFaceS = 4, kVTFaceW = 8;

struct CVTileCond {
  uint8_t row = 0;  // the frame-table row it selects
  uint8_t slot = 0;
  uint8_t distMode = kVTDistAny;
  uint8_t lowDist = 0, highDist = 0;
  uint8_t facingMask = 0;  // 0 = any facing
};

class CVTile {
 public:
  CVTile() = default;
  ~CVTile();
  CVTile(const CVTile&) = delete;
  CVTile& operator=(const CVTile&) = delete;

  // A zeroed table of rows x columns (the old one dropped); 0 for a negative
  // size or no memory.
  int Create(int rows, int columns);
  int GetRows() const { return rows_; }
  int GetColumns() const { return columns_; }
  int SetFrame(int row, int column, uint16_t frameId);  // 0 outside the table
  // The ID at (row, counter mod columns); 0 outside the table.
  uint16_t GetFrameAt(int row, int counter) const;

  int SetName(const char* text);  // a heap copy; null leaves none
  const char* GetName() const { return name_; }

  // n cleared conditions in place of the old table; 0 for n < 0 or no
  // memory (the tile then has none).
  int InitConds(int n);
  int ResetConds(int n) { return InitConds(n); }
  int HasConds() const { return hasConds_; }
  int GetCondCount() const { return static_cast<int>(conds_.size()); }
  CVTileCond* GetCond(int i);  // 0-based, null outside

  // No conditions (the slot is the row); *row found; draw nothing; or no
  // match and an unknown default.
  enum class [[nodiscard]] CondMatch { kNoMatch = 0, kNoConditions = 1, kRowFound = 2, kDrawNothing = 3 };
  [[nodiscard]] CondMatch MatchCond(int* row, int slot, int distance, int facing) const;
  // The frame for a view slot; 0 when MatchCond finds no match.
  int GetFrameForSlot(uint16_t* frameId, int counter, int slot, int distance, int facing) const;

  // A table of at least the given and the source's size with the source's
  // table in its top-left corner; conditions, name, block state, terrain,
  // value and default copied. 1 / 0.
  int InitByCopy(const CVTile& source, int minRows, int minColumns);

  uint8_t blockState = 1;  // above 1 blocks the view
  uint16_t terrain = 0;
  uint16_t value = 0;
  uint8_t condDefault = kVTDefaultEmpty;

 private:
  std::unique_ptr<uint16_t[]> table_;
  int rows_ = 0, columns_ = 0;
  char* name_ = nullptr;  // malloc'd
  std::vector<CVTileCond> conds_;
  int hasConds_ = 0;
};

void FreeVTileSet(CVPIList* set);
// 0 for no set, ID 0, an ID the set lacks or an empty slot; else the tile is
// taken out and deleted.
int DeleteVTile(CVPIList* set, uint16_t id);
// N, E, S, W OR 1, 2, 4, 8 into the mask (1); another word 0, mask unchanged.
int ParseDirFlag(const char* word, uint8_t* mask);
// EMPTY 0, POS 1 (1); another word 0.
int ParseCondDefault(const char* word, uint8_t* out);

// Reads "<directory>\<fileName>"; null when it cannot be opened (silently)
// or after "ERROR (LoadCreateVTileSet): Failed" with nothing kept.
CVPIList* LoadCreateVTileSet(const char* directory, const char* fileName);
// DATA<n>\VFSET.dat and DATA<n>\VTSET.dat; 1 only when both load, and then
// the caller owns both.
int LoadVFSetVTSet(CVPIList** tiles, CVPIList** frames, int dataSet);
