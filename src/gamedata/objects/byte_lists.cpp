/*
 * Keeps two kinds of zero-filled byte arrays and reads one of them from a text line. Both Init
 * methods drop the old bytes and the count before they check or allocate, so a failed call leaves
 * an empty list. In CBList every access goes through HoldsRange, which then refuses all positions.
 * The loader builds its list privately and hands it over at the end.
 */
#include "gamedata/objects/byte_lists.h"

#include <new>

#include "framework/files/read_notes.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"

int CBList::Init(int size) {
  data_.reset();
  size_ = 0;
  if (size < 0) return 0;
  data_.reset(new (std::nothrow) uint8_t[size]());
  if (!data_) return 0;
  size_ = size;
  return 1;
}

int CBList::Get(int pos, uint8_t* out) const {
  if (!HoldsRange(pos, 1) || !out) return 0;
  *out = data_[pos - 1];
  return 1;
}

int CBList::Set(int pos, uint8_t value) {
  if (!HoldsRange(pos, 1)) return 0;
  data_[pos - 1] = value;
  return 1;
}

int CBList::GetInt(int pos, int* out) const {
  if (!HoldsRange(pos, 4) || !out) return 0;
  // Built from the highest byte down in unsigned arithmetic: the bytes 16, 39, 0, 0 from pos on
  // give 39 * 256 + 16 = 10000.
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | data_[pos - 1 + i];
  *out = static_cast<int>(value);
  return 1;
}

int CBList::SetInt(int pos, int value) {
  if (!HoldsRange(pos, 4)) return 0;
  // Unsigned, so a negative value keeps its bit pattern: -2 is stored as 254, 255, 255, 255.
  uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) data_[pos - 1 + i] = FitCode<uint8_t>(bits >> (8 * i));
  return 1;
}

int DisplayFlags(const CBList* list, int withBits) {
  if (!list) {
    TDPrintLine("None!");
  } else {
    for (int pos = 1; pos <= list->GetSize(); ++pos) {
      uint8_t value = 0;
      list->Get(pos, &value);
      if (!value) continue;
      if (!withBits) {
        TDPrintLine("%d: %d", pos, value);
        continue;
      }
      TDPrint("%d: %d (", pos, value);
      // The lowest bit is left to the closing call: 5 prints as (0 0 0 0 0 1 0 1).
      for (int bit = 7; bit > 0; --bit) TDPrint("%d ", value >> bit & 1);
      TDPrintLine("%d)", value & 1);
    }
  }
  TDPrintLine("%s", "");
  return 1;
}

int CBListEx::Init(int count) {
  data_.reset();
  count_ = 0;
  // The count is kept in 16 signed bits, hence the upper bound.
  if (count < 0 || count > INT16_MAX) return 0;
  data_.reset(new (std::nothrow) uint8_t[count]());
  if (!data_) return 0;
  count_ = FitAmount<int16_t>(count);
  return 1;
}

int CBListEx::Contains(uint8_t value) const {
  if (!data_) return 0;
  for (int i = 0; i < count_; ++i)
    if (data_[i] == value) return 1;
  return 0;
}

int LoadCreateBListExOpenFile(CTextCursor* file, CBListEx** out) {
  if (!file || !out) {
    TDPrintLine("ERROR (LoadCreateBListExOpenFile): Missing param(s)");
    return 0;
  }
  int16_t count = 0;
  // An unreadable count becomes 0 and so fails the range check below.
  if (!file->ReadClamped(&count)) count = 0;
  if (count < 1 || count > 255) {
    TDPrintLine("ERROR (LoadCreateBListExOpenFile): Size out of range (%d)", count);
    return 0;
  }
  std::unique_ptr<CBListEx> list(new (std::nothrow) CBListEx);
  if (!list) {
    TDPrintLine("ERROR (LoadCreateBListExOpenFile): Failed to create object");
    return 0;
  }
  if (!list->Init(count)) {
    TDPrintLine("ERROR (LoadCreateBListExOpenFile): Failed to init object");
    return 0;
  }
  int stored = 0;
  while (const char* word = ReadArgText(file)) {
    if (stored >= count) {
      TDPrintLine("ERROR (LoadCreateBListExOpenFile): List exceeds declared size");
      return 0;
    }
    NoteUnlessNumber(word);
    list->GetData()[stored++] = LowByte(ParseInt64(word));
  }
  *out = list.release();
  return 1;
}
