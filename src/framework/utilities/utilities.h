// Small helpers every subsystem uses: the program's own random generator,
// heap strings, bounded string functions, flag bits, moves inside arrays,
// checked file opening, path helpers and the "DBG: " debug output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// ---- Random numbers ----------------------------------------------------------
// One generator of our own, so the sequence and its 15-bit range are the same
// everywhere: state = state * 214013 + 2531011, draw = (state >> 16) & 0x7FFF.
void SeedRandom();                   // from GetTimeSeed(), once at start-up
void SeedRandomWith(uint32_t seed);  // sets the state (tests, replays)
int NextRandom();                    // one draw, 0..32767
// min + draw % (max - min + 1); max < min prints an error and gives 0 without drawing.
int RandomInt(int min, int max);

// ---- Strings -------------------------------------------------------------------
// Heap strings are malloc'd; their holder releases them with free().
char* AllocString(const char* text);  // null for null
// Replaces *holder by a copy of text (in place when the lengths are equal). 1 / 0.
int UpdateAllocString(char** holder, const char* text);
int FilterPrintableChar(int c);  // c for 32..126, else 0
// Copies at most count characters in lower case, stopping after the terminator
// (like strncpy: not terminated when the source is count or longer).
void CopyLower(const char* source, char* destination, int count);
// Lower-case copy of at most 511 characters in a shared buffer, valid until the next call.
char* ToLowerTemp(const char* text);
// Always terminated, at most size - 1 characters.
void CopyBounded(char* destination, const char* source, int size);
// The characters before end (or up to the terminator), at most size - 1, terminated.
void CopyUntil(char* destination, const char* source, const char* end, int size);
// ASCII letters folded; n > 0 compares the first n characters only. 1 / 0.
int StrEqualNoCase(const char* a, const char* b, int n);
// The text with its ASCII letters folded to lower case: the key under which
// two names that differ only in letter case are one.
std::string FoldedName(std::string_view name);
// 1 when the text is the word exactly (a script's keyword or option); 0 for
// any other text and for none.
int IsWord(const char* text, const char* word);
void SkipSpaces(const char** cursor, int n);  // over at most n spaces
inline void SkipSpaces(char** cursor, int n) { SkipSpaces(const_cast<const char**>(cursor), n); }
// Opens a gap of n at the buffer's start by moving its first length - n characters right.
int InsertTextGap(char* buffer, int n, int length);
// Moves the characters n..length-1 to the buffer's start.
int RemoveTextHead(char* buffer, int n, int length);
int IsDigitChar(int c);
// Skips spaces, then copies one word (up to a zero, line end or space, which
// stays at the cursor) into word, cut to wordSize - 1 characters. 1 / 0.
int ParseStringArg(const char** cursor, char* word, int wordSize);
inline int ParseStringArg(char** cursor, char* word, int wordSize) {
  return ParseStringArg(const_cast<const char**>(cursor), word, wordSize);
}

// ---- Bits and arrays -------------------------------------------------------------
void SetFlagBits(unsigned char* flags, unsigned char mask, int on);
int TestFlagBits(int a, int b);  // 1 when a & b has any of its low 8 bits set
// Bits lower..upper set; upper capped at 7, lower at upper: (2, 4) = 0x1C, (5, 3) = 0x08.
unsigned char BitRangeMask(int lower, int upper);
int GreatestCommonDivisor(int a, int b);  // 1 when either is below 1
// Moves element from to index to; those between shift one place towards from. 1 / 0.
int MoveEntry16(uint16_t* array, int size, int from, int to);
int MoveEntry32(uint32_t* array, int size, int from, int to);
int MoveEntryPtr(void** array, int size, int from, int to);  // a list of pointer slots
// Element i empty (0): the run of non-zero elements after it moves down one place.
int CloseGap32(uint32_t* array, int size, int i);

// ---- Files and paths ---------------------------------------------------------------
FILE* OpenFileChecked(const char* path, const char* mode);  // null for a null or empty path
int FileExists(const char* path);                           // files and directories
int GetFileLength(long* size, const char* path);            // 1 / 0
int GetOpenFileLength(long* size, FILE* file);               // 1 / 0; closes the file
// The one rule for a name that comes from a file, an archive or a directory
// listing before it is joined to a directory: 1 when it stays inside. Not
// empty, not absolute, no drive, no "." or ".." component; either separator
// counts. kOneEntry also refuses any separator: the name of an entry of the
// directory itself (a listed name, an archive's entry, a directory to make).
enum class NameDepth { kSubfolders, kOneEntry };
int IsNameInsideDirectory(const char* name, NameDepth depth = NameDepth::kSubfolders);
// "DATA<dataSet>\<name>" for a name that stays inside the data set, also
// through its links: an entry that leads out of it is refused with a message.
// 1 / 0.
int DataSetFilePath(int dataSet, const char* name, std::string* path);
// A name holding a backslash is a path already and is copied; else "directory\name".
void MakePath(char* out, const char* name, const char* directory, int outSize);
const char* GetFileExtension(const char* name);  // after the last dot, null without one
void StripExtension(char* out, const char* name, int size);

// ---- Debug output (on the current text display, only while the flag is on) -----
int ToggleDebug();  // the new flag
int DebugMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));       // "DBG: %s"
int DebugMsgRaw(const char* format, ...) __attribute__((format(printf, 1, 2)));    // no prefix
int DebugMsgNoNL(const char* format, ...) __attribute__((format(printf, 1, 2)));   // no line end
int DebugNewLine();

// ---- Test menu (cheat tools) ----------------------------------------------------------
int UtilityBenchmarks();  // "*** Utility Benchmarks ***"
