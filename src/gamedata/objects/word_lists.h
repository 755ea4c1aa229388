// Word lists: CWORDList, a fixed list of 16-bit values with its count (a
// MULTI effect's members, the inventory order), and CWList, the growable
// list of a character's known spells; with their readers and the writer of
// the sized word line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

class CTextCursor;

class CWORDList {
 public:
  // count values, all 0 (the old ones are dropped). 0 for a negative count or no memory.
  int Init(int count);
  // Takes over a new[]'d array of count values.
  void Attach(uint16_t* values, int count);
  // The count is an int so that a list of up to 65535 item IDs stays positive.
  int GetCount() const { return count_; }
  uint16_t* GetValues() { return values_.get(); }
  const uint16_t* GetValues() const { return values_.get(); }

 private:
  std::unique_ptr<uint16_t[]> values_;
  int count_ = 0;
};

class CWList {
 public:
  // Takes over a new[]'d array of capacity values, the first count in use. 1.
  int Attach(uint16_t* items, int capacity, int count);
  // Room for n more values: the capacity grows by 8 for n up to 8, else by n. 1 / 0.
  int Reserve(int n);
  int Add(uint16_t value);
  // Appends the n values in order; n <= 0 appends nothing. 1 / 0.
  int AddArray(const uint16_t* values, int n);
  int Contains(uint16_t value) const;

  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }
  // Null while the list has no array.
  uint16_t* GetItems() { return items_.get(); }
  const uint16_t* GetItems() const { return items_.get(); }

 private:
  std::unique_ptr<uint16_t[]> items_;
  int capacity_ = 0;
  int count_ = 0;
};

// The words of the rest of the line, each through atoi, at most maximum of
// them (a further word is reported and ends the reading; what was read stays).
// *array gets a new[]'d array of exactly the values read, *count their number. 1 / 0.
int LoadCreateWORDArrayOpenFile(CTextCursor* file, int maximum, uint16_t** array, int* count);
// The same values in a new list; null on failure.
CWORDList* LoadCreateWORDListOpenFile(CTextCursor* file, int maximum);
// A list of size values (size 0: the size is read from the line first) filled
// from the rest of the line, the positions not given 0. Null on failure.
CWORDList* LoadCreateWListSWOpenFile(CTextCursor* file, uint16_t size);
// The keyword unchanged, then "%d " for each value and a line end; the count
// is not written. An empty list writes nothing. 1 / 0.
int WriteSizedWordArraySW(FILE* file, const CWORDList* list, const char* keyword);
