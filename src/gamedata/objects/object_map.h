// CGQMap: the object map of the current map. Every cell keeps a stack of
// the objects standing on it, top first, and one trigger ID. An entry names
// its object only by kind and 1-based position in that kind's list; entries
// are numbered by their 1-based slot in the entry list, and a stack is
// linked through those numbers.
#pragma once

#include <cstdint>

#include "framework/files/image_array.h"
#include "framework/containers/vp_list.h"
#include "framework/utilities/life_marks.h"

// CGQMapEntry::kind
inline constexpr uint16_t kQMapCreature = 1;
inline constexpr uint16_t kQMapVehicle = 2;
inline constexpr uint16_t kQMapLocation = 3;
inline constexpr uint16_t kQMapItem = 4;

struct CGQMapEntry {
  uint16_t kind = 0;
  uint16_t index = 0;  // the object's position in its kind's list
  uint16_t next = 0;   // the entry below in the same cell; 0 = bottom
  uint8_t mark = 0;    // set by placement for an object with a step trigger
  // On a cell's stack. Push refuses a linked entry: pushed twice, it would
  // tie two stacks together or link a stack into a loop.
  uint8_t linked = 0;
  CLifeMark life{this};  // references to it know when it is gone
};

struct CGQMapCell {
  uint16_t top = 0;     // 0 = empty stack
  int16_t trigger = 0;  // 0 = none
};

class CGQMap {
 public:
  CGQMap() = default;
  ~CGQMap();
  CGQMap(const CGQMap&) = delete;
  CGQMap& operator=(const CGQMap&) = delete;

  // A width x height map of empty cells and an entry list of capacity slots,
  // growing by the capacity (at most 256) when full. 1 / 0.
  int Create(int width, int height, int capacity);
  void GetSize(int* width, int* height) const;

  // A new entry (mark 0, next 0) in the first free slot of the entry list;
  // its number to *number. Null when the list cannot take it.
  CGQMapEntry* NewEntry(int* number, uint16_t kind, uint16_t index);
  // The entry (or, without one, the entry of that number) on top of the
  // cell; 0 for an entry that lies on a stack already. 1 / 0.
  int Push(int x, int y, int number, CGQMapEntry* entry);
  // NewEntry and Push: the way to put an object on the map. Null on failure.
  CGQMapEntry* AddObject(int x, int y, uint16_t kind, uint16_t index);
  // Takes the top entry off the cell and gives its number (0: none). With
  // remove the entry is freed; without, it stays in the entry list.
  int Pop(int x, int y, int remove);
  int DeleteTop(int x, int y);  // 1 when an entry was freed
  // Unlinks that entry from the cell's stack; its depth (0 = top) to *depth.
  // Its number, or 0 when it is not in the stack.
  int RemoveEntry(int* depth, int x, int y, const CGQMapEntry* entry, int remove);
  // The same for the first entry from the top of the index and kind (0 = any kind).
  int RemoveObject(int* depth, int x, int y, uint16_t kind, uint16_t index, int remove);
  // Moves the object of that kind and index from one cell to the top of
  // another, wherever it lies in its stack: the objects above it stay where
  // they are. Its number, or 0 (nothing moved) when it is not on the first
  // cell, the kind is 0 or the second cell is off the map.
  int MoveObject(int fromX, int fromY, int toX, int toY, uint16_t kind, uint16_t index);
  // The entry of that kind and index in the cell's stack (its number to
  // *number when given), or null.
  CGQMapEntry* FindObject(int x, int y, uint16_t kind, uint16_t index, int* number) const;

  CGQMapEntry* GetEntry(int number) const;  // a number outside the list is reported
  // The top entry when it is of the kind (0 = any); the entries below are not looked at.
  CGQMapEntry* GetTop(int x, int y, uint16_t kind) const;
  int IsEmpty(int x, int y) const;  // 0 off the map

  // Refused unless the first corner is on the map and the second corner is
  // below the width and height; a negative second coordinate repeats the first. 1 / 0.
  int SetTriggerRect(int16_t trigger, int x1, int y1, int x2, int y2);
  int16_t GetTrigger(int x, int y) const;  // 0 off the map
  // The caller guarantees a position on the map.
  int16_t GetTriggerFast(int x, int y) const { return cells_[x + y * width_].trigger; }
  int ClearTriggers();  // every cell's trigger to 0; the stacks stay

  int GetEntryCapacity() const { return entries_.GetSize(); }
  int GetGrowthStep() const { return growthStep_; }

 private:
  int IsOnMap(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  CGQMapCell* CellAt(int x, int y) const { return IsOnMap(x, y) ? &cells_[x + y * width_] : nullptr; }
  // Empties the entry's slot and frees it. 1 / 0.
  int FreeEntry(int number, CGQMapEntry* entry);
  template <class Match>
  int Unlink(int* depth, int x, int y, int remove, Match match);
  void FreeEntries();

  // Cells are held in the grid itself: the 4-byte record of every cell.
  CBArray grid_;
  CGQMapCell* cells_ = nullptr;
  CVPList entries_;  // owned CGQMapEntry records
  int16_t width_ = 0;
  int16_t height_ = 0;
  int16_t growthStep_ = 0;
};
