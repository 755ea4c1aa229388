/*
 * Keeps a stack of objects per map cell as a chain of 16-bit slot numbers: a cell's top leads to
 * an entry, whose next leads to the one below, until 0. Create comes first, since without a size
 * no position counts as on the map. AddObject makes an entry and pushes it; Pop and Unlink take
 * one off and, with remove, also free its slot. An entry taken off without remove keeps its number
 * and can be pushed again, which is how MoveObject works.
 */
#include "gamedata/objects/object_map.h"
#include "framework/utilities/checked_numbers.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kMaxGrowthStep = 256;
// The sides are stored as int16_t, whose largest value this is.
constexpr int kMaxSide = 32767;

static_assert(sizeof(CGQMapCell) == 4, "the grid holds one 4-byte record per cell");

}  // namespace

CGQMap::~CGQMap() {
  FreeEntries();
  grid_.Free();
  cells_ = nullptr;
}

// Leaves the cells alone, so their tops still name freed slots; both callers free the grid right
// after. Emptied slots hold null, which delete ignores.
void CGQMap::FreeEntries() {
  for (int i = 0; i < entries_.GetSize(); ++i) delete static_cast<CGQMapEntry*>(entries_.GetAt(i));
  entries_.Init(0);
}

// The old map goes before the arguments are checked, so a refused size leaves a 0 x 0 map with no
// valid position.
int CGQMap::Create(int width, int height, int capacity) {
  FreeEntries();
  grid_.Free();
  cells_ = nullptr;
  width_ = height_ = growthStep_ = 0;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || capacity < 0) return 0;
  width_ = FitAmount<int16_t>(width);
  height_ = FitAmount<int16_t>(height);
  // Capacity 1000 gives a step of 256, capacity 40 a step of 40. Capacity 0 gives step 0, and
  // NewEntry then refuses.
  growthStep_ = FitAmount<int16_t>(std::min(capacity, kMaxGrowthStep));
  // The full capacity is allocated; only later growth is capped.
  if (!entries_.Init(capacity)) return 0;
  if (!grid_.Create(width, height, sizeof(CGQMapCell))) return 0;
  // Zero bytes mean an empty stack and no trigger in each cell.
  grid_.Fill(0);
  cells_ = reinterpret_cast<CGQMapCell*>(grid_.GetBuffer());
  return 1;
}

void CGQMap::GetSize(int* width, int* height) const {
  if (width) *width = width_;
  if (height) *height = height_;
}

CGQMapEntry* CGQMap::NewEntry(int* number, uint16_t kind, uint16_t index) {
  auto* entry = new (std::nothrow) CGQMapEntry;
  if (!entry) return nullptr;
  entry->kind = kind;
  entry->index = index;
  int position = 0;
  // Entry numbers are 16-bit: a slot beyond that could never be linked.
  if (growthStep_ < 1 || !entries_.AddGrow(&position, entry, growthStep_) || position > UINT16_MAX) {
    // The list has already taken the entry here; left in its slot, it would be deleted a second
    // time by FreeEntries.
    if (position > UINT16_MAX) entries_.Set(position, nullptr);
    delete entry;
    return nullptr;
  }
  if (number) *number = position;
  return entry;
}

// When an entry is passed, nothing checks that the number is its own, so the caller must pass the
// pair NewEntry gave.
int CGQMap::Push(int x, int y, int number, CGQMapEntry* entry) {
  CGQMapCell* cell = CellAt(x, y);
  if (!cell) return 0;
  if (!entry) entry = GetEntry(number);
  if (!entry || entry->linked || number < 1 || number > UINT16_MAX) return 0;
  // The old top must be saved before it is overwritten, or the stack below is lost: pushing 12 on
  // a cell with top 7 gives entry 12 next 7, then top 12.
  entry->next = cell->top;
  entry->linked = 1;
  cell->top = FitCode<uint16_t>(number);
  return 1;
}

CGQMapEntry* CGQMap::AddObject(int x, int y, uint16_t kind, uint16_t index) {
  // Checked first so that no entry is made for a cell that does not exist.
  if (!IsOnMap(x, y)) return nullptr;
  int number = 0;
  CGQMapEntry* entry = NewEntry(&number, kind, index);
  if (!entry) return nullptr;
  if (!Push(x, y, number, entry)) {
    // Nothing could reach it any more.
    FreeEntry(number, entry);
    return nullptr;
  }
  return entry;
}

// Does not unlink: the entry must be off its stack already, or a link would lead to an empty slot.
// If the list refuses the number, the entry is not deleted.
int CGQMap::FreeEntry(int number, CGQMapEntry* entry) {
  if (!entries_.Set(number, nullptr)) return 0;
  delete entry;
  return 1;
}

int CGQMap::Pop(int x, int y, int remove) {
  CGQMapCell* cell = CellAt(x, y);
  if (!cell || cell->top == 0) return 0;
  int number = cell->top;
  CGQMapEntry* entry = GetEntry(number);
  if (!entry) return 0;
  cell->top = entry->next;
  entry->linked = 0;
  if (remove && !FreeEntry(number, entry)) return 0;
  return number;
}

int CGQMap::DeleteTop(int x, int y) { return Pop(x, y, 1) ? 1 : 0; }

// Walks the stack by a pointer to the link that names the current entry, first the cell's top,
// then each next field, so removing the top needs no special case. With the stack 5, 9, 3,
// removing 9 writes 3 into entry 5's next and reports depth 1.
template <class Match>
int CGQMap::Unlink(int* depth, int x, int y, int remove, Match match) {
  CGQMapCell* cell = CellAt(x, y);
  if (!cell) return 0;
  // Depth is 0 for a miss as well as for the top, so only the returned number tells them apart.
  if (depth) *depth = 0;
  uint16_t* link = &cell->top;
  // A stack never holds more entries than the list; a longer walk is a loop.
  for (int level = 0; *link != 0 && level < entries_.GetSize(); ++level) {
    int number = *link;
    CGQMapEntry* entry = GetEntry(number);
    if (!entry) return 0;
    if (match(entry)) {
      *link = entry->next;
      entry->linked = 0;
      if (remove && !FreeEntry(number, entry)) return 0;
      if (depth) *depth = level;
      return number;
    }
    link = &entry->next;
  }
  return 0;
}

int CGQMap::RemoveEntry(int* depth, int x, int y, const CGQMapEntry* entry, int remove) {
  return Unlink(depth, x, y, remove, [entry](const CGQMapEntry* e) { return e == entry; });
}

int CGQMap::RemoveObject(int* depth, int x, int y, uint16_t kind, uint16_t index, int remove) {
  return Unlink(depth, x, y, remove,
                [kind, index](const CGQMapEntry* e) { return e->index == index && (kind == 0 || e->kind == kind); });
}

int CGQMap::MoveObject(int fromX, int fromY, int toX, int toY, uint16_t kind, uint16_t index) {
  // The target is checked before anything is unlinked, so an object cannot be taken off and then
  // have nowhere to go. Kind 0 would make RemoveObject take the first entry of that index,
  // whatever its kind.
  if (kind == 0 || !IsOnMap(toX, toY)) return 0;
  int number = RemoveObject(nullptr, fromX, fromY, kind, index, 0);
  if (number == 0) return 0;
  Push(toX, toY, number, GetEntry(number));
  return number;
}

// Kind 0 is no wildcard here, unlike in RemoveObject and GetTop. On a miss *number stays
// untouched.
CGQMapEntry* CGQMap::FindObject(int x, int y, uint16_t kind, uint16_t index, int* number) const {
  const CGQMapCell* cell = CellAt(x, y);
  if (!cell) return nullptr;
  int at = cell->top;
  for (int level = 0; at != 0 && level < entries_.GetSize(); ++level) {
    CGQMapEntry* entry = GetEntry(at);
    if (!entry) return nullptr;
    if (entry->kind == kind && entry->index == index) {
      if (number) *number = at;
      return entry;
    }
    at = entry->next;
  }
  return nullptr;
}

CGQMapEntry* CGQMap::GetEntry(int number) const { return static_cast<CGQMapEntry*>(entries_.Get(number)); }

CGQMapEntry* CGQMap::GetTop(int x, int y, uint16_t kind) const {
  CGQMapCell* cell = CellAt(x, y);
  if (!cell || cell->top == 0) return nullptr;
  CGQMapEntry* entry = GetEntry(cell->top);
  if (!entry || (kind != 0 && entry->kind != kind)) return nullptr;
  return entry;
}

int CGQMap::IsEmpty(int x, int y) const {
  CGQMapCell* cell = CellAt(x, y);
  if (!cell) return 0;
  return cell->top == 0 ? 1 : 0;
}

int CGQMap::SetTriggerRect(int16_t trigger, int x1, int y1, int x2, int y2) {
  if (!IsOnMap(x1, y1) || x2 >= width_ || y2 >= height_) return 0;
  // Both corners are included: from (3, 4) with x2 5 and y2 -1, the cells (3, 4), (4, 4) and (5,
  // 4) get the trigger.
  if (x2 < 0) x2 = x1;
  if (y2 < 0) y2 = y1;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) cells_[x + y * width_].trigger = trigger;
  return 1;
}

int16_t CGQMap::GetTrigger(int x, int y) const {
  CGQMapCell* cell = CellAt(x, y);
  return cell ? cell->trigger : 0;
}

int CGQMap::ClearTriggers() {
  // The grid is one run of rows, so a single index covers it; even 32767 x 32767 cells fit an int.
  for (int i = 0; i < width_ * height_; ++i) cells_[i].trigger = 0;
  return 1;
}
