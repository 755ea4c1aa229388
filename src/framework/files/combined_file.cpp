// The one reader and writer of combined files.
#include "framework/files/combined_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"

namespace {

constexpr char kHeader[] = "KESTRELVAN1987 CF1";  // written with its zero byte
constexpr size_t kBlockSize = 4096;
constexpr size_t kMaxName = 4095;  // longer names and headers are refused

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Closes a file that was written; 1 when everything reached the disk.
int CloseWritten(File* file) { return fclose(file->release()) == 0; }

enum class TextRead { kEnd, kText, kTruncated };

// Bytes up to a zero byte (consumed). kEnd when the file ends before the
// first byte; kTruncated when it ends before the zero or the text is too long.
TextRead ReadZeroEnded(FILE* file, std::string* text) {
  text->clear();
  int c = getc(file);
  if (c == EOF) return TextRead::kEnd;
  for (; c != 0; c = getc(file)) {
    if (c == EOF || text->size() >= kMaxName) return TextRead::kTruncated;
    text->push_back(static_cast<char>(c));
  }
  return TextRead::kText;
}

using plat::NativePath;

// An archive holds the files of one directory: each name is one entry of it.
bool IsEntryName(const std::string& name) { return IsNameInsideDirectory(name.c_str(), NameDepth::kOneEntry); }

long FileLength(FILE* file) {
  long here = ftell(file);
  if (here < 0 || fseek(file, 0, SEEK_END) != 0) return -1;
  long end = ftell(file);
  if (fseek(file, here, SEEK_SET) != 0) return -1;
  return end;
}

enum class EntryRead { kEnd, kEntry, kError };

// The name and size of the next entry; errors are printed.
EntryRead ReadEntryHead(FILE* archive, const char* archivePath, const NativePath& directory,
                        std::string* name, int32_t* size) {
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
  if (!ReadInt32(archive, size) || *size < 0) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Could not read size of file: %s (from %s)",
                plat::JoinNative(directory, *name).text.c_str(), archivePath);
    return EntryRead::kError;
  }
  return EntryRead::kEntry;
}

// Every entry must be whole before anything is written.
int CheckEntries(FILE* archive, const char* archivePath, const NativePath& directory, int* count) {
  long length = FileLength(archive);
  std::string name;
  int32_t size = 0;
  *count = 0;
  for (;;) {
    EntryRead read = ReadEntryHead(archive, archivePath, directory, &name, &size);
    if (read == EntryRead::kEnd) return 1;
    if (read == EntryRead::kError) return 0;
    long here = ftell(archive);
    if (length < 0 || here < 0 || size > length - here || fseek(archive, size, SEEK_CUR) != 0) {
      TDPrintLine("ERROR (CFUncombineDirFiles): Archive ends inside file: %s (from %s)",
                  plat::JoinNative(directory, name).text.c_str(), archivePath);
      return 0;
    }
    ++*count;
  }
}

int WriteEntry(FILE* archive, const char* archivePath, const NativePath& target, int32_t size) {
  const std::string& path = target.text;
  File out(CreateFileForWriting(target));
  if (!out) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Could not open file: %s", path.c_str());
    return 0;
  }
  unsigned char block[kBlockSize];
  for (size_t left = static_cast<size_t>(size); left > 0;) {
    size_t want = left < kBlockSize ? left : kBlockSize;
    size_t got = fread(block, 1, want, archive);
    size_t written = fwrite(block, 1, got, out.get());
    if (written != got) {
      TDPrintLine("ERROR (CFUncombineDirFiles): Failed to write full block to %s (%d read, %d written)",
                  path.c_str(), static_cast<int>(got), static_cast<int>(written));
      return 0;
    }
    if (got != want) {
      TDPrintLine("ERROR (CFUncombineDirFiles): Archive ends inside file: %s (from %s)", path.c_str(),
                  archivePath);
      return 0;
    }
    left -= got;
  }
  if (!CloseWritten(&out)) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Could not write file: %s", path.c_str());
    return 0;
  }
  return 1;
}

// Appends one file's entry to the archive.
int AppendEntry(FILE* archive, const NativePath& source, const char* name) {
  const std::string& path = source.text;
  File in(plat::OpenFile(source, "rb"));
  long size = in && fseek(in.get(), 0, SEEK_END) == 0 ? ftell(in.get()) : -1;
  if (size < 0 || size > INT32_MAX || fseek(in.get(), 0, SEEK_SET) != 0) {
    TDPrintLine("ERROR (CFCombineDirFiles): Could not get size of file: %s", path.c_str());
    return 0;
  }
  size_t nameBytes = strlen(name) + 1;
  size_t written = fwrite(name, 1, nameBytes, archive);
  if (written != nameBytes || !WriteInt32(archive, static_cast<int32_t>(size))) {
    TDPrintLine("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written)",
                static_cast<int>(nameBytes), static_cast<int>(written));
    return 0;
  }
  unsigned char block[kBlockSize];
  size_t copied = 0;
  for (;;) {
    size_t got = fread(block, 1, kBlockSize, in.get());
    if (got == 0) break;
    size_t put = fwrite(block, 1, got, archive);
    if (put != got) {
      TDPrintLine("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written)",
                  static_cast<int>(got), static_cast<int>(put));
      return 0;
    }
    copied += got;
  }
  // The size written must describe the bytes that follow it.
  if (ferror(in.get()) || copied != static_cast<size_t>(size)) {
    TDPrintLine("ERROR (CFCombineDirFiles): Could not get size of file: %s", path.c_str());
    return 0;
  }
  return 1;
}

int Combine(const NativePath& directory, const NativePath& archivePath) {
  CDirIterator entries;
  if (!entries.Open(directory)) {
    TDPrintLine("ERROR (CFCombineDirFiles): Directory does not exist: %s", directory.text.c_str());
    return 0;
  }
  const char* archiveText = archivePath.text.c_str();
  NativePath temporary{archivePath.text + ".tmp"};
  File archive;
  while (const char* name = entries.NextFile()) {
    if (!archive) {
      if (ClearLinkForWriting(temporary)) archive.reset(plat::CreateFileNoFollow(temporary));
      if (!archive) {
        TDPrintLine("ERROR (CFCombineDirFiles): Could not open file: %s", archiveText);
        return 0;
      }
      size_t written = fwrite(kHeader, 1, sizeof kHeader, archive.get());
      if (written != sizeof kHeader) {
        TDPrintLine("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written)",
                    static_cast<int>(sizeof kHeader), static_cast<int>(written));
        archive.reset();
        plat::RemoveFile(temporary);
        return 0;
      }
    }
    if (!AppendEntry(archive.get(), entries.GetPath(), name)) {
      archive.reset();
      plat::RemoveFile(temporary);
      return 0;
    }
  }
  if (!archive) return 1;  // no files: no archive
  if (!CloseWritten(&archive) || !plat::RenameFile(temporary, archivePath)) {
    TDPrintLine("ERROR (CFCombineDirFiles): Could not write file: %s", archiveText);
    plat::RemoveFile(temporary);
    return 0;
  }
  return 1;
}

int Uncombine(const NativePath& archivePath, const NativePath& directory) {
  const char* archiveText = archivePath.text.c_str();
  File archive(archivePath.text.empty() ? nullptr : plat::OpenFile(archivePath, "rb"));
  if (!archive) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Could not open file: %s", archiveText);
    return 0;
  }
  std::string header;
  if (ReadZeroEnded(archive.get(), &header) != TextRead::kText || header.empty()) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Missing header in %s", archiveText);
    return 0;
  }
  long entriesStart = ftell(archive.get());
  int count = 0;
  if (!CheckEntries(archive.get(), archiveText, directory, &count)) return 0;
  if (count == 0) return 1;  // only the header: nothing is created
  if (fseek(archive.get(), entriesStart, SEEK_SET) != 0) return 0;

  // A link standing as the directory is replaced, never written through.
  if (!MakeRealDir(directory)) {
    TDPrintLine("ERROR (CFUncombineDirFiles): Could not create destination directory: %s",
                directory.text.c_str());
    return 0;
  }
  std::string name;
  int32_t size = 0;
  for (;;) {
    EntryRead read = ReadEntryHead(archive.get(), archiveText, directory, &name, &size);
    if (read == EntryRead::kEnd) return 1;
    if (read == EntryRead::kError) return 0;
    if (!WriteEntry(archive.get(), archiveText, plat::JoinNative(directory, name), size)) return 0;
  }
}

}  // namespace

int CFCombineDirFiles(const char* directory, const char* archivePath) {
  if (!FileExists(directory)) {
    TDPrintLine("ERROR (CFCombineDirFiles): Directory does not exist: %s", directory ? directory : "");
    return 0;
  }
  return Combine(plat::ToNative(directory), plat::ToNative(archivePath ? archivePath : ""));
}

int CFUncombineDirFiles(const char* archivePath, const char* directory) {
  return Uncombine(plat::ToNative(archivePath ? archivePath : ""), plat::ToNative(directory ? directory : ""));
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
    if (!Combine(source, archive)) {
      TDPrintLine("ERROR (CFCombineAllSubDirs): Failed to combine %s to %s", source.text.c_str(),
                  archive.text.c_str());
      return 0;
    }
  }
  return 1;
}

int CFVerifyAllSubDirs(const char* root, const char* archiveDirectory) {
  CDirIterator entries;
  if (!entries.Open(root)) {
    TDPrintLine("ERROR (CFVerifyAllSubDirs): Directory does not exist: %s", root ? root : "");
    return 0;
  }
  NativePath archives = plat::ToNative(archiveDirectory ? archiveDirectory : "");
  while (const char* name = entries.NextDir()) {
    NativePath archive = plat::JoinNative(archives, std::string(name) + ".cf");
    NativePath copy = plat::JoinNative(archives, std::string("_TMP_") + name);
    if (!Uncombine(archive, copy)) {
      TDPrintLine("ERROR (CFVerifyAllSubDirs): Failed to uncombine %s to %s", archive.text.c_str(),
                  copy.text.c_str());
      return 0;
    }
    int same = CompareDirs(entries.GetPath(), copy);
    if (same != 1) return same;  // a different copy stays for inspection
    if (!ADeleteDir(copy)) {
      TDPrintLine("ERROR (CFVerifyAllSubDirs): Failed to delete %s", copy.text.c_str());
      return 0;
    }
  }
  return 1;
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
    if (!Uncombine(archive, target)) {
      TDPrintLine("ERROR (CFUncombineAllSubDirs): Failed to uncombine %s to %s", archive.text.c_str(),
                  target.text.c_str());
      return 0;
    }
  }
  return 1;
}
