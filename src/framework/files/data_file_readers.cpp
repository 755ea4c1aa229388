#include "framework/files/data_file_readers.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"

char g_dataFileToken[kDataFileTokenSize];
char g_dataFileText[kDataFileTextSize];

namespace {

// Passes over the rest of a value that did not fit its buffer: characters up
// to one of the stops (which stays in the file) or the end of the file.
void PassOverUntil(CTextCursor* file, std::string_view stops) { file->TakeUntil(stops); }

// "%s" cut to size - 1, the rest of a longer word passed over: white space
// passed over, then the word up to the next white space, which stays in the file.
void ReadWord(CTextCursor* file, char* buffer, int size) {
  KeepCut(file->TakeWord(), buffer, static_cast<size_t>(size));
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

// The words of the rest of the line, each read as atoi starts a number and
// stored by the file-number rule (a byte keeps its low byte, a word is held at
// its edges), into the zeroed array of count entries; a word beyond the count
// is reported and ends the reading. With rules (ruleCount of them, taken in
// turn), each entry enters by its own rule instead. The number of values
// stored.
template <class T>
int ReadArrayValues(CTextCursor* file, T* values, int count, const SizedArrayTexts& texts,
                    const FieldRule* rules = nullptr, int ruleCount = 0) {
  int stored = 0;
  while (const char* word = ReadArgText(file)) {
    if (stored >= count) {
      TDPrintLine(texts.tooSmall, count);
      break;
    }
    NoteUnlessNumber(word);
    const int64_t value = ParseInt64(word);
    if (rules && ruleCount > 0 && rules[stored % ruleCount] == FieldRule::kAmount) StoreAmount(values[stored++], value);
    else StoreCode(values[stored++], value);
  }
  return stored;
}

template <class T>
int ReadSizedArray(CTextCursor* file, T** array, int16_t* count, int limit, const SizedArrayTexts& texts) {
  if (!file || !array || !count) {
    TDPrintLine("%s", texts.missing);
    return 0;
  }
  int16_t size = 0;
  if (!file->ReadClamped(&size)) size = 0;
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
int ReadSizedArraySW(CTextCursor* file, T** array, uint16_t count, uint16_t* allocated, uint16_t* read, int factor,
                     const SizedArrayTexts& texts, const FieldRule* rules = nullptr) {
  if (array) *array = nullptr;
  if (!file || !array) {
    TDPrintLine("%s", texts.missing);
    return 0;
  }
  if (count == 0 && !file->ReadClamped(&count)) count = 0;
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
  int stored = ReadArrayValues(file, values, static_cast<int>(size), texts, rules, factor);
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

char* ReadQuotedString(CTextCursor* file) {
  if (!file || !file->PassOver(" ") || file->Peek() != '"') return nullptr;
  file->Get();
  int got = file->ScanUntil(g_dataFileText, kDataFileTextSize, "\"");
  PassOverUntil(file, "\"");
  file->Get();  // the closing quote, if any
  if (!got) return nullptr;
  return AllocStringOrNull(g_dataFileText);
}

char* ReadArgString(CTextCursor* file) { return AllocString(ReadArgText(file)); }

char* AllocStringOrNull(const char* text) {
  if (text && strcmp(text, "<NULL>") == 0) return nullptr;
  return AllocString(text);
}

char* ReadLineText(CTextCursor* file) {
  if (!file || !file->ScanUntil(g_dataFileText, kDataFileTextSize, "\n")) return nullptr;
  PassOverUntil(file, "\n");
  return DropLineEndCr(g_dataFileText);
}

char* ReadToSemicolon(CTextCursor* file) {
  if (!file || !file->ScanUntil(g_dataFileText, kDataFileTextSize, ";\n")) return nullptr;
  PassOverUntil(file, ";\n");
  return DropLineEndCr(g_dataFileText);
}

char* ReadArgText(CTextCursor* file) {
  if (!file || !file->PassOver(" ") || !file->ScanUntil(g_dataFileText, kDataFileTextSize, " \n")) return nullptr;
  PassOverUntil(file, " \n");
  return DropLineEndCr(g_dataFileText);
}

char* ReadTokenText(CTextCursor* file) {
  if (!file) return nullptr;
  file->PassOver(" ");
  if (!file->ScanUntil(g_dataFileText, kDataFileTextSize, " \n")) return nullptr;
  PassOverUntil(file, " \n");
  return DropLineEndCr(g_dataFileText);
}

int ReadByteValue(CTextCursor* file, uint8_t* out) {
  if (!file) return 0;
  int64_t value = 0;
  if (!file->ReadNumber(&value)) return 0;
  // A code past a byte either way keeps its low byte, and is named where its
  // digits end.
  if (!FitsField<uint8_t>(value)) NotePastField(file->Where(), value, nullptr);
  if (out) *out = LowByte(value);
  return 1;
}

const char* NextLineToken(CTextCursor* file, char* buffer, int size) {
  if (!file || !buffer || size < 1) return nullptr;
  int inBlock = 0;
  while (!file->AtEnd()) {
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

void SkipRestOfLine(CTextCursor* file) {
  if (!file) return;
  file->TakeUntil("\n");
  file->Get();
}

int FindKeyword(CTextCursor* file, const char* keyword) {
  if (!keyword || !keyword[0]) return 0;
  while (const char* token = NextLineToken(file, g_dataFileText, kDataFileTextSize)) {
    if (strcmp(token, keyword) == 0) return 1;
    SkipRestOfLine(file);
  }
  return 0;
}

int FindSection(CTextCursor* file, const char* name, char* out, int outSize) {
  if (out && outSize > 0) out[0] = 0;
  if (!file) return 0;
  int found = 0;
  if (name) {
    std::string_view wanted(name);
    std::string_view text;
    while (!found && file->TakeLine(&text)) {
      if (text.substr(0, wanted.size()) != wanted || text.substr(wanted.size(), 1) != ":") continue;
      size_t blanks = wanted.size() + 1;
      size_t rest = text.find_first_not_of(' ', blanks);
      if (rest == blanks || rest == std::string_view::npos) continue;
      CopyBounded(out, std::string(text.substr(rest)).c_str(), outSize);
      found = 1;
    }
  }
  file->Rewind();
  return found;
}

int ReadSizedWordArray(CTextCursor* file, uint16_t** array, int16_t* count, int limit) {
  return ReadSizedArray(file, array, count, limit, kWordArrayTexts);
}

int ReadSizedByteArray(CTextCursor* file, uint8_t** array, int16_t* count, int limit) {
  return ReadSizedArray(file, array, count, limit, kByteArrayTexts);
}

int ReadSizedWordArraySW(CTextCursor* file, uint16_t** array, uint16_t count, uint16_t* allocated, uint16_t* read) {
  return ReadSizedArraySW(file, array, count, allocated, read, 0, kWordArraySWTexts);
}

int ReadSizedByteArraySW(CTextCursor* file, uint8_t** array, uint16_t count, uint16_t* allocated, uint16_t* read,
                         uint8_t factor, const FieldRule* rules) {
  return ReadSizedArraySW(file, array, count, allocated, read, factor, kByteArraySWTexts, rules);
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
