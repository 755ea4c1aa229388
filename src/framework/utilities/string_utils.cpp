// Heap strings and small bounded string functions.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"

namespace {
char g_lowerText[4096];
// The longest run ParseStringArg looks at, the skipped blanks included.
constexpr int kParseLookLimit = 4096;

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
}  // namespace

char* AllocString(const char* text) {
  if (!text) return nullptr;
  size_t length = strlen(text);
  char* copy = static_cast<char*>(malloc(length + 1));
  if (!copy) {
    TDPrintLine("ERROR (AllocString): Could not allocate memory");
    return nullptr;
  }
  memcpy(copy, text, length + 1);
  return copy;
}

// The holder must contain null or a malloc'd string. Equal lengths reuse the block, so its address
// stays valid; otherwise the old block is freed before the new one is requested, so text must not
// point into it, and a failed allocation leaves the holder null.
int UpdateAllocString(char** holder, const char* text) {
  if (!holder || !text) {
    TDPrintLine("ERROR (UpdateAllocString): Missing parameter(s)");
    return 0;
  }
  size_t length = strlen(text);
  if (*holder && strlen(*holder) == length) {
    memcpy(*holder, text, length + 1);
    return 1;
  }
  free(*holder);
  *holder = nullptr;
  char* copy = static_cast<char*>(malloc(length + 1));
  if (!copy) {
    TDPrintLine("ERROR (UpdateAllocString): Could not allocate memory");
    return 0;
  }
  memcpy(copy, text, length + 1);
  *holder = copy;
  return 1;
}

int FilterPrintableChar(int c) { return (c >= 32 && c <= 126) ? c : 0; }

void CopyLower(const char* source, char* destination, int count) {
  if (!destination) return;
  if (!source) {
    if (count > 0) destination[0] = 0;
    return;
  }
  for (int i = 0; i < count; ++i) {
    destination[i] = ToLowerAscii(source[i]);
    if (source[i] == 0) break;
  }
}

// Null gives an empty string. Results of two calls share one address, so they cannot be compared
// with each other.
char* ToLowerTemp(const char* text) {
  int i = 0;
  if (text) {
    for (; i < 511 && text[i]; ++i) g_lowerText[i] = ToLowerAscii(text[i]);
  }
  g_lowerText[i] = 0;
  return g_lowerText;
}

void CopyBounded(char* destination, const char* source, int size) {
  CopyUntil(destination, source, nullptr, size);
}

// A null end means only the terminator and size limit the copy. With size 4, "report" becomes
// "rep".
void CopyUntil(char* destination, const char* source, const char* end, int size) {
  if (!destination || size <= 0) return;
  int i = 0;
  if (source) {
    for (; i < size - 1 && source[i] && (!end || source + i < end); ++i) destination[i] = source[i];
  }
  destination[i] = 0;
}

int StrEqualNoCase(const char* a, const char* b, int n) {
  if (!a || !b) return 0;
  for (int i = 0; n <= 0 || i < n; ++i) {
    char ca = ToUpperAscii(a[i]);
    if (ca != ToUpperAscii(b[i])) return 0;
    // Both characters are equal here, so a zero ends both texts, and neither is read past its
    // terminator.
    if (ca == 0) return 1;
  }
  return 1;
}

// Only text may be null; word must be a real string.
int IsWord(const char* text, const char* word) { return text && strcmp(text, word) == 0; }

void SkipSpaces(const char** cursor, int n) {
  if (!cursor || !*cursor) return;
  while (n-- > 0 && **cursor == ' ') ++*cursor;
}

int InsertTextGap(char* buffer, int n, int length) {
  if (!buffer || n <= 0 || length <= 1 || length < n + 1) return 0;
  // The regions overlap, hence memmove. The last n characters drop out and the gap keeps its old
  // contents: "abcdef" with n 2 and length 6 becomes "ababcd".
  memmove(buffer + n, buffer, static_cast<size_t>(length - n));
  return 1;
}

// Length has to include the terminator for the result to stay terminated: "abcdef" with n 2 and
// length 7 becomes "cdef".
int RemoveTextHead(char* buffer, int n, int length) {
  if (!buffer || n <= 0 || length <= 1 || n > length - 1) return 0;
  memmove(buffer, buffer + n, static_cast<size_t>(length - n));
  return 1;
}

int IsDigitChar(int c) { return (c >= '0' && c <= '9') ? 1 : 0; }

int ParseStringArg(const char** cursor, char* word, int wordSize) {
  if (!cursor || !*cursor || !word || wordSize < 1) {
    TDPrintLine("ERROR (ParseStringArg): Missing param(s)");
    return 0;
  }
  const char* p = *cursor;
  int looked = 0;
  while (looked < kParseLookLimit && *p == ' ') {
    ++p;
    ++looked;
  }
  // A word longer than the destination is cut; the rest of it is passed
  // over so it does not come back as the next word.
  int length = 0;
  // Blanks and word share one look limit. From "  north 5" with wordSize 4 the word is "nor" and
  // the cursor stops at the space before the 5.
  while (looked < kParseLookLimit && *p && *p != '\n' && *p != ' ') {
    if (length < wordSize - 1) word[length++] = *p;
    ++p;
    ++looked;
  }
  word[length] = 0;
  *cursor = p;
  // An empty word is also a success: at a line end or the end of the text the cursor stays put, so
  // a caller looping over words must test word[0].
  return 1;
}

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  // Going through unsigned char matters because tolower is undefined for negative values other
  // than EOF.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));  // narrow: a character of a text
  return folded;
}
