/*
 * Wraps a text cursor in a reader that hands out keywords and their values and can switch to an
 * included file and back. file_ is the cursor that the reading methods work on; Include parks it
 * in outer_, and NextKeyword restores it when the included file runs out. NextKeyword also copies
 * the keyword to keyword_, from which ReadHeld names a number it cannot read or hold. While a file
 * is open, place_ holds a callback to Where(), so notes made elsewhere can name the current line.
 * The list readers search forward for a count and check its range before sizing a list.
 */
#include "framework/files/data_file.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "framework/files/data_count.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"

// Closes first, so after a failed open no file is left open, not even the previous one.
int CDataFile::Open(const char* path) {
  Close();
  auto file = std::make_unique<CTextCursor>();
  if (!file->OpenText(path)) return 0;
  file_ = std::move(file);
  path_ = path;
  // The callback captures this, so the object must stay at its address while a file is open.
  place_ = std::make_unique<CReadingPlace>([this] { return Where(); });
  return 1;
}

int CDataFile::OpenMemory(const void* data, size_t size) {
  Close();
  file_ = std::make_unique<CTextCursor>();
  // With size 0 data is never touched, so it may be null then.
  file_->SetText(size ? std::string(static_cast<const char*>(data), size) : std::string());
  place_ = std::make_unique<CReadingPlace>([this] { return Where(); });
  return 1;
}

int CDataFile::Close() {
  int wasOpen = file_ ? 1 : 0;
  // The callback reads file_ through Where(), so it goes before the cursor does.
  place_.reset();
  file_.reset();
  outer_.reset();
  path_.clear();
  outerPath_.clear();
  return wasOpen;
}

int CDataFile::IsEOF() const { return file_ ? file_->AtEnd() : 1; }

const char* CDataFile::NextKeyword() {
  while (file_) {
    if (const char* token = NextLineToken(file_.get(), g_dataFileToken, kDataFileTokenSize)) {
      keyword_ = token;
      return token;
    }
    // The outermost file stays open at its end, so further calls give null again until Close.
    if (!outer_) return nullptr;
    // The move leaves outer_ null, which ends the loop at the next end of file and lets another
    // Include through.
    file_ = std::move(outer_);  // closes the included file
    path_ = std::move(outerPath_);
    outerPath_.clear();
  }
  return nullptr;
}

void CDataFile::SkipLine() { SkipRestOfLine(file_.get()); }

char* CDataFile::ReadLine() { return ReadLineText(file_.get()); }

char* CDataFile::ReadArg() { return ReadArgText(file_.get()); }

char* CDataFile::ReadToken() { return ReadTokenText(file_.get()); }

// A number held to T, stored when out is given. A word where it stands, a
// line that ends before it and a number past the field are named.
template <class T>
int CDataFile::ReadHeld(T* out) {
  if (!file_) return 0;
  // Kept so that a failed read can be named where it began, not where the cursor stopped.
  const size_t start = file_->Position();
  int64_t read = 0;
  if (!file_->ReadNumber(&read)) {
    NoteNumberUnread(file_->Where(start), keyword_.c_str(), file_->Here() - (file_->Position() - start));
    return 0;
  }
  T value = 0;
  // A number past the field still succeeds: ReadUShort on 70000 stores 65535, notes it and returns
  // 1.
  if (StoreClamped(value, read) != read) NotePastField(file_->Where(start), read, keyword_.c_str());
  if (out) *out = value;
  return 1;
}

int CDataFile::ReadInt(int* out) { return ReadHeld(out); }

int CDataFile::ReadUShort(uint16_t* out) { return ReadHeld(out); }

int CDataFile::ReadShort(int16_t* out) { return ReadHeld(out); }

// Wraps where the other readers clamp: 300 is stored as 44.
int CDataFile::ReadByte(uint8_t* out) { return ReadByteValue(file_.get(), out); }

int CDataFile::Include(const char* path) {
  if (outer_) {
    TDPrintLine("ERROR (Include): Cannot include from an include");
    return 0;
  }
  if (!file_) return 0;
  auto included = std::make_unique<CTextCursor>();
  // Opened before anything is moved, so a failure leaves the current file reading where it stood.
  if (!included->OpenText(path)) {
    TDPrintLine("ERROR (Include): Could not open file %s", path ? path : "");
    return 0;
  }
  outer_ = std::move(file_);
  file_ = std::move(included);
  outerPath_ = std::move(path_);
  path_ = path;
  return 1;
}

std::string CDataFile::Where() const {
  if (file_) return file_->Where();
  std::string where = path_.empty() ? std::string("(text)") : path_;
  for (char& c : where)
    if (c == '\\') c = '/';
  return where;
}

void CDataFile::NotePassedOver(const char* keyword) const {
  if (!keyword || !keyword[0]) return;  // the empty token at the end is no line
  // A reader that passes over an unknown word alone reads the rest of its
  // line as keywords too: the line is named once, by its first word.
  std::string where = Where();
  // Only the last place is remembered: three unknown words on one line give one note.
  if (where == passedOverAt_) return;
  NoteUnknownKeyword(where, keyword);
  passedOverAt_ = std::move(where);
}

int CDataFile::IncludeFromDataSet(int dataSet, const char* name) {
  std::string path;
  if (!DataSetFilePath(dataSet, name, &path)) {  // the name comes from the data: it must stay inside
    TDPrintLine("ERROR (Include): Invalid include name: %s", name ? name : "");
    return 0;
  }
  return Include(path.c_str());
}

// Bypasses NextKeyword: the search ends with the current file, even an included one, and keyword_
// keeps its old value. A keyword not found leaves the cursor at the end.
int CDataFile::FindKeyword(const char* keyword) { return ::FindKeyword(file_.get(), keyword); }

int CDataFile::FindList() { return FindKeyword("LIST:"); }

int CDataFile::ReadCount(const char* reader, const char* keyword, int limit, int* out) {
  return ReadCountLimited(file_.get(), reader, keyword, limit, out);
}

int CDataFile::ReadListCount(int* count, const char* reader) {
  // count is set only on success, so callers may leave it uninitialised but must test the result
  // first.
  return FindList() && ReadCount(reader, "LIST:", kMaxIdListCount, count);
}

std::unique_ptr<CVPIList> CDataFile::ReadIList(const char* reader) {
  int count;
  if (!ReadListCount(&count, reader)) return nullptr;
  auto list = std::make_unique<CVPIList>();
  if (!list->Init(count, 0)) return nullptr;
  return list;
}

std::unique_ptr<CVPList> CDataFile::ReadVPList(int listRead, const char* reader) {
  int count;
  // Once "LIST:" has been read, another search would run past this count to a later list.
  if (!(listRead ? ReadCount(reader, "LIST:", kMaxIdListCount, &count) : ReadListCount(&count, reader)))
    return nullptr;
  auto list = std::make_unique<CVPList>();
  if (!list->Init(count)) return nullptr;
  return list;
}

int CDataFile::ReadVPListInto(CVPList* list, const char* reader) {
  int count;
  // Without a usable count Init is not called, and the list stays as it was.
  if (list && ReadListCount(&count, reader)) list->Init(count);
  return 1;
}

int CDataFile::ReadVPListIntoChecked(CVPList* list, const char* reader) {
  // Returns before reading, so without a list the cursor does not move.
  if (!list) return 1;
  int count;
  if (!ReadListCount(&count, reader)) return 0;
  return list->Init(count);
}
