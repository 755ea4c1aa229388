#include "framework/files/data_file_readers.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"

char g_dataFileToken[kDataFileTokenSize];
char g_dataFileText[kDataFileTextSize];

// The scanf widths below ("%4095...") are the text buffer's size minus one.
static_assert(kDataFileTextSize == 4096);

namespace {

// Passes over the rest of a value that did not fit its buffer: characters up
// to one of the stops (which stays in the file) or the end of the file.
void PassOverUntil(FILE* file, std::string_view stops) {
  int c;
  while ((c = getc(file)) != EOF) {
    if (stops.find(static_cast<char>(c)) != std::string_view::npos) {
      ungetc(c, file);
      return;
    }
  }
}

int IsWhiteSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// "%s" cut to size - 1: white space passed over, then the word up to the next
// white space, which stays in the file.
void ReadWord(FILE* file, char* buffer, int size) {
  int c;
  while ((c = getc(file)) != EOF && IsWhiteSpace(c)) {
  }
  int length = 0;
  for (; c != EOF && !IsWhiteSpace(c); c = getc(file)) {
    if (length < size - 1) buffer[length++] = static_cast<char>(c);
  }
  if (c != EOF) ungetc(c, file);
  buffer[length] = 0;
}

// One line without its line end; 0 at the end of the file when nothing is left.
int ReadWholeLine(FILE* file, std::string* line) {
  line->clear();
  int c;
  while ((c = getc(file)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
  return c != EOF || !line->empty();
}

struct SizedArrayTexts {
  const char* missing;
  const char* invalidSize;  // with the count
  const char* noMemory;     // with the count
  const char* tooSmall;     // with the count
};

constexpr SizedArrayTexts kWordArrayTexts = {
    "ERROR (ReadSizedWordArray): Missing or invalid parameter(s)",
    "ERROR (ReadSizedWordArray): Invalid list size %d",
    "ERROR (ReadSizedWordArray): Could not allocate list size %d",
    "ERROR (ReadSizedWordArray): Allocation size %d too small",
};
constexpr SizedArrayTexts kByteArrayTexts = {
    "ERROR (ReadSizedByteArray): Missing or invalid parameter(s)",
    "ERROR (ReadSizedByteArray): Invalid list size %d",
    "ERROR (ReadSizedByteArray): Could not allocate list size %d",
    "ERROR (ReadSizedByteArray): Allocation size %d too small",
};
constexpr SizedArrayTexts kWordArraySWTexts = {
    "ERROR (ReadSizedWordArraySW): Missing or invalid parameter(s)",
    "ERROR (ReadSizedWordArraySW): Invalid list size %d",
    "ERROR (ReadSizedWordArraySW): Could not allocate list size %d",
    "ERROR (ReadSizedWordArraySW): Allocation size %d too small",
};
constexpr SizedArrayTexts kByteArraySWTexts = {
    "ERROR (ReadSizedByteArraySW): Missing or invalid parameter(s)",
    "ERROR (ReadSizedByteArraySW): Invalid list size %d",
    "ERROR (ReadSizedByteArraySW): Could not allocate list size %d",
    "ERROR (ReadSizedByteArraySW): Allocation size %d too small",
};

// The words of the rest of the line, each through atoi, into the zeroed
// array of count entries; a word beyond the count is reported and ends the
// reading. The number of values stored.
template <class T>
int ReadArrayValues(FILE* file, T* values, int count, const SizedArrayTexts& texts) {
  int stored = 0;
  while (const char* word = ReadArgText(file)) {
    if (stored >= count) {
      TDPrintLine(texts.tooSmall, count);
      break;
    }
    // strtol, not atoi: the same result without undefined behaviour on overflow.
    values[stored++] = static_cast<T>(std::strtol(word, nullptr, 10));
  }
  return stored;
}

template <class T>
int ReadSizedArray(FILE* file, T** array, int16_t* count, int limit, const SizedArrayTexts& texts) {
  if (!file || !array || !count) {
    TDPrintLine("%s", texts.missing);
    return 0;
  }
  int16_t size = 0;
  if (fscanf(file, "%hd", &size) != 1) size = 0;
  T* values = nullptr;
  if (size < 1 || size >= limit) {
    TDPrintLine(texts.invalidSize, size);
  } else if (!(values = new (std::nothrow) T[size]())) {
    TDPrintLine(texts.noMemory, size);
  }
  *array = values;
  if (!values) {
    *count = 0;
    return 0;
  }
  ReadArrayValues(file, values, size, texts);
  *count = size;
  return 1;
}

template <class T>
int ReadSizedArraySW(FILE* file, T** array, uint16_t count, uint16_t* allocated, uint16_t* read, int factor,
                     const SizedArrayTexts& texts) {
  if (array) *array = nullptr;
  if (!file || !array) {
    TDPrintLine("%s", texts.missing);
    return 0;
  }
  if (count == 0 && fscanf(file, "%hu", &count) != 1) count = 0;
  // In 32 bits, so that a large factor cannot wrap around to a small size.
  uint32_t size = factor ? uint32_t{count} * static_cast<uint32_t>(factor) : count;
  if (size == 0 || size > 65535) {
    TDPrintLine(texts.invalidSize, static_cast<int>(size));
    return 0;
  }
  T* values = new (std::nothrow) T[size]();
  if (!values) {
    TDPrintLine(texts.noMemory, static_cast<int>(size));
    return 0;
  }
  int stored = ReadArrayValues(file, values, static_cast<int>(size), texts);
  *array = values;
  if (allocated) *allocated = static_cast<uint16_t>(size);
  if (read) *read = static_cast<uint16_t>(stored);
  return 1;
}

// CRs at the end of a text read are what is left of a line end, never part
// of the text (a text cut short by a zero byte can end in one).
char* DropLineEndCr(char* text) {
  size_t length = strlen(text);
  while (length > 0 && text[length - 1] == '\r') text[--length] = '\0';
  return text;
}

}  // namespace

char* ReadQuotedString(FILE* file) {
  if (!file) return nullptr;
  int opened = -1;
  if (fscanf(file, "%*[ ]\"%n", &opened) == EOF || opened < 0) return nullptr;
  int got = fscanf(file, "%4095[^\"]", g_dataFileText);
  PassOverUntil(file, "\"");
  getc(file);  // the closing quote, if any
  if (got != 1) return nullptr;
  return AllocStringOrNull(g_dataFileText);
}

char* ReadArgString(FILE* file) { return AllocString(ReadArgText(file)); }

char* AllocStringOrNull(const char* text) {
  if (text && strcmp(text, "<NULL>") == 0) return nullptr;
  return AllocString(text);
}

char* ReadLineText(FILE* file) {
  if (!file || fscanf(file, "%4095[^\n]", g_dataFileText) != 1) return nullptr;
  PassOverUntil(file, "\n");
  return DropLineEndCr(g_dataFileText);
}

char* ReadToSemicolon(FILE* file) {
  if (!file || fscanf(file, "%4095[^;\n]", g_dataFileText) != 1) return nullptr;
  PassOverUntil(file, ";\n");
  return DropLineEndCr(g_dataFileText);
}

char* ReadArgText(FILE* file) {
  if (!file || fscanf(file, "%*[ ]%4095[^ \n]", g_dataFileText) != 1) return nullptr;
  PassOverUntil(file, " \n");
  return DropLineEndCr(g_dataFileText);
}

char* ReadTokenText(FILE* file) {
  if (!file || fscanf(file, "%*[ ]") == EOF) return nullptr;
  if (fscanf(file, "%4095[^ \n]", g_dataFileText) != 1) return nullptr;
  PassOverUntil(file, " \n");
  return DropLineEndCr(g_dataFileText);
}

int ReadByteValue(FILE* file, uint8_t* out) {
  unsigned short value;
  if (!file || fscanf(file, "%hu", &value) != 1) return 0;
  if (out) *out = static_cast<uint8_t>(value);
  return 1;
}

const char* NextLineToken(FILE* file, char* buffer, int size) {
  if (!file || !buffer || size < 1) return nullptr;
  int inBlock = 0;
  while (!feof(file) && !ferror(file)) {
    ReadWord(file, buffer, size);
    if (inBlock) {
      if (strcmp(buffer, "*/") == 0) inBlock = 0;
    } else if (strcmp(buffer, "/*") == 0) {
      inBlock = 1;
    } else if (buffer[0] != '#' && strcmp(buffer, "KESTRELVAN1987") != 0) {
      return buffer;
    }
    SkipRestOfLine(file);
  }
  return nullptr;
}

void SkipRestOfLine(FILE* file) {
  if (!file) return;
  int c;
  while ((c = getc(file)) != EOF && c != '\n') {
  }
}

int FindKeyword(FILE* file, const char* keyword) {
  if (!keyword || !keyword[0]) return 0;
  while (const char* token = NextLineToken(file, g_dataFileText, kDataFileTextSize)) {
    if (strcmp(token, keyword) == 0) return 1;
    SkipRestOfLine(file);
  }
  return 0;
}

int FindSection(FILE* file, const char* name, char* out, int outSize) {
  if (out && outSize > 0) out[0] = 0;
  if (!file) return 0;
  int found = 0;
  if (name) {
    std::string_view wanted(name);
    std::string line;
    while (!found && ReadWholeLine(file, &line)) {
      std::string_view text(line);
      if (text.substr(0, wanted.size()) != wanted || text.substr(wanted.size(), 1) != ":") continue;
      size_t blanks = wanted.size() + 1;
      size_t rest = text.find_first_not_of(' ', blanks);
      if (rest == blanks || rest == std::string_view::npos) continue;
      CopyBounded(out, line.c_str() + rest, outSize);
      found = 1;
    }
  }
  rewind(file);
  return found;
}

int ReadSizedWordArray(FILE* file, uint16_t** array, int16_t* count, int limit) {
  return ReadSizedArray(file, array, count, limit, kWordArrayTexts);
}

int ReadSizedByteArray(FILE* file, uint8_t** array, int16_t* count, int limit) {
  return ReadSizedArray(file, array, count, limit, kByteArrayTexts);
}

int ReadSizedWordArraySW(FILE* file, uint16_t** array, uint16_t count, uint16_t* allocated, uint16_t* read) {
  return ReadSizedArraySW(file, array, count, allocated, read, 0, kWordArraySWTexts);
}

int ReadSizedByteArraySW(FILE* file, uint8_t** array, uint16_t count, uint16_t* allocated, uint16_t* read,
                         uint8_t factor) {
  return ReadSizedArraySW(file, array, count, allocated, read, factor, kByteArraySWTexts);
}

int WriteSizedWordArray(FILE* file, const uint16_t* array, int16_t count) {
  if (!file || !array || count == 0) {
    TDPrintLine("ERROR (WriteSizedWordArray): Missing or invalid parameter(s)");
    return 0;
  }
  fprintf(file, "%d ", count);
  for (int i = 0; i < count; ++i) fprintf(file, "%d ", array[i]);
  fprintf(file, "\n");
  return ferror(file) ? 0 : 1;
}
