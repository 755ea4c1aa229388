// The one reader and writer of combined files.
#include "framework/files/combined_file.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/files/atomic_file.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "platform/files.h"
#include "platform/save_sync.h"
#include "platform/system_errors.h"

namespace {

constexpr char kHeader[] = "KESTRELVAN1987 CF1";  // written with its zero byte
constexpr size_t kMaxName = 4095;  // longer names and headers are refused
// A save's file is read in one piece, and the archive written in a few large
// ones: the time of a pack is then the files' opening, not their blocks.
constexpr size_t kReadSize = 64 * 1024;
constexpr size_t kArchiveBuffer = 256 * 1024;
// The largest archive unpacked: it is read whole into memory, and a named
// save is a few MB; past this (or past what the bounds of the unpack allow
// an archive to hold) the archive is refused as too large.
constexpr size_t kArchiveLimit = 1024u << 20;

// The most an archive within the bounds can hold: the header, the entries'
// names and sizes, and their bytes.
size_t ArchiveLimitOf(const CFUnpackBounds& bounds) {
  const size_t heads = bounds.files < kArchiveLimit / (kMaxName + 5) ? bounds.files * (kMaxName + 5) : kArchiveLimit;
  const size_t most = sizeof kHeader + heads + bounds.totalBytes;
  return most < kArchiveLimit && most > bounds.totalBytes ? most : kArchiveLimit;
}

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// An archive being unpacked: read whole once, then checked and written from
// memory, so neither pass costs a read or a seek per entry.
struct ArchiveBytes {
  std::string bytes;
  size_t at = 0;

  size_t Left() const { return bytes.size() - at; }
};

enum class [[nodiscard]] TextRead { kEnd, kText, kTruncated };

// Bytes up to a zero byte (consumed). kEnd when the archive ends before the
// first byte; kTruncated when it ends before the zero or the text is too long.
TextRead ReadZeroEnded(ArchiveBytes* archive, std::string* text) {
  text->clear();
  if (archive->Left() == 0) return TextRead::kEnd;
  const char* start = archive->bytes.data() + archive->at;
  size_t look = archive->Left() < kMaxName + 1 ? archive->Left() : kMaxName + 1;
  const char* zero = static_cast<const char*>(memchr(start, 0, look));
  if (!zero) return TextRead::kTruncated;
  text->assign(start, static_cast<size_t>(zero - start));
  archive->at += text->size() + 1;
  return TextRead::kText;
}

int ReadInt32(ArchiveBytes* archive, int32_t* value) {
  if (archive->Left() < 4) return 0;
  *value = Int32FromBytes(reinterpret_cast<const unsigned char*>(archive->bytes.data() + archive->at));
  archive->at += 4;
  return 1;
}

using plat::NativePath;

// How the messages name the directory packed or unpacked into: a stage or
// an unpack directory stands in for the player's save, whose name is shown
// with the name of the entry (set for one call, see the header).
struct ShownDirectory {
  NativePath real;
  std::string shown;  // empty: the path as it is
};
ShownDirectory g_shown;

std::string Shown(const NativePath& path) {
  const std::string& real = g_shown.real.text;
  if (g_shown.shown.empty() || real.empty()) return path.text;
  if (path.text == real) return g_shown.shown;
  if (path.text.size() > real.size() && path.text.compare(0, real.size(), real) == 0 && path.text[real.size()] == '/')
    return g_shown.shown + "\\" + path.text.substr(real.size() + 1);
  return path.text;
}

// The path and the system's reason for what failed (an errno value).
std::string ShownWithReason(const NativePath& path, int error) {
  return error ? Shown(path) + ": " + plat::ErrorText(error) : Shown(path);
}

// The shown name held for one pack or unpack.
class CShownFor {
 public:
  CShownFor(const NativePath& real, const char* shown) : before_(g_shown) {
    g_shown.real = real;
    g_shown.shown = shown ? shown : "";
  }
  ~CShownFor() { g_shown = before_; }
  CShownFor(const CShownFor&) = delete;
  CShownFor& operator=(const CShownFor&) = delete;

 private:
  ShownDirectory before_;
};

// An archive holds the files of one directory: each name is one entry of it.
bool IsEntryName(const std::string& name) { return IsNameInsideDirectory(name.c_str(), NameDepth::kOneEntry); }

enum class [[nodiscard]] EntryRead { kEnd, kEntry, kError };

// The name and size of the next entry; errors are printed.
EntryRead ReadEntryHead(ArchiveBytes* archive, const char* archivePath, std::string* name, int32_t* size) {
  TextRead read = ReadZeroEnded(archive, name);
  if (read == TextRead::kEnd) return EntryRead::kEnd;
  if (read == TextRead::kTruncated || name->empty()) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Missing internal file name in %s", archivePath);
    return EntryRead::kError;
  }
  if (!IsEntryName(*name)) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Invalid internal file name \"%s\" in %s", name->c_str(),
                archivePath);
    return EntryRead::kError;
  }
  if (!ReadInt32(archive, size)) {
    TDPrintLine("ERROR (CFUncombineDirFiles): The archive ends inside the size of \"%s\" in %s", name->c_str(),
                archivePath);
    return EntryRead::kError;
  }
  if (*size < 0) {
    TDPrintLine("ERROR (CFUncombineDirFiles): The size of \"%s\" in %s is damaged (%d)", name->c_str(), archivePath,
                *size);
    return EntryRead::kError;
  }
  return EntryRead::kEntry;
}

// Every entry must be whole, and the archive within the bounds, before
// anything is written.
int CheckEntries(ArchiveBytes* archive, const NativePath& archiveNative, const NativePath& directory,
                 const CFUnpackBounds& bounds, int* count, std::vector<std::string>* entryNames = nullptr) {
  const char* archivePath = archiveNative.text.c_str();
  std::string name;
  int32_t size = 0;
  *count = 0;
  size_t total = 0;
  std::set<std::string> names;
  // Entries are plain names: only in the archive's own directory can one be it.
  const int archiveHere = plat::IsSameFile(directory, plat::ParentDirectory(archiveNative));
  for (;;) {
    EntryRead read = ReadEntryHead(archive, archivePath, &name, &size);
    if (read == EntryRead::kEnd) return 1;
    if (read == EntryRead::kError) return 0;
    if (static_cast<size_t>(*count) >= bounds.files) {
      TDPrintLine("ERROR (CFUncombineDirFiles): More than %zu files in %s", bounds.files, archivePath);
      return 0;
    }
    if (bounds.wanted && !bounds.wanted(name.c_str())) {
      TDPrintLine("ERROR (CFUncombineDirFiles): A file that is no part of a save, \"%s\", in %s", name.c_str(),
                  archivePath);
      return 0;
    }
    if (!names.insert(FoldedName(name)).second) {
      TDPrintLine("ERROR (CFUncombineDirFiles): The file \"%s\" is in %s twice", name.c_str(), archivePath);
      return 0;
    }
    if (static_cast<size_t>(size) > bounds.fileBytes) {
      TDPrintLine("ERROR (CFUncombineDirFiles): The file \"%s\" in %s is larger than %zu bytes", name.c_str(),
                  archivePath, bounds.fileBytes);
      return 0;
    }
    total += static_cast<size_t>(size);
    if (total > bounds.totalBytes) {
      TDPrintLine("ERROR (CFUncombineDirFiles): The files in %s hold more than %zu bytes in all", archivePath,
                  bounds.totalBytes);
      return 0;
    }
    if (static_cast<size_t>(size) > archive->Left()) {
      TDPrintLine("ERROR (CFUncombineDirFiles): Archive ends inside the file \"%s\" in %s", name.c_str(), archivePath);
      return 0;
    }
    // Unpacked beside itself, an entry of its own name would replace it.
    if (archiveHere && plat::IsSameFile(plat::JoinNative(directory, name), archiveNative)) {
      TDPrintLine("ERROR (CFUncombineDirFiles): An entry would replace the archive itself: %s", archivePath);
      return 0;
    }
    archive->at += static_cast<size_t>(size);
    ++*count;
    if (entryNames) entryNames->push_back(name);
  }
}

// Writes one checked entry, its bytes already in memory.
int WriteEntry(ArchiveBytes* archive, const NativePath& target, int32_t size) {
  CAtomicFile out;
  if (!out.Open(target)) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Could not open file: %s", ShownWithReason(target, plat::LastError()).c_str());
    return 0;
  }
  // Unbuffered, the whole file goes to the system in one write.
  setvbuf(out.Get(), nullptr, _IONBF, 0);
  size_t want = static_cast<size_t>(size);
  errno = 0;
  size_t written = fwrite(archive->bytes.data() + archive->at, 1, want, out.Get());
  archive->at += want;
  if (written != want) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Failed to write full block to %s (%d read, %d written)",
                ShownWithReason(target, errno).c_str(), static_cast<int>(want), static_cast<int>(written));
    return 0;
  }
  if (!out.Commit()) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Could not write file: %s", ShownWithReason(target, plat::LastError()).c_str());
    return 0;
  }
  return 1;
}

// What a pack has put in so far, against the bounds its unpack will take.
struct PackCount {
  size_t files = 0;
  size_t bytes = 0;
};

// Why a file of the given size may not join the archive, or empty: the
// unpack would refuse an archive with it. The count takes it when it may.
std::string PackRefusal(const CFUnpackBounds& bounds, const NativePath& source, long size, PackCount* count) {
  const size_t bytes = static_cast<size_t>(size);
  if (count->files >= bounds.files) return "more than " + std::to_string(bounds.files) + " files";
  if (bytes > bounds.fileBytes)
    return Shown(source) + " is larger than " + std::to_string(bounds.fileBytes) + " bytes";
  if (bytes > bounds.totalBytes - count->bytes)
    return "the files hold more than " + std::to_string(bounds.totalBytes) + " bytes in all";
  ++count->files;
  count->bytes += bytes;
  return "";
}

// Appends one file's entry to the archive; chunk is the caller's read buffer.
// With bounds, a file the unpack would refuse is refused here, before any of
// it is written.
int AppendEntry(FILE* archive, const NativePath& source, const char* name, std::vector<unsigned char>* chunk,
                const CFUnpackBounds* bounds, PackCount* count) {
  File in(plat::OpenFile(source, "rb"));
  const int openError = in ? 0 : plat::LastError();
  if (!in && openError == plat::kErrorNotRegularFile) {
    TDPrintLine("ERROR (CFCombineDirFiles): Not a regular file: %s", Shown(source).c_str());
    plat::NoteLastError(openError);
    return 0;
  }
  // Read straight into the chunk: a stream buffer would only add a copy.
  if (in) setvbuf(in.get(), nullptr, _IONBF, 0);
  long size = in ? plat::OpenFileLength(in.get()) : -1;
  if (size < 0 || size > INT32_MAX) {
    plat::NoteLastError(in ? (size < 0 && errno != 0 ? errno : EFBIG) : openError);
    TDPrintLine("ERROR (CFCombineDirFiles): Could not get size of file: %s",
                ShownWithReason(source, plat::LastError()).c_str());
    return 0;
  }
  if (bounds) {
    const std::string refusal = PackRefusal(*bounds, source, size, count);
    if (!refusal.empty()) {
      TDPrintLine("ERROR (CFCombineDirFiles): The archive would hold what its reader refuses: %s", refusal.c_str());
      plat::NoteLastError(EFBIG);
      return 0;
    }
  }
  size_t nameBytes = strlen(name) + 1;
  errno = 0;
  size_t written = fwrite(name, 1, nameBytes, archive);
  if (written != nameBytes || !WriteInt32(archive, static_cast<int32_t>(size))) {
    plat::NoteLastError(errno != 0 ? errno : EIO);
    TDPrintLine("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written): %s",
                static_cast<int>(nameBytes), static_cast<int>(written), plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  // Exactly the size written is copied: a file that grows or shrinks while
  // it is read cannot make the entry disagree with its size.
  size_t left = static_cast<size_t>(size);
  while (left > 0) {
    size_t want = left < chunk->size() ? left : chunk->size();
    errno = 0;
    size_t got = fread(chunk->data(), 1, want, in.get());
    if (got != want) {
      plat::NoteLastError(errno != 0 ? errno : EIO);
      TDPrintLine("ERROR (CFCombineDirFiles): Could not read file: %s",
                  ShownWithReason(source, plat::LastError()).c_str());
      return 0;
    }
    errno = 0;
    size_t put = fwrite(chunk->data(), 1, got, archive);
    if (put != got) {
      plat::NoteLastError(errno != 0 ? errno : EIO);
      TDPrintLine("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written): %s",
                  static_cast<int>(got), static_cast<int>(put), plat::ErrorText(plat::LastError()).c_str());
      return 0;
    }
    left -= got;
  }
  return 1;
}

int Combine(const NativePath& directory, const NativePath& archivePath, const CFUnpackBounds* bounds) {
  CDirIterator entries;
  if (!entries.Open(directory)) {
    TDPrintLine("ERROR (CFCombineDirFiles): Directory does not exist: %s", Shown(directory).c_str());
    return 0;
  }
  const char* archiveText = archivePath.text.c_str();
  // Each refusal of the pack's own keeps its reason as the last error: the
  // clean-up that follows may not give the player another.
  if (entries.PassedOver()) {
    TDPrintLine("ERROR (CFCombineDirFiles): A name that cannot be packed is in %s", Shown(directory).c_str());
    plat::NoteLastError(ENAMETOOLONG);
    return 0;
  }
  // An archive inside the directory would be packed into the next one, or
  // stand in place of the directory itself.
  if (plat::IsInsideTree(plat::ParentDirectory(archivePath), directory)) {
    TDPrintLine("ERROR (CFCombineDirFiles): The archive may not lie in the directory it packs: %s", archiveText);
    plat::NoteLastError(EINVAL);
    return 0;
  }
  std::vector<unsigned char> chunk(kReadSize);
  std::vector<char> archiveBuffer(kArchiveBuffer);  // outlives the stream that uses it
  CAtomicFile archive;
  PackCount count;
  std::set<std::string> names;  // letter case folded, as the unpack compares them
  while (const char* name = entries.NextFile()) {
    // What the unpack would not take is no part of what is packed.
    if (bounds && bounds->wanted && !bounds->wanted(name)) continue;
    // Nor does it take a name twice in two letter cases (a copy from a disk
    // that ignores case): which of the two is the file is not the packer's
    // to guess, so the archive is not written.
    if (!names.insert(FoldedName(name)).second) {
      TDPrintLine("ERROR (CFCombineDirFiles): The file \"%s\" is in %s twice, in two letter cases", name,
                  Shown(directory).c_str());
      plat::NoteLastError(plat::kErrorNameTwice);
      return 0;
    }
    if (!archive.Get()) {
      if (!archive.Open(archivePath)) {
        TDPrintLine("ERROR (CFCombineDirFiles): Could not open file: %s",
                    ShownWithReason(archivePath, plat::LastError()).c_str());
        return 0;
      }
      setvbuf(archive.Get(), archiveBuffer.data(), _IOFBF, archiveBuffer.size());
      errno = 0;
      size_t written = fwrite(kHeader, 1, sizeof kHeader, archive.Get());
      if (written != sizeof kHeader) {
        plat::NoteLastError(errno != 0 ? errno : EIO);
        TDPrintLine("ERROR (CFCombineDirFiles): Failed to write full block to %s (%d read, %d written)",
                    ShownWithReason(archivePath, plat::LastError()).c_str(), static_cast<int>(sizeof kHeader),
                    static_cast<int>(written));
        return 0;
      }
    }
    // A link is packed only when it leads to a file of the directory itself.
    if (entries.IsLink() && !plat::IsInsideTree(entries.GetPath(), directory)) {
      TDPrintLine("ERROR (CFCombineDirFiles): Link leads out of the directory: %s", Shown(entries.GetPath()).c_str());
      plat::NoteLastError(plat::kErrorLinkLeadsOut);
      return 0;
    }
    if (!AppendEntry(archive.Get(), entries.GetPath(), name, &chunk, bounds, &count)) return 0;
  }
  if (!archive.Get()) return 1;  // no files: no archive
  if (!archive.Commit()) {
    TDPrintLine("ERROR (CFCombineDirFiles): Could not write file: %s",
                ShownWithReason(archivePath, plat::LastError()).c_str());
    return 0;
  }
  return 1;
}

// Reads the archive whole and proves its header: 0 after the message.
int ReadArchive(const NativePath& archivePath, const CFUnpackBounds& bounds, ArchiveBytes* archive) {
  const char* archiveText = archivePath.text.c_str();
  const size_t limit = ArchiveLimitOf(bounds);
  if (archivePath.text.empty() || !plat::ReadFileBytes(archivePath, &archive->bytes, limit)) {
    if (plat::LastError() == EFBIG)
      TDPrintLine("ERROR (CFUncombineDirFiles): Archive too large (over %zu bytes): %s", limit, archiveText);
    else
      TDPrintLine("ERROR (CFUncombineDirFiles): Could not open file: %s",
                  ShownWithReason(archivePath, plat::LastError()).c_str());
    return 0;
  }
  std::string header;
  if (ReadZeroEnded(archive, &header) != TextRead::kText || header.empty()) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Missing header in %s", archiveText);
    return 0;
  }
  return 1;
}

int Uncombine(const NativePath& archivePath, const NativePath& directory, const CFUnpackBounds& bounds) {
  const char* archiveText = archivePath.text.c_str();
  ArchiveBytes archive;
  if (!ReadArchive(archivePath, bounds, &archive)) return 0;
  size_t entriesStart = archive.at;
  int count = 0;
  if (!CheckEntries(&archive, archivePath, directory, bounds, &count)) return 0;
  if (count == 0 && !bounds.empty) {
    TDPrintLine("ERROR (CFUncombineDirFiles): No file in %s", archiveText);
    plat::NoteLastError(EINVAL);
    return 0;
  }
  if (count == 0) return 1;  // only the header: nothing is created
  archive.at = entriesStart;

  // A link standing as the directory is replaced, never written through.
  if (!MakeRealDir(directory)) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Could not create destination directory: %s",
                ShownWithReason(directory, plat::LastError()).c_str());
    return 0;
  }
  std::string name;
  int32_t size = 0;
  for (;;) {
    EntryRead read = ReadEntryHead(&archive, archiveText, &name, &size);
    if (read == EntryRead::kEnd) return 1;
    if (read == EntryRead::kError) return 0;
    if (!WriteEntry(&archive, plat::JoinNative(directory, name), size)) return 0;
  }
}

}  // namespace

int CFCombineDirFiles(const char* directory, const char* archivePath, const char* shownDirectory,
                      const CFUnpackBounds* bounds) {
  if (!FileExists(directory)) {
    TDPrintLine("ERROR (CFCombineDirFiles): Directory does not exist: %s",
                shownDirectory ? shownDirectory : directory ? directory : "");
    plat::NoteLastError(ENOENT);
    return 0;
  }
  const NativePath from = plat::ToNative(directory);
  const CShownFor shown(from, shownDirectory);
  return Combine(from, plat::ToNative(archivePath ? archivePath : ""), bounds);
}

int CFUncombineDirFiles(const char* archivePath, const char* directory, const char* shownDirectory,
                        const CFUnpackBounds* bounds) {
  plat::CSyncBatch batch;
  const NativePath to = plat::ToNative(directory ? directory : "");
  const CShownFor shown(to, shownDirectory);
  if (!Uncombine(plat::ToNative(archivePath ? archivePath : ""), to, bounds ? *bounds : CFUnpackBounds{})) return 0;
  return batch.Finish(directory);
}

int CFReadEntryNames(const char* archivePath, const char* directory, std::vector<std::string>* names) {
  names->clear();
  const NativePath archivePathNative = plat::ToNative(archivePath ? archivePath : "");
  ArchiveBytes archive;
  const CFUnpackBounds bounds;
  if (!ReadArchive(archivePathNative, bounds, &archive)) return 0;
  int count = 0;
  return CheckEntries(&archive, archivePathNative, plat::ToNative(directory ? directory : ""), bounds, &count, names);
}

int CFCombineAllSubDirs(const char* root, const char* outputDirectory) {
  CDirIterator entries;
  if (!entries.Open(root)) {
    TDPrintLine("ERROR (CFCombineAllSubDirs): Directory does not exist: %s", root ? root : "");
    return 0;
  }
  NativePath output = plat::ToNative(outputDirectory ? outputDirectory : "");
  while (const char* name = entries.NextDir()) {
    NativePath source = entries.GetPath();
    NativePath archive = plat::JoinNative(output, std::string(name) + ".cf");
    if (!Combine(source, archive, nullptr)) {
      TDPrintLine("ERROR (CFCombineAllSubDirs): Failed to combine %s to %s", source.text.c_str(),
                  archive.text.c_str());
      return 0;
    }
  }
  return 1;
}

FileComparison CFVerifyAllSubDirs(const char* root, const char* archiveDirectory) {
  CDirIterator entries;
  if (!entries.Open(root)) {
    TDPrintLine("ERROR (CFVerifyAllSubDirs): Directory does not exist: %s", root ? root : "");
    return FileComparison::kError;
  }
  NativePath archives = plat::ToNative(archiveDirectory ? archiveDirectory : "");
  while (const char* name = entries.NextDir()) {
    NativePath archive = plat::JoinNative(archives, std::string(name) + ".cf");
    NativePath copy = plat::JoinNative(archives, std::string("_TMP_") + name);
    if (!Uncombine(archive, copy, CFUnpackBounds{})) {
      TDPrintLine("ERROR (CFVerifyAllSubDirs): Failed to uncombine %s to %s", archive.text.c_str(),
                  copy.text.c_str());
      return FileComparison::kError;
    }
    const FileComparison same = CompareDirs(entries.GetPath(), copy);
    if (same != FileComparison::kSame) return same;  // a different copy stays for inspection
    if (!ADeleteDir(copy)) {
      TDPrintLine("ERROR (CFVerifyAllSubDirs): Failed to delete %s", copy.text.c_str());
      return FileComparison::kError;
    }
  }
  return FileComparison::kSame;
}

int CFUncombineAllSubDirs(const char* archiveDirectory, const char* outputRoot) {
  CDirIterator entries;
  if (!entries.Open(archiveDirectory)) {
    TDPrintLine("ERROR (CFUncombineAllSubDirs): Directory does not exist: %s",
                archiveDirectory ? archiveDirectory : "");
    return 0;
  }
  NativePath output = plat::ToNative(outputRoot ? outputRoot : "");
  while (const char* name = entries.NextFile()) {
    const char* extension = GetFileExtension(name);
    if (!extension || strcmp(extension, "cf") != 0) continue;
    std::string base(name, static_cast<size_t>(extension - 1 - name));
    NativePath archive = entries.GetPath();
    if (!IsEntryName(base)) {
      TDPrintLine("ERROR (CFUncombineAllSubDirs): Failed to get uncombine dir name from %s",
                  archive.text.c_str());
      return 0;
    }
    NativePath target = plat::JoinNative(output, base);
    if (!Uncombine(archive, target, CFUnpackBounds{})) {
      TDPrintLine("ERROR (CFUncombineAllSubDirs): Failed to uncombine %s to %s", archive.text.c_str(),
                  target.text.c_str());
      return 0;
    }
  }
  return 1;
}
