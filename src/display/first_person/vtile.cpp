// CVTile: its frame table, name and view conditions; VTile sets.
#include "display/first_person/vtile.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "display/first_person/vframe.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/rules/facing.h"

// The name is a C allocation, handled by UpdateAllocString and free; the table and the conditions
// release themselves.
CVTile::~CVTile() { std::free(name_); }

// Makes a table of zeros and drops the old one. The members change only after the allocation has
// succeeded, so a failure leaves the tile as it was. With 0 rows or columns there is no table at
// all, and the range checks in SetFrame and GetFrameAt keep it from being read.
int CVTile::Create(int rows, int columns) {
  if (rows < 0 || columns < 0) return 0;
  size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  if (cells > static_cast<size_t>(kVMaxCount)) return 0;  // past what a set file can count
  std::unique_ptr<uint16_t[]> table;
  if (cells) {
    table.reset(new (std::nothrow) uint16_t[cells]());
    if (!table) return 0;
  }
  table_ = std::move(table);
  rows_ = rows;
  columns_ = columns;
  return 1;
}

int CVTile::SetFrame(int row, int column, uint16_t frameId) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return 0;
  // Cells lie row after row: with 4 columns, row 2, column 1 is cell 9.
  table_[static_cast<size_t>(row) * columns_ + column] = frameId;
  return 1;
}

// The counter may be any number and wraps around the columns, so a steadily growing one plays the
// row in a loop. A row outside the table gives frame ID 0.
uint16_t CVTile::GetFrameAt(int row, int counter) const {
  if (row < 0 || row >= rows_ || columns_ <= 0) return 0;
  int column = counter % columns_;
  // The remainder of a negative number is negative or 0 in C++: with 4 columns, counter -1 gives
  // -1 and then column 3, while 9 gives 1.
  if (column < 0) column += columns_;
  return table_[static_cast<size_t>(row) * columns_ + column];
}

int CVTile::SetName(const char* text) {
  if (!text) {
    std::free(name_);
    name_ = nullptr;
    return 1;
  }
  return UpdateAllocString(&name_, text);
}

// The old conditions are gone even when this fails. InitConds(0) succeeds and still counts as
// having conditions, so MatchCond then goes straight to condDefault.
int CVTile::InitConds(int n) {
  conds_.clear();
  hasConds_ = 0;
  if (n < 0) return 0;
  try {
    conds_.assign(static_cast<size_t>(n), CVTileCond{});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  hasConds_ = 1;
  return 1;
}

// The pointer holds only until the conditions are set up or copied again.
CVTileCond* CVTile::GetCond(int i) {
  if (i < 0 || i >= GetCondCount()) return nullptr;
  return &conds_[static_cast<size_t>(i)];
}

// Conditions are tried in order and the first that fits wins, so a narrow one must stand before a
// wider one for the same slot. Slot, distance and facing must all fit; a range includes both ends,
// so 2 to 4 takes 2 and 4 but not 5. The row is written only for kRowFound.
CVTile::CondMatch CVTile::MatchCond(int* row, int slot, int distance, int facing) const {
  if (!hasConds_) return CondMatch::kNoConditions;
  for (const CVTileCond& cond : conds_) {
    if (cond.slot != slot) continue;
    bool near = cond.distMode == kVTDistAny || (cond.distMode == kVTDistExact && distance == cond.lowDist) ||
                (cond.distMode == kVTDistRange && cond.lowDist <= distance && distance <= cond.highDist);
    if (!near) continue;
    // Mask 0 fits every facing. Otherwise the facing is checked first, because it is used as a
    // shift count.
    if (cond.facingMask != 0 && (!IsCompassFacing(facing) || !(cond.facingMask & (1 << facing)))) continue;
    *row = cond.row;
    return CondMatch::kRowFound;
  }
  // No condition fitted: the tile's default picks between drawing nothing, using the slot as the
  // row, and reporting no match.
  if (condDefault == kVTDefaultEmpty) return CondMatch::kDrawNothing;
  if (condDefault == kVTDefaultPos) {
    *row = slot;
    return CondMatch::kRowFound;
  }
  return CondMatch::kNoMatch;
}

int CVTile::GetFrameForSlot(uint16_t* frameId, int counter, int slot, int distance, int facing) const {
  int row = slot;  // kept when there are no conditions
  const CondMatch match = MatchCond(&row, slot, distance, facing);
  // The frame ID is left unwritten here. Drawing nothing is a success instead, with frame ID 0.
  if (match == CondMatch::kNoMatch) return 0;
  *frameId = match == CondMatch::kDrawNothing ? 0 : GetFrameAt(row, counter);
  return 1;
}

int CVTile::InitByCopy(const CVTile& source, int minRows, int minColumns) {
  // Create would replace the very table that is to be copied.
  if (&source == this) return 0;
  // The table only grows: a 2 by 3 source with minimums 4 and 2 gives 4 by 3, and the added cells
  // stay 0.
  int rows = minRows > source.rows_ ? minRows : source.rows_;
  int columns = minColumns > source.columns_ ? minColumns : source.columns_;
  if (!Create(rows, columns)) return 0;
  // Each side uses its own column count, since a wider copy puts the same cell at another index.
  for (int row = 0; row < source.rows_; ++row)
    for (int column = 0; column < source.columns_; ++column)
      table_[static_cast<size_t>(row) * columns_ + column] =
          source.table_[static_cast<size_t>(row) * source.columns_ + column];
  if (source.hasConds_) {
    if (!InitConds(source.GetCondCount())) return 0;
    conds_ = source.conds_;
  }
  if (!SetName(source.name_)) return 0;
  blockState = source.blockState;
  terrain = source.terrain;
  value = source.value;
  condDefault = source.condDefault;
  return 1;
}

void FreeVTileSet(CVPIList* set) {
  if (!set) return;
  // Empty slots hold null, which delete accepts.
  for (int slot = 0; slot < set->GetSize(); ++slot) delete static_cast<CVTile*>(set->GetAt(slot));
  delete set;
}

int DeleteVTile(CVPIList* set, uint16_t id) {
  int slot = 0;
  if (!set || id == 0 || !set->FindPos(FitCode<int16_t>(id), &slot)) return 0;
  auto* tile = static_cast<CVTile*>(set->GetAt(slot));
  // Removed before it is deleted, so the set never points at a freed tile; if the removal fails,
  // the tile stays alive.
  if (!tile || !set->RemoveAt(slot)) return 0;
  delete tile;
  return 1;
}

namespace {

struct WordBits {
  const char* word;
  uint8_t bits;
};
constexpr WordBits kFacings[] = {{"N", kVTFaceN}, {"E", kVTFaceE}, {"S", kVTFaceS}, {"W", kVTFaceW}};
constexpr WordBits kDefaults[] = {{"EMPTY", kVTDefaultEmpty}, {"POS", kVTDefaultPos}};

// N is deduced from the table, so entries can be added without a count to keep in step.
template <size_t N>
const WordBits* Lookup(const char* word, const WordBits (&table)[N]) {
  if (!word) return nullptr;
  for (const WordBits& entry : table)
    if (std::strcmp(entry.word, word) == 0) return &entry;
  return nullptr;
}

}  // namespace

// Adds to the mask, so calls for "N" and then "E" leave both bits set; the caller must start it at
// 0. An unknown word leaves it unchanged.
int ParseDirFlag(const char* word, uint8_t* mask) {
  const WordBits* entry = Lookup(word, kFacings);
  if (!entry || !mask) return 0;
  *mask |= entry->bits;
  return 1;
}

// Replaces the value where ParseDirFlag adds to it; an unknown word leaves it as it was.
int ParseCondDefault(const char* word, uint8_t* out) {
  const WordBits* entry = Lookup(word, kDefaults);
  if (!entry || !out) return 0;
  *out = entry->bits;
  return 1;
}
