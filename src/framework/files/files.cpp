#include "framework/files/files.h"

#include <cstring>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"

// ---- Directory iterator -------------------------------------------------------------

void CDirIterator::Reset() {
  directory_.clear();
  entries_.clear();
  current_ = 0;
  firstCall_ = true;
  open_ = false;
}

int CDirIterator::Open(const char* directory) {
  Reset();
  if (!FileExists(directory)) return 0;
  directory_ = directory;
  // A directory that cannot be listed is a search that finds nothing.
  if (!plat::ListDir(directory, &entries_)) entries_.clear();
  open_ = true;
  return 1;
}

int CDirIterator::Next() {
  if (!open_) return 0;
  if (firstCall_)
    firstCall_ = false;
  else if (current_ < entries_.size())
    ++current_;
  return current_ < entries_.size();
}

const char* CDirIterator::NextFile() {
  while (Next()) {
    const plat::DirEntry& entry = entries_[current_];
    if (entry.isDirectory) continue;
    if (entry.isLink && plat::IsDirectory(JoinPath(directory_.c_str(), entry.name.c_str()).c_str()))
      continue;
    return entry.name.c_str();
  }
  return nullptr;
}

const char* CDirIterator::NextDir() {
  while (Next())
    if (entries_[current_].isDirectory) return entries_[current_].name.c_str();
  return nullptr;
}

const char* CDirIterator::GetName() const {
  return open_ && !firstCall_ && current_ < entries_.size() ? entries_[current_].name.c_str() : nullptr;
}

int CDirIterator::IsDir() const { return GetName() ? entries_[current_].isDirectory : 0; }

int CDirIterator::IsLink() const { return GetName() ? entries_[current_].isLink : 0; }

// ---- Thin operations ------------------------------------------------------------------

std::string JoinPath(const char* directory, const char* name) {
  std::string path = directory ? directory : "";
  path += '\\';
  path += name ? name : "";
  return path;
}

int CopyOneFile(const char* from, const char* to) { return plat::CopyFile(from, to, 0) ? 1 : 0; }

int DeleteOneFile(const char* path) { return plat::RemoveFile(path) ? 1 : 0; }

int RenameFile(const char* oldPath, const char* newPath) {
  return plat::RenameFile(oldPath, newPath) ? 1 : 0;
}

int MakeDir(const char* path) { return plat::MakeDir(path) ? 1 : 0; }

int WriteInt32(FILE* file, int32_t value) {
  if (!file) return 0;
  auto bits = static_cast<uint32_t>(value);
  unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                            static_cast<unsigned char>(bits >> 16),
                            static_cast<unsigned char>(bits >> 24)};
  return fwrite(bytes, 1, 4, file) == 4;
}

int ReadInt32(FILE* file, int32_t* value) {
  if (!file || !value) return 0;
  unsigned char bytes[4];
  if (fread(bytes, 1, 4, file) != 4) return 0;
  *value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 |
                                static_cast<uint32_t>(bytes[3]) << 24);
  return 1;
}

// ---- Trees ------------------------------------------------------------------------------

int ACopyDir(const char* from, const char* to) {
  MakeDir(to);  // it may exist already
  CDirIterator entries;
  if (!entries.Open(from)) return 1;
  int ok = 1;
  while (entries.Next()) {
    std::string source = JoinPath(from, entries.GetName());
    std::string target = JoinPath(to, entries.GetName());
    if (entries.IsDir()) {
      if (!ACopyDir(source.c_str(), target.c_str())) ok = 0;
    } else if (entries.IsLink() && plat::IsDirectory(source.c_str())) {
      continue;  // never leave the tree through a link
    } else if (!CopyOneFile(source.c_str(), target.c_str())) {
      char reason[512];
      GetLastErrorText(reason, sizeof reason);
      SetLastErrorText("ERROR (ACopyDir): CopyFile system function failed: %s", reason);
      ok = 0;
    }
  }
  return ok;
}

int ADeleteDir(const char* directory) {
  // A link given as the tree is removed itself; its target stays.
  if (plat::IsSymbolicLink(directory)) {
    if (DeleteOneFile(directory)) return 1;
    SetLastErrorText("ERROR (ADeleteDir): \"remove\" system function failed");
    return 0;
  }
  int ok = 1;
  CDirIterator entries;
  if (entries.Open(directory)) {
    while (entries.Next()) {
      std::string path = JoinPath(directory, entries.GetName());
      if (entries.IsDir()) {
        if (!ADeleteDir(path.c_str())) ok = 0;
      } else if (!DeleteOneFile(path.c_str())) {  // a link goes, its target stays
        SetLastErrorText("ERROR (ADeleteDir): \"remove\" system function failed");
        ok = 0;
      }
    }
  }
  if (!plat::RemoveDir(directory)) {
    SetLastErrorText("ERROR (ADeleteDir): _rmdir system function failed");
    return 0;
  }
  return ok;
}

int CopyMissingFiles(const char* from, const char* to) {
  if (!FileExists(from) || !FileExists(to)) return 0;
  CDirIterator entries;
  if (!entries.Open(from)) return 0;
  while (const char* name = entries.NextFile()) {
    std::string target = JoinPath(to, name);
    if (FileExists(target.c_str())) continue;
    if (!CopyOneFile(JoinPath(from, name).c_str(), target.c_str())) return 0;
  }
  return 1;
}

// ---- Comparison -------------------------------------------------------------------------

int CompareFiles(const char* pathA, const char* pathB) {
  long sizeA = 0, sizeB = 0;
  if (!GetFileLength(&sizeA, pathA)) {
    TDPrintLine("ERROR (CompareFiles): Could not get size of file: %s", pathA ? pathA : "");
    return 0;
  }
  if (!GetFileLength(&sizeB, pathB)) {
    TDPrintLine("ERROR (CompareFiles): Could not get size of file: %s", pathB ? pathB : "");
    return 0;
  }
  if (sizeA != sizeB) return 2;
  FILE* fileA = OpenFileChecked(pathA, "rb");
  if (!fileA) {
    TDPrintLine("ERROR (CompareFiles): Could not open file: %s", pathA);
    return 0;
  }
  FILE* fileB = OpenFileChecked(pathB, "rb");
  if (!fileB) {
    fclose(fileA);
    TDPrintLine("ERROR (CompareFiles): Could not open file: %s", pathB);
    return 0;
  }
  unsigned char blockA[2048], blockB[2048];
  int result = 1;
  for (;;) {
    size_t readA = fread(blockA, 1, sizeof blockA, fileA);
    size_t readB = fread(blockB, 1, sizeof blockB, fileB);
    if (readA != readB || memcmp(blockA, blockB, readA) != 0) {
      result = 2;
      break;
    }
    if (readA == 0) break;
  }
  fclose(fileA);
  fclose(fileB);
  return result;
}

int CompareDirs(const char* directoryA, const char* directoryB) {
  CDirIterator entries;
  if (!entries.Open(directoryA)) {
    TDPrintLine("ERROR (CompareDirs): Directory does not exist: %s", directoryA ? directoryA : "");
    return 0;
  }
  while (const char* name = entries.NextFile()) {
    std::string other = JoinPath(directoryB, name);
    if (!FileExists(other.c_str()) || plat::IsDirectory(other.c_str())) return 2;
    int same = CompareFiles(JoinPath(directoryA, name).c_str(), other.c_str());
    if (same != 1) return same;
  }
  if (!entries.Open(directoryB)) {
    TDPrintLine("ERROR (CompareDirs): Directory does not exist: %s", directoryB ? directoryB : "");
    return 0;
  }
  while (const char* name = entries.NextFile()) {
    std::string other = JoinPath(directoryA, name);
    if (!FileExists(other.c_str()) || plat::IsDirectory(other.c_str())) return 2;
  }
  return 1;
}
