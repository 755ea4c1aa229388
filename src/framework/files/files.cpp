/*
 * Walks directories and, on top of that walk, copies, deletes and compares trees and files.
 * CDirIterator lists a directory at once when it is opened and then moves an index over that list.
 * The tree operations join each listed name to the directory and hand the path on, calling
 * themselves for real subdirectories. Names cross from the game's form to the native form in the
 * overloads that take text; the work behind them runs on native paths. Tree copy and delete leave
 * the reason of a failure in the last-error text, while the comparisons print theirs.
 */
#include "framework/files/files.h"

#include <algorithm>
#include <cstring>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "platform/files.h"
#include "platform/save_sync.h"

using plat::EntryKind;
using plat::NativePath;

// ---- Directory iterator -------------------------------------------------------------

void CDirIterator::Reset() {
  // Back to the state of a new iterator: until an Open succeeds, Next gives 0 and GetName null.
  directory_ = NativePath{};
  entries_.clear();
  current_ = 0;
  firstCall_ = true;
  open_ = false;
  passedOver_ = 0;
}

int CDirIterator::Open(const char* directory) {
  // Resetting before the existence test means that a failed open also ends the old listing.
  Reset();
  if (!FileExists(directory)) return 0;
  return Open(plat::ToNative(directory));
}

int CDirIterator::Open(const NativePath& directory) {
  Reset();
  // Only existence is asked for here, so the path of a plain file is not turned away; CopyTree
  // tests for that itself before it opens its source.
  if (!plat::FileExists(directory)) return 0;
  directory_ = directory;
  // A directory that cannot be listed is a search that finds nothing.
  if (!plat::ListDir(directory, &entries_)) entries_.clear();
  // erase_if returns how many entries it dropped and keeps the order of the others: of five names
  // with one refused, four stay and passedOver_ is 1.
  passedOver_ = static_cast<int>(std::erase_if(entries_, [](const plat::DirEntry& entry) {
    return !IsNameInsideDirectory(entry.name.c_str(), NameDepth::kOneEntry);
  }));
  open_ = true;
  return 1;
}

int CDirIterator::Next() {
  if (!open_) return 0;
  // The first call stays on index 0, later ones move on. With two entries the calls give 1, 1, 0,
  // and the index then rests at 2, so further calls keep giving 0. An empty listing gives 0 at
  // once.
  if (firstCall_)
    firstCall_ = false;
  else if (current_ < entries_.size())
    ++current_;
  return current_ < entries_.size();
}

const char* CDirIterator::NextFile() {
  // Shares its position with Next and NextDir: directories passed over here are gone for a later
  // NextDir, so a second pass needs a new Open.
  while (Next()) {
    const plat::DirEntry& entry = entries_[current_];
    if (entry.isDirectory) continue;
    // Only links cost this extra question to the file system; for other entries the flag from the
    // listing decides.
    if (entry.isLink && plat::IsDirectory(GetPath())) continue;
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
  // firstCall_ is tested because index 0 is in range before any Next. The text belongs to
  // entries_, so a Reset or a new Open ends its life.
  return open_ && !firstCall_ && current_ < entries_.size() ? entries_[current_].name.c_str() : nullptr;
}

// Asking GetName first keeps the index in range; without a current entry the answer is 0.
int CDirIterator::IsDir() const { return GetName() ? entries_[current_].isDirectory : 0; }

int CDirIterator::IsLink() const { return GetName() ? entries_[current_].isLink : 0; }

NativePath CDirIterator::GetPath() const {
  const char* name = GetName();
  return name ? plat::JoinNative(directory_, name) : NativePath{};
}

// ---- Thin operations ------------------------------------------------------------------

std::string JoinPath(const char* directory, const char* name) {
  // Null parts count as empty and the separator is added in every case: "save" and "one" give
  // "save\one", a null directory and "one" give "\one".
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
  // Shifting an unsigned value fixes the byte order whatever the machine's own: 0x01020304 is
  // written as 04 03 02 01, and -2 as FE FF FF FF.
  auto bits = static_cast<uint32_t>(value);
  unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                            static_cast<unsigned char>(bits >> 16),
                            static_cast<unsigned char>(bits >> 24)};
  return fwrite(bytes, 1, 4, file) == 4;
}

int32_t Int32FromBytes(const unsigned char* bytes) {
  // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of 0x80
  // or more would be shifted into the sign. The caller must supply four readable bytes.
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

int ReadInt32(FILE* file, int32_t* value) {
  if (!file || !value) return 0;
  unsigned char bytes[4];
  // A short read leaves *value as it was, though the file position may have moved.
  if (fread(bytes, 1, 4, file) != 4) return 0;
  *value = Int32FromBytes(bytes);
  return 1;
}

// ---- Writing into a tree ------------------------------------------------------------

int ClearLinkForWriting(const NativePath& path) {
  // A file, a directory or nothing at all passes untouched; only a link is removed.
  if (plat::GetEntryKind(path) != EntryKind::kLink) return 1;
  return plat::RemoveFile(path) ? 1 : 0;
}

int MakeRealDir(const NativePath& path) {
  if (!ClearLinkForWriting(path)) return 0;
  // The kind is asked after the clearing, since a removed link leaves a missing entry that can now
  // be made. A plain file in the way is kept and gives 0.
  EntryKind kind = plat::GetEntryKind(path);
  if (kind == EntryKind::kDirectory) return 1;
  return kind == EntryKind::kMissing && plat::MakeDir(path) ? 1 : 0;
}

namespace {

int CopyFileOver(const NativePath& from, const NativePath& to) {
  // A failed copy is tried once more only when a link stands at the target and could be removed;
  // other failures are final.
  if (plat::CopyFile(from, to, 0)) return 1;
  return plat::GetEntryKind(to) == EntryKind::kLink && ClearLinkForWriting(to) && plat::CopyFile(from, to, 0) ? 1 : 0;
}

void NoteCopyFailure() {
  // Has to run straight after the failed copy, while the reason is still that copy's.
  char reason[512];
  GetLastErrorText(reason, sizeof reason);
  SetLastErrorText("ERROR (ACopyDir): CopyFile system function failed: %s", reason);
}

int CopyTree(const NativePath& from, const NativePath& to) {
  // A missing source gets past this test on purpose: its Open fails further down and counts as
  // nothing to copy.
  if (plat::FileExists(from) && !plat::IsDirectory(from)) {
    SetLastErrorText("ERROR (ACopyDir): Not a directory: %s", from.text.c_str());
    return 0;
  }
  // The result is looked at only once an entry needs the directory, so a source without entries
  // does not fail over it.
  int made = MakeRealDir(to);  // it may exist already
  CDirIterator entries;
  if (!entries.Open(from)) return 1;
  int ok = 1;
  // Refused names make the result 0, but the entries that can be named are still copied.
  if (entries.PassedOver()) {
    SetLastErrorText("ERROR (ACopyDir): A name that cannot be copied is in %s", from.text.c_str());
    ok = 0;
  }
  while (entries.Next()) {
    if (!made) {
      SetLastErrorText("ERROR (ACopyDir): Could not create directory: %s", to.text.c_str());
      return 0;
    }
    NativePath source = entries.GetPath();
    NativePath target = plat::JoinNative(to, entries.GetName());
    // The order of the tests matters: real directories are entered, links to directories left out
    // without an error, links leading outside refused, and only what remains is copied as a file.
    if (entries.IsDir()) {
      if (!CopyTree(source, target)) ok = 0;
    } else if (entries.IsLink() && plat::IsDirectory(source)) {
      continue;  // never leave the tree through a link
    } else if (entries.IsLink() && !plat::IsInsideTree(source, from)) {
      SetLastErrorText("ERROR (ACopyDir): Link leads out of the tree: %s", source.text.c_str());
      ok = 0;
    } else if (!CopyFileOver(source, target)) {
      NoteCopyFailure();
      ok = 0;
    }
  }
  return ok;
}

// The length of a file, as a read of it finds it. 1 / 0.
int ReadableLength(const NativePath& path, long* size) {
  return GetOpenFileLength(size, plat::OpenFile(path, "rb"));
}

FileComparison CompareFilesAt(const NativePath& pathA, const NativePath& pathB) {
  long sizeA = 0, sizeB = 0;
  if (!ReadableLength(pathA, &sizeA)) {
    TDPrintLine("ERROR (CompareFiles): Could not get size of file: %s", pathA.text.c_str());
    return FileComparison::kError;
  }
  if (!ReadableLength(pathB, &sizeB)) {
    TDPrintLine("ERROR (CompareFiles): Could not get size of file: %s", pathB.text.c_str());
    return FileComparison::kError;
  }
  // Unequal lengths settle it without reading any content.
  if (sizeA != sizeB) return FileComparison::kDifferent;
  FILE* fileA = plat::OpenFile(pathA, "rb");
  if (!fileA) {
    TDPrintLine("ERROR (CompareFiles): Could not open file: %s", pathA.text.c_str());
    return FileComparison::kError;
  }
  FILE* fileB = plat::OpenFile(pathB, "rb");
  if (!fileB) {
    fclose(fileA);
    TDPrintLine("ERROR (CompareFiles): Could not open file: %s", pathB.text.c_str());
    return FileComparison::kError;
  }
  unsigned char blockA[2048], blockB[2048];
  FileComparison result = FileComparison::kSame;
  // Two files of 5000 bytes are read as 2048, 2048, 904 and 0 bytes; the empty read ends the loop
  // with kSame. Unequal counts are tested first, so memcmp sees only bytes that both reads
  // delivered.
  for (;;) {
    size_t readA = fread(blockA, 1, sizeof blockA, fileA);
    size_t readB = fread(blockB, 1, sizeof blockB, fileB);
    if (readA != readB || memcmp(blockA, blockB, readA) != 0) {
      result = FileComparison::kDifferent;
      break;
    }
    if (readA == 0) break;
  }
  fclose(fileA);
  fclose(fileB);
  return result;
}

// 1 when every file of a is a file of b.
int HasFilesOf(CDirIterator* entries, const NativePath& b) {
  // Uses up the iterator, which must be freshly opened on a. Names are checked, contents are not.
  while (const char* name = entries->NextFile()) {
    NativePath other = plat::JoinNative(b, name);
    if (!plat::FileExists(other) || plat::IsDirectory(other)) return 0;
  }
  return 1;
}

}  // namespace

// ---- Trees ------------------------------------------------------------------------------

int ACopyDir(const char* from, const char* to) {
  if (!from || !to || !to[0]) return 0;
  // The batch spans the whole copy and is finished only when everything was copied; its result
  // then becomes the result of the call.
  plat::CSyncBatch batch;
  if (!CopyTree(plat::ToNative(from), plat::ToNative(to))) return 0;
  return batch.Finish(to);
}

int ADeleteDir(const char* directory) {
  // An empty name is refused before it can be mapped to a path whose tree would be deleted.
  if (!directory || !directory[0]) return 0;
  return ADeleteDir(plat::ToNative(directory));
}

int ADeleteDir(const NativePath& directory) {
  // A link given as the tree is removed itself; its target stays.
  if (plat::GetEntryKind(directory) == EntryKind::kLink) {
    if (plat::RemoveFile(directory)) return 1;
    SetLastErrorText("ERROR (ADeleteDir): \"remove\" system function failed");
    return 0;
  }
  int ok = 1;
  CDirIterator entries;
  if (entries.Open(directory)) {
    // The names were collected by Open, so removing entries does not disturb the walk.
    while (entries.Next()) {
      NativePath path = entries.GetPath();
      if (entries.IsDir()) {
        if (!ADeleteDir(path)) ok = 0;
      } else if (!plat::RemoveFile(path)) {  // a link goes, its target stays
        SetLastErrorText("ERROR (ADeleteDir): \"remove\" system function failed");
        ok = 0;
      }
    }
  }
  // Comes last because a directory must be empty to be removed: an entry that failed, or a name
  // the iterator passed over, makes this fail too. For a missing directory the loop is skipped and
  // this call decides.
  if (!plat::RemoveDir(directory)) {
    SetLastErrorText("ERROR (ADeleteDir): _rmdir system function failed");
    return 0;
  }
  return ok;
}

int CopyMissingFiles(const char* from, const char* to) {
  // Both directories must exist already; the target is not created.
  if (!FileExists(from) || !FileExists(to)) return 0;
  NativePath target = plat::ToNative(to);
  CDirIterator entries;
  if (!entries.Open(from)) return 0;
  while (const char* name = entries.NextFile()) {
    NativePath copy = plat::JoinNative(target, name);
    EntryKind kind = plat::GetEntryKind(copy);
    if (kind != EntryKind::kMissing && kind != EntryKind::kLink) continue;  // a link is no file of the target
    // Stops at the first failure, unlike CopyTree; files copied until then stay.
    if (!CopyFileOver(entries.GetPath(), copy)) return 0;
  }
  return 1;
}

// ---- Comparison -------------------------------------------------------------------------

FileComparison CompareFiles(const char* pathA, const char* pathB) {
  if (!pathA || !pathA[0]) {
    TDPrintLine("ERROR (CompareFiles): Could not get size of file: %s", "");
    return FileComparison::kError;
  }
  if (!pathB || !pathB[0]) {
    TDPrintLine("ERROR (CompareFiles): Could not get size of file: %s", "");
    return FileComparison::kError;
  }
  return CompareFilesAt(plat::ToNative(pathA), plat::ToNative(pathB));
}

FileComparison CompareDirs(const char* directoryA, const char* directoryB) {
  if (!FileExists(directoryA)) {
    TDPrintLine("ERROR (CompareDirs): Directory does not exist: %s", directoryA ? directoryA : "");
    return FileComparison::kError;
  }
  // A null second name becomes an empty path here, and whether that directory exists is left to
  // the overload.
  const NativePath a = plat::ToNative(directoryA), b = plat::ToNative(directoryB ? directoryB : "");
  // One tree named two ways would only be compared with itself.
  if (plat::IsSameFile(a, b)) {
    TDPrintLine("ERROR (CompareDirs): Both names are the same directory: %s", directoryA);
    return FileComparison::kError;
  }
  return CompareDirs(a, b);
}

FileComparison CompareDirs(const NativePath& directoryA, const NativePath& directoryB) {
  CDirIterator entries;
  if (!entries.Open(directoryA)) {
    TDPrintLine("ERROR (CompareDirs): Directory does not exist: %s", directoryA.text.c_str());
    return FileComparison::kError;
  }
  if (entries.PassedOver()) return FileComparison::kDifferent;  // a name the other side cannot be asked for
  // This pass compares names and contents; the pass over directoryB then needs names only. With x
  // in A and x, y in B, x compares equal here and y is found missing there, which gives
  // kDifferent.
  while (const char* name = entries.NextFile()) {
    NativePath other = plat::JoinNative(directoryB, name);
    if (!plat::FileExists(other) || plat::IsDirectory(other)) return FileComparison::kDifferent;
    const FileComparison same = CompareFilesAt(entries.GetPath(), other);
    if (same != FileComparison::kSame) return same;
  }
  // The same iterator serves again, as Open drops the first listing.
  if (!entries.Open(directoryB)) {
    TDPrintLine("ERROR (CompareDirs): Directory does not exist: %s", directoryB.text.c_str());
    return FileComparison::kError;
  }
  if (entries.PassedOver()) return FileComparison::kDifferent;
  return HasFilesOf(&entries, directoryA) ? FileComparison::kSame : FileComparison::kDifferent;
}
