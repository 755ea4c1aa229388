// Byte lists: CBList, the 1-based flag list of the game and of each
// character (a 32-bit value may sit in four consecutive positions, lowest
// byte first), and CBListEx, a short counted byte list (the vehicle TYPE
// values a repair store serves).
#pragma once

#include <cstdint>
#include <memory>

class CTextCursor;

class CBList {
 public:
  // size bytes, all 0 (the old bytes are dropped). 0 for a negative size or no memory.
  int Init(int size);
  int GetSize() const { return size_; }

  // Positions 1..size; 0 outside.
  int Get(int pos, uint8_t* out) const;
  int Set(int pos, uint8_t value);
  // Positions pos..pos+3, lowest byte first; 0 unless 1 <= pos and pos+3 <= size.
  int GetInt(int pos, int* out) const;
  int SetInt(int pos, int value);

 private:
  int HoldsRange(int pos, int length) const { return pos >= 1 && pos <= size_ - length + 1; }

  std::unique_ptr<uint8_t[]> data_;
  int size_ = 0;
};

// The cheat listing: every non-zero position as "%d: %d", with bits also its
// eight bits from the highest; "None!" without a list; an empty line after. 1.
int DisplayFlags(const CBList* list, int withBits);

class CBListEx {
 public:
  // count bytes, all 0. 0 for a negative count or no memory.
  int Init(int count);
  int GetCount() const { return count_; }
  uint8_t* GetData() { return data_.get(); }
  const uint8_t* GetData() const { return data_.get(); }
  // 1 when the value is among the bytes; 0 without data.
  int Contains(uint8_t value) const;

 private:
  std::unique_ptr<uint8_t[]> data_;
  int16_t count_ = 0;
};

// The rest of a line "count value value ...": a count of 1..255, then at
// most that many words, each through atoi into a byte (the rest stay 0).
// More words than the count discard the list. 1 with the new list in *out, else 0.
int LoadCreateBListExOpenFile(CTextCursor* file, CBListEx** out);
