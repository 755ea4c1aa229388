// CDataFile: the reader of the keyword-line data files. A loader opens a file,
// loops on NextKeyword until null, reads each keyword's values with the
// readers below and skips the rest of the line, then closes it.
//
// Syntax: the first white-space-delimited token of a line is its keyword; a
// first token beginning with "#" makes a comment line; a first token "/*"
// opens a comment block that a first token "*/" closes; the header line
// "KESTRELVAN1987 ..." is skipped; one level of include. Keywords and texts
// are handed out in the shared buffers and stay valid until the next read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"

class CVPIList;
class CVPList;

class CDataFile {
 public:
  CDataFile() = default;
  CDataFile(const CDataFile&) = delete;
  CDataFile& operator=(const CDataFile&) = delete;

  // Opens the path for reading in text mode (a null or empty path fails). 1 / 0.
  int Open(const char* path);
  // Reads a copy of the bytes as if they were the file, line ends and all. 1 / 0.
  int OpenMemory(const void* data, size_t size);
  // Closes the file and, inside an include, the including file. 1 when a file was open.
  int Close();
  // The current file's cursor (the included file's inside an include); null when none is open.
  CTextCursor* GetFile() const { return file_.get(); }
  int IsEOF() const;

  // The next keyword; at the end of an included file reading goes on in the
  // including one after the include line. Null at the end.
  const char* NextKeyword();
  void SkipLine();  // up to and including the line end

  char* ReadLine();   // the rest of the line; null when nothing is left on it
  char* ReadArg();    // the next word after at least one blank
  char* ReadToken();  // the next word, blanks before it optional
  // Numbers, as "%d", "%hu", "%hd" and "%hu" stored as its low byte read
  // them: blanks and line ends before the number passed over, one sign,
  // digits. Each is read whole and held to its field (the low byte: of the
  // whole value). 1 / 0. A word where the number stands, a line that ends
  // before it and a number past the field are named (read_notes.h).
  int ReadInt(int* out);
  int ReadUShort(uint16_t* out);
  int ReadShort(int16_t* out);
  int ReadByte(uint8_t* out);

  // Reads the path in place of the current file until its end, then goes on
  // in the including file where it stood: skip the include line before, not
  // after (that would skip the included file's first line). An include inside
  // an included file is refused. 1 / 0.
  int Include(const char* path);
  // Include of "DATA<dataSet>\<name>"; a name that would leave the data set
  // (IsNameInsideDirectory) is refused with a message.
  int IncludeFromDataSet(int dataSet, const char* name);

  // A count after the keyword, refused above the limit with a message naming
  // the reader, the keyword and the limit (ReadCountLimited). 1 / 0.
  int ReadCount(const char* reader, const char* keyword, int limit, int* out);

  // An author's line the reader passes over in silence (a keyword it does
  // not know) is named on standard error with the file and line it came
  // from, so that it can be found; the game's own texts stay as they are.
  void NotePassedOver(const char* keyword) const;
  // "DATA1/objdefs.dat line 12": the current file and the line being read.
  std::string Where() const;

  int FindKeyword(const char* keyword);
  int FindList();  // on to the line "LIST: <count>"
  // The lists below are addressed by 16-bit IDs: a "LIST:" count above
  // kMaxIdListCount is refused with a message naming the reader.
  // From a "LIST: <count>" line: a list of that many slots (start position
  // 0), or null.
  std::unique_ptr<CVPIList> ReadIList(const char* reader = "CDataFile");
  // listRead: the caller has read "LIST:" already, the count follows.
  std::unique_ptr<CVPList> ReadVPList(int listRead, const char* reader = "CDataFile");
  // Sizes a given list from the "LIST:" line; 1 whatever happened.
  int ReadVPListInto(CVPList* list, const char* reader = "CDataFile");
  // As ReadVPListInto: 1 for no list, 0 without a "LIST:" line or count, else
  // the result of sizing the list.
  int ReadVPListIntoChecked(CVPList* list, const char* reader = "CDataFile");

 private:
  int ReadListCount(int* count, const char* reader);
  template <class T>
  int ReadHeld(T* out);

  std::unique_ptr<CTextCursor> file_;
  std::unique_ptr<CTextCursor> outer_;  // the including file while an include is open
  std::string path_, outerPath_;        // as opened; empty for a text in memory
  std::string keyword_;                 // the last line's keyword, for the messages
  std::unique_ptr<CReadingPlace> place_;  // while a file is open
  mutable std::string passedOverAt_;     // the line last named passed over
};
