// The image-array file: "KESTRELVAN1987 B1 V1", a line "height width
// bytes-per-cell", a line "<Data>", then the cells as they lie in memory.
// Written with "wb", so every line ends with a single LF.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/app_shell.h"
#include "framework/files/atomic_file.h"
#include "framework/files/text_cursor.h"
#include "framework/files/image_array.h"
#include "framework/files/read_notes.h"
#include "platform/system_errors.h"

namespace {

constexpr const char* kHeaderWord = "KESTRELVAN1987";
constexpr const char* kFileTypeLine = "KESTRELVAN1987 B1 V1\n";
constexpr const char* kDataTag = "<Data>";

// The largest image-array file read: far above a 4096-square picture of
// four bytes a cell, far below what would stall a start on a stray file.
constexpr size_t kImageArrayFileLimit = 256u << 20;

// A decimal number after white space, as "%u" reads it but without a sign
// and refusing values past 32 bits. 1 / 0.
int ReadUnsigned(CTextCursor* file, unsigned* out) {
  file->PassOverWhiteSpace();
  int c = file->Get();
  if (c == EOF || !isdigit(c)) return 0;
  uint64_t value = 0;
  for (; c != EOF && isdigit(c); c = file->Get()) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > UINT32_MAX) return 0;
  }
  file->Unget(c);
  *out = static_cast<unsigned>(value);
  return 1;
}

int Fail(const char* message) {
  SetLastErrorText("%s", message);
  return 0;
}

// A write of the file failed: its system reason is the last error.
int WriteFailed(const char* message) {
  plat::NoteLastError(errno != 0 ? errno : EIO);
  return Fail(message);
}

}  // namespace

int CBArray::Save(const char* path) const {
  CAtomicFile output;  // the old file stays until the new one is whole
  if (!output.Open(path)) {
    SetLastErrorText("CBArray::Save: Failed to open file \"%s\"", path ? path : "");
    return 0;
  }
  FILE* file = output.Get();
  // A write that fails keeps its reason (a full disk, the file-size limit)
  // for the caller's message; the discard of the file leaves it.
  errno = 0;
  if (fputs(kFileTypeLine, file) < 0) return WriteFailed("CBArray::Save: Failed to save file type header");
  if (fprintf(file, "%u %u %u\n", static_cast<unsigned>(height_), static_cast<unsigned>(width_),
              static_cast<unsigned>(bytesPerCell_)) < 0 ||
      fprintf(file, "%s\n", kDataTag) < 0)
    return WriteFailed("CBArray::Save: Failed to save data header");
  size_t bytes = ByteSize();
  if (!data_ || fwrite(data_, 1, bytes, file) != bytes)
    return WriteFailed("CBArray::Save: Failed to save byte data");
  if (!output.Commit()) return Fail("CBArray::Save: Failed to save byte data");
  return 1;
}

int CBArray::Load(const char* path) {
  if (!path || !path[0]) return Fail("CBArray::Load: Empty string invalid file name");
  CTextCursor file;
  if (!file.OpenBytes(path, kImageArrayFileLimit)) {
    if (plat::LastError() == EFBIG)
      SetLastErrorText("CBArray::Load: File \"%s\" is above the limit of %zu bytes", path, kImageArrayFileLimit);
    else
      SetLastErrorText("CBArray::Load: Failed to open file \"%s\"", path);
    return 0;
  }

  std::string_view word = file.TakeWord();
  if (word.empty()) return Fail("CBArray::Load: Failed to load file type header");
  if (word != kHeaderWord) return Fail("CBArray::Load: Incorrect header");
  file.TakeUntil("\n");  // the words after the header word are not compared
  file.Get();

  // What is wrong with the data header is named at its line.
  const size_t head = file.Position();
  std::string_view line(file.Here(), file.Remaining());
  line = line.substr(0, line.find('\n'));
  auto noteHead = [&file, head, line](const std::string& why) mutable {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    NoteUnreadLine(file.Where(head), "\"" + std::string(line) + "\" " + why);
  };
  unsigned height = 0, width = 0, bytesPerCell = 0;
  if (!ReadUnsigned(&file, &height) || !ReadUnsigned(&file, &width) || !ReadUnsigned(&file, &bytesPerCell)) {
    noteHead("is no data header: height, width and bytes a cell, each a number up to 4294967295");
    return Fail("CBArray::Load: Failed to load data header");
  }
  // Sizes that cannot describe a block (zero, past int, or whose product
  // overflows) are refused before anything is allocated.
  size_t bytes = 0;
  if (height == 0 || width == 0 || bytesPerCell == 0 || height > INT_MAX || width > INT_MAX ||
      bytesPerCell > INT_MAX ||
      __builtin_mul_overflow(static_cast<size_t>(height), static_cast<size_t>(width), &bytes) ||
      __builtin_mul_overflow(bytes, static_cast<size_t>(bytesPerCell), &bytes)) {
    noteHead("is no data header: a size of 0, or past the range of a size");
    return Fail("CBArray::Load: Failed to load data header");
  }

  for (;;) {
    word = file.TakeWord();
    if (word.empty()) return Fail("CBArray::Load: Failed to find data tag");
    if (word == kDataTag) break;
  }
  file.Get();  // the tag's line end

  // The body must be in the file before a block is made for it.
  if (file.Remaining() < bytes) {
    noteHead("needs " + std::to_string(bytes) + " bytes of cells after <Data>; the file holds " +
             std::to_string(file.Remaining()));
    return Fail("CBArray::Load: Failed to load byte data");
  }
  auto* block = static_cast<unsigned char*>(std::malloc(bytes));
  if (!block) return Fail("CBArray::Load: Failed to resize memory");
  std::memcpy(block, file.Here(), bytes);

  if (data_ && ByteSize() == bytes) {
    // A block of the same size is kept (it may be lent out by a set).
    std::memcpy(data_, block, bytes);
    std::free(block);
  } else {
    if (owned_) std::free(data_);
    data_ = block;
    owned_ = true;
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  bytesPerCell_ = static_cast<int>(bytesPerCell);
  return 1;
}
