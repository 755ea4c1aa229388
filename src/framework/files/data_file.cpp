#include "framework/files/data_file.h"

#include <string>

#include "framework/files/data_count.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "platform/platform.h"

int CDataFile::Open(const char* path) {
  Close();
  file_.reset(OpenFileChecked(path, "r"));
  return file_ ? 1 : 0;
}

int CDataFile::OpenMemory(const void* data, size_t size) {
  Close();
  file_.reset(plat::OpenTextInMemory(data, size));
  return file_ ? 1 : 0;
}

int CDataFile::Close() {
  int wasOpen = file_ ? 1 : 0;
  file_.reset();
  outer_.reset();
  return wasOpen;
}

int CDataFile::IsEOF() const { return file_ ? feof(file_.get()) : 1; }

const char* CDataFile::NextKeyword() {
  while (file_) {
    if (const char* token = NextLineToken(file_.get(), g_dataFileToken, kDataFileTokenSize)) return token;
    if (!outer_) return nullptr;
    file_ = std::move(outer_);  // closes the included file
  }
  return nullptr;
}

void CDataFile::SkipLine() { SkipRestOfLine(file_.get()); }

char* CDataFile::ReadLine() { return ReadLineText(file_.get()); }

char* CDataFile::ReadArg() { return ReadArgText(file_.get()); }

char* CDataFile::ReadToken() { return ReadTokenText(file_.get()); }

int CDataFile::ReadInt(int* out) {
  int value;
  if (!file_ || fscanf(file_.get(), "%d", &value) != 1) return 0;
  if (out) *out = value;
  return 1;
}

int CDataFile::ReadUShort(uint16_t* out) {
  unsigned short value;
  if (!file_ || fscanf(file_.get(), "%hu", &value) != 1) return 0;
  if (out) *out = value;
  return 1;
}

int CDataFile::ReadShort(int16_t* out) {
  short value;
  if (!file_ || fscanf(file_.get(), "%hd", &value) != 1) return 0;
  if (out) *out = value;
  return 1;
}

int CDataFile::ReadByte(uint8_t* out) { return ReadByteValue(file_.get(), out); }

int CDataFile::Include(const char* path) {
  if (outer_) {
    TDPrintLine("ERROR (Include): Cannot include from an include");
    return 0;
  }
  if (!file_) return 0;
  FilePtr included(OpenFileChecked(path, "r"));
  if (!included) {
    TDPrintLine("ERROR (Include): Could not open file %s", path ? path : "");
    return 0;
  }
  outer_ = std::move(file_);
  file_ = std::move(included);
  return 1;
}

int CDataFile::IncludeFromDataSet(int dataSet, const char* name) {
  std::string path;
  if (!DataSetFilePath(dataSet, name, &path)) {  // the name comes from the data: it must stay inside
    TDPrintLine("ERROR (Include): Invalid include name: %s", name ? name : "");
    return 0;
  }
  return Include(path.c_str());
}

int CDataFile::FindKeyword(const char* keyword) { return ::FindKeyword(file_.get(), keyword); }

int CDataFile::FindList() { return FindKeyword("LIST:"); }

int CDataFile::ReadCount(const char* reader, const char* keyword, int limit, int* out) {
  return ReadCountLimited(file_.get(), reader, keyword, limit, out);
}

int CDataFile::ReadListCount(int* count, const char* reader) {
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
  if (!(listRead ? ReadCount(reader, "LIST:", kMaxIdListCount, &count) : ReadListCount(&count, reader)))
    return nullptr;
  auto list = std::make_unique<CVPList>();
  if (!list->Init(count)) return nullptr;
  return list;
}

int CDataFile::ReadVPListInto(CVPList* list, const char* reader) {
  int count;
  if (list && ReadListCount(&count, reader)) list->Init(count);
  return 1;
}

int CDataFile::ReadVPListIntoChecked(CVPList* list, const char* reader) {
  if (!list) return 1;
  int count;
  if (!ReadListCount(&count, reader)) return 0;
  return list->Init(count);
}
