// The image-array file: "KESTRELVAN1987 B1 V1", a line "height width
// bytes-per-cell", a line "<Data>", then the cells as they lie in memory.
// Written with "wb", so every line ends with a single LF.
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/app_shell.h"
#include "framework/files/atomic_file.h"
#include "framework/files/image_array.h"
#include "framework/utilities/utilities.h"

namespace {

constexpr const char* kHeaderWord = "KESTRELVAN1987";
constexpr const char* kFileTypeLine = "KESTRELVAN1987 B1 V1\n";
constexpr const char* kDataTag = "<Data>";

// Closes the file when the reader or writer returns.
struct FileCloser {
  FILE* file;
  ~FileCloser() {
    if (file) fclose(file);
  }
};

// One blank-separated word; longer words are read whole but kept only in part
// and marked, so they never compare equal to anything. 0 at the end of the file.
int ReadWord(FILE* file, std::string* word, bool* overlong) {
  constexpr size_t kMaxWord = 511;
  int c;
  do c = getc(file);
  while (c != EOF && isspace(c));
  if (c == EOF) return 0;
  word->clear();
  *overlong = false;
  for (; c != EOF && !isspace(c); c = getc(file)) {
    if (word->size() < kMaxWord)
      word->push_back(static_cast<char>(c));
    else
      *overlong = true;
  }
  if (c != EOF) ungetc(c, file);
  return 1;
}

// A decimal number after blanks, as "%u" reads it but without a sign and
// refusing values past 32 bits. 1 / 0.
int ReadUnsigned(FILE* file, unsigned* out) {
  int c;
  do c = getc(file);
  while (c != EOF && isspace(c));
  if (c == EOF || !isdigit(c)) return 0;
  uint64_t value = 0;
  for (; c != EOF && isdigit(c); c = getc(file)) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > UINT32_MAX) return 0;
  }
  if (c != EOF) ungetc(c, file);
  *out = static_cast<unsigned>(value);
  return 1;
}

void SkipRestOfLine(FILE* file) {
  int c;
  do c = getc(file);
  while (c != EOF && c != '\n');
}

// Bytes between the read position and the end of the file, or -1.
long RemainingBytes(FILE* file) {
  long here = ftell(file);
  if (here < 0 || fseek(file, 0, SEEK_END) != 0) return -1;
  long end = ftell(file);
  if (fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
  return end - here;
}

int Fail(const char* message) {
  SetLastErrorText("%s", message);
  return 0;
}

}  // namespace

int CBArray::Save(const char* path) const {
  CAtomicFile output;  // the old file stays until the new one is whole
  if (!output.Open(path)) {
    SetLastErrorText("CBArray::Save: Failed to open file \"%s\"", path ? path : "");
    return 0;
  }
  FILE* file = output.Get();
  if (fputs(kFileTypeLine, file) < 0) return Fail("CBArray::Save: Failed to save file type header");
  if (fprintf(file, "%u %u %u\n", static_cast<unsigned>(height_), static_cast<unsigned>(width_),
              static_cast<unsigned>(bytesPerCell_)) < 0 ||
      fprintf(file, "%s\n", kDataTag) < 0)
    return Fail("CBArray::Save: Failed to save data header");
  size_t bytes = ByteSize();
  if (!data_ || fwrite(data_, 1, bytes, file) != bytes)
    return Fail("CBArray::Save: Failed to save byte data");
  if (!output.Commit()) return Fail("CBArray::Save: Failed to save byte data");
  return 1;
}

int CBArray::Load(const char* path) {
  if (!path || !path[0]) return Fail("CBArray::Load: Empty string invalid file name");
  FILE* file = OpenFileChecked(path, "rb");
  if (!file) {
    SetLastErrorText("CBArray::Load: Failed to open file \"%s\"", path);
    return 0;
  }
  FileCloser closer{file};

  std::string word;
  bool overlong = false;
  if (!ReadWord(file, &word, &overlong)) return Fail("CBArray::Load: Failed to load file type header");
  if (overlong || word != kHeaderWord) return Fail("CBArray::Load: Incorrect header");
  SkipRestOfLine(file);  // the words after the header word are not compared

  unsigned height = 0, width = 0, bytesPerCell = 0;
  if (!ReadUnsigned(file, &height) || !ReadUnsigned(file, &width) || !ReadUnsigned(file, &bytesPerCell))
    return Fail("CBArray::Load: Failed to load data header");
  // Sizes that cannot describe a block (zero, past int, or whose product
  // overflows) are refused before anything is allocated.
  size_t bytes = 0;
  if (height == 0 || width == 0 || bytesPerCell == 0 || height > INT_MAX || width > INT_MAX ||
      bytesPerCell > INT_MAX ||
      __builtin_mul_overflow(static_cast<size_t>(height), static_cast<size_t>(width), &bytes) ||
      __builtin_mul_overflow(bytes, static_cast<size_t>(bytesPerCell), &bytes))
    return Fail("CBArray::Load: Failed to load data header");

  for (;;) {
    if (!ReadWord(file, &word, &overlong)) return Fail("CBArray::Load: Failed to find data tag");
    if (!overlong && word == kDataTag) break;
  }
  getc(file);  // the tag's line end

  // The body must be in the file before a block is made for it.
  long remaining = RemainingBytes(file);
  if (remaining < 0 || static_cast<unsigned long>(remaining) < bytes)
    return Fail("CBArray::Load: Failed to load byte data");
  auto* block = static_cast<unsigned char*>(std::malloc(bytes));
  if (!block) return Fail("CBArray::Load: Failed to resize memory");
  if (fread(block, 1, bytes, file) != bytes) {
    std::free(block);
    return Fail("CBArray::Load: Failed to load byte data");
  }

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
