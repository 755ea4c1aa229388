// Flag bits, small number rules and element moves inside fixed arrays.
#include <cstdint>

#include "framework/utilities/utilities.h"

namespace {
template <typename T>
int MoveEntry(T* array, int size, int from, int to) {
  if (!array || from < 0 || to < 0 || from >= size || to >= size) return 0;
  // The first shift overwrites the entry at from, so it is kept aside. Moving 0 to 2 in a, b, c, d
  // gives b, c, a, d.
  T moved = array[from];
  if (from < to) {
    for (int i = from; i < to; ++i) array[i] = array[i + 1];
  } else {
    for (int i = from; i > to; --i) array[i] = array[i - 1];
  }
  array[to] = moved;
  return 1;
}
}  // namespace

void SetFlagBits(unsigned char* flags, unsigned char mask, int on) {
  if (!flags) return;
  if (on)
    *flags = static_cast<unsigned char>(*flags | mask);
  else
    *flags = static_cast<unsigned char>(*flags & ~mask);
}

// Bits above the low byte are ignored: 0x100 against 0x100 gives 0.
int TestFlagBits(int a, int b) { return (a & b & 0xFF) ? 1 : 0; }

unsigned char BitRangeMask(int lower, int upper) {
  // Bits 2 to 4 give 0x1C. A range wholly above 7 ends as bit 7 alone, and a negative upper leaves
  // the mask 0.
  if (upper > 7) upper = 7;
  if (lower > upper) lower = upper;
  if (lower < 0) lower = 0;
  unsigned mask = 0;
  for (int bit = lower; bit <= upper; ++bit) mask |= 1u << bit;
  return static_cast<unsigned char>(mask);
}

int GreatestCommonDivisor(int a, int b) {
  int m = a < b ? a : b;
  if (m < 1) return 1;
  // The quotients m / i fall from m and pass through each divisor of m, so the first that divides
  // both is the greatest: for 12 and 18, 12 fails and 6 fits.
  for (int i = 1; i <= m; ++i) {
    int d = m / i;
    if (a % d == 0 && b % d == 0) return d;
  }
  return 1;
}

int MoveEntry16(uint16_t* array, int size, int from, int to) { return MoveEntry(array, size, from, to); }

int MoveEntry32(uint32_t* array, int size, int from, int to) { return MoveEntry(array, size, from, to); }
int MoveEntryPtr(void** array, int size, int from, int to) { return MoveEntry(array, size, from, to); }

int CloseGap32(uint32_t* array, int size, int i) {
  if (!array || i < 0 || i >= size) return 0;
  if (array[i] != 0) return 1;
  int j = i + 1;
  // Zero marks a free entry, and just the run up to the next zero moves: 5, 0, 7, 8, 0, 9 with i =
  // 1 becomes 5, 7, 8, 0, 0, 9.
  for (; j < size && array[j] != 0; ++j) array[j - 1] = array[j];
  if (j > i + 1) array[j - 1] = 0;
  return 1;
}
