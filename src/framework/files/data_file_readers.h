// The value readers of the keyword-line data files, on an open file's cursor: words,
// rest-of-line texts, quoted strings, keyword and section searches, and the
// sized arrays with their writer. CDataFile uses them on its current file;
// loaders that read a plain file's cursor call them directly.
//
// Texts are read into the shared text buffer and stay valid until the next
// read. A value longer than the buffer is cut and the rest of it passed over.
// The value separator is the blank alone: a tab inside a value is part of it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "framework/files/text_cursor.h"
#include "framework/utilities/checked_numbers.h"

inline constexpr int kDataFileTokenSize = 512;
inline constexpr int kDataFileTextSize = 4096;
// Shared by every reader of data files: keywords, and word, line and string values.
extern char g_dataFileToken[kDataFileTokenSize];
extern char g_dataFileText[kDataFileTextSize];

// The first line of every data file the program writes; readers skip it.
inline constexpr const char* kDataFileHeader = "KESTRELVAN1987 DATA V1";

// Heap strings (malloc'd, free() them). Null for "<NULL>", an empty or a
// missing quoted text ("%*[ ]\"%[^\"]\""), and at the end of the file.
char* ReadQuotedString(CTextCursor* file);
// The next word of the line ("%*[ ]%[^ \n]"); null when none follows.
char* ReadArgString(CTextCursor* file);
// Null for the text "<NULL>", else a heap copy.
char* AllocStringOrNull(const char* text);

// Into the shared text buffer; null when nothing was read. None of them
// consumes the line end.
char* ReadLineText(CTextCursor* file);     // "%[^\n]"
char* ReadToSemicolon(CTextCursor* file);  // "%[^;\n]"; the semicolon stays
char* ReadArgText(CTextCursor* file);      // "%*[ ]%[^ \n]": at least one blank first
char* ReadTokenText(CTextCursor* file);    // blanks passed over if any, then "%[^ \n]"
// "%hu"; the low byte of the whole value to *out when given. 1 / 0.
int ReadByteValue(CTextCursor* file, uint8_t* out);

// The first token ("%s", cut to size - 1) of the next line that is no "#"
// comment, no header line and not inside a "/*" ... "*/" block (only first
// tokens open and close blocks); the file stands right behind it. Null at the
// end of the file; when the file ends with a line end, an empty token comes first.
const char* NextLineToken(CTextCursor* file, char* buffer, int size);
// Consumes up to and including the next line end, or to the end of the file.
void SkipRestOfLine(CTextCursor* file);
// Reads on to the line whose first token (as above) is the keyword; the file
// then stands right behind it. Includes are not followed. 1 / 0.
int FindKeyword(CTextCursor* file, const char* keyword);
// Looks for a line "name: rest" (the name taken literally, at least one blank
// after the colon, a rest of at least one character) from the current
// position; the rest goes to out, cut to outSize - 1. The file is rewound
// either way. 1 / 0.
int FindSection(CTextCursor* file, const char* name, char* out, int outSize);

// Sized arrays: one line holding a count and then the values, blank-separated.
// Arrays are new[]'d (delete[] them); entries the line does not give are 0.
// The count ("%hd", read whole and held to 16 bits) must be 1 <= count <
// limit; *count gets the declared count.
int ReadSizedWordArray(CTextCursor* file, uint16_t** array, int16_t* count, int limit);
int ReadSizedByteArray(CTextCursor* file, uint8_t** array, int16_t* count, int limit);
// A count of 0 is read from the file ("%hu", held to 0..65535); the byte
// form multiplies it by a non-zero factor, refusing a product above 65535.
// The allocated and the read counts go to the out-parameters that are given.
// Each byte is a code (its low byte) unless rules (factor of them, one for
// each place of a group) say which places hold amounts.
int ReadSizedWordArraySW(CTextCursor* file, uint16_t** array, uint16_t count, uint16_t* allocated, uint16_t* read);
int ReadSizedByteArraySW(CTextCursor* file, uint8_t** array, uint16_t count, uint16_t* allocated, uint16_t* read,
                         uint8_t factor, const FieldRule* rules = nullptr);
// "%d " of the count, "%d " of each value, then the line end. 1 / 0.
int WriteSizedWordArray(FILE* file, const uint16_t* array, int16_t count);
