/*
 * Holds 16-bit values in two owning containers and moves them between memory and lines of text.
 * The readers first build a plain new[]'d array and then hand it to a CWORDList through Attach,
 * which owns it from then on. Until that call the array belongs to the reader, which must free it
 * on failure.
 */
#include "gamedata/objects/word_lists.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/files/read_notes.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"

// The old values go first, so a failed call leaves an empty list with count 0. A count of 0
// succeeds and still gives a non-null array.
int CWORDList::Init(int count) {
  values_.reset();
  count_ = 0;
  if (count < 0) return 0;
  values_.reset(new (std::nothrow) uint16_t[count]());
  if (!values_) return 0;
  count_ = count;
  return 1;
}

void CWORDList::Attach(uint16_t* values, int count) {
  values_.reset(values);
  // A null array forces the count to 0, so the count never promises values that are not there.
  count_ = values ? count : 0;
}

int CWList::Attach(uint16_t* items, int capacity, int count) {
  items_.reset(items);
  capacity_ = items ? capacity : 0;
  count_ = items ? count : 0;
  return 1;
}

int CWList::Reserve(int n) {
  // With capacity and count both 8, adding 1 gives a capacity of 16 and adding 20 gives 28.
  // Growing from the capacity, which is at least the count, leaves room for n in either case.
  if (capacity_ >= count_ + n) return 1;
  int capacity = capacity_ + (n <= 8 ? 8 : n);
  uint16_t* grown = new (std::nothrow) uint16_t[capacity]();
  if (!grown) return 0;
  if (count_ > 0) std::copy(items_.get(), items_.get() + count_, grown);
  // The old array is dropped only after the copy, and a failed allocation returns before this
  // point, so the list then keeps its values and capacity.
  items_.reset(grown);
  capacity_ = capacity;
  return 1;
}

int CWList::Add(uint16_t value) {
  if (!Reserve(1)) return 0;
  items_[count_++] = value;
  return 1;
}

int CWList::AddArray(const uint16_t* values, int n) {
  // Tested before the pointer, so a null array is fine as long as there is nothing to append.
  if (n <= 0) return 1;
  if (!values || !Reserve(n)) return 0;
  std::copy(values, values + n, items_.get() + count_);
  count_ += n;
  return 1;
}

int CWList::Contains(uint16_t value) const {
  for (int i = 0; i < count_; ++i)
    if (items_[i] == value) return 1;
  return 0;
}

int LoadCreateWORDArrayOpenFile(CTextCursor* file, int maximum, uint16_t** array, int* count) {
  if (!file || !array || !count) {
    TDPrintLine("ERROR (LoadCreateWORDArrayOpenFile): Missing param(s)");
    return 0;
  }
  if (maximum <= 0) {
    TDPrintLine("ERROR (LoadCreateWORDArrayOpenFile): Max size out of range (%d)", maximum);
    return 0;
  }
  // The number of words is not known in advance, so they are gathered in a buffer of the full
  // maximum, which is freed on every way out.
  std::unique_ptr<uint16_t[]> buffer(new (std::nothrow) uint16_t[maximum]);
  if (!buffer) {
    TDPrintLine("ERROR (LoadCreateWORDArrayOpenFile): Could not allocate array buffer of %d elements", maximum);
    return 0;
  }
  int read = 0;
  while (const char* word = ReadArgText(file)) {
    // Tested after a word is read, so exactly maximum words pass without a message. With a maximum
    // of 3, the fourth word is taken from the line and dropped.
    if (read >= maximum) {
      TDPrintLine("ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (%d)", maximum);
      break;
    }
    // Held to a word: 65537 names no member rather than member 1.
    NoteUnlessNumber(word);
    buffer[read++] = FitCode<uint16_t>(ParseNumberIn(word, 0, UINT16_MAX));
  }
  // A line without words gives a zero-length array that is not null, so it counts as success with
  // a count of 0.
  uint16_t* values = new (std::nothrow) uint16_t[read];
  if (!values) {
    TDPrintLine("ERROR (LoadCreateWORDArrayOpenFile): Could not allocate array of %d elements", read);
    return 0;
  }
  // The caller's array and count are written only after the last step that can fail, so a return
  // of 0 leaves both as they were.
  std::copy(buffer.get(), buffer.get() + read, values);
  *array = values;
  *count = read;
  return 1;
}

CWORDList* LoadCreateWORDListOpenFile(CTextCursor* file, int maximum) {
  uint16_t* values = nullptr;
  int count = 0;
  if (!LoadCreateWORDArrayOpenFile(file, maximum, &values, &count)) return nullptr;
  CWORDList* list = new (std::nothrow) CWORDList;
  if (!list) {
    // No list has taken over the array yet, so it must be freed here by hand.
    delete[] values;
    TDPrintLine("ERROR (LoadCreateWORDListOpenFile): Failed to create object");
    return nullptr;
  }
  list->Attach(values, count);
  return list;
}

CWORDList* LoadCreateWListSWOpenFile(CTextCursor* file, uint16_t size) {
  uint16_t* values = nullptr;
  uint16_t allocated = 0;
  if (!ReadSizedWordArraySW(file, &values, size, &allocated, nullptr)) return nullptr;
  CWORDList* list = new (std::nothrow) CWORDList;
  if (!list) {
    delete[] values;
    TDPrintLine("ERROR (LoadCreateWListSWOpenFile): Failed to create object");
    return nullptr;
  }
  // The count comes from allocated rather than size, because size may be 0 when the line itself
  // gives the number.
  list->Attach(values, allocated);
  return list;
}

int WriteSizedWordArraySW(FILE* file, const CWORDList* list, const char* keyword) {
  if (!file || !list || !keyword) {
    TDPrintLine("ERROR (WriteSizedWordArraySW): Missing or invalid parameter(s)");
    return 0;
  }
  const uint16_t* values = list->GetValues();
  if (!values || list->GetCount() == 0) return 1;
  // Nothing is put between the keyword and the first value, so the keyword must bring its own
  // separator.
  fputs(keyword, file);
  for (int i = 0; i < list->GetCount(); ++i) fprintf(file, "%d ", values[i]);
  fputc('\n', file);
  // The error flag of a stream stays set, so this one test covers all the writes above.
  return ferror(file) ? 0 : 1;
}
