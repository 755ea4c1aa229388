// The file operations a save needs to survive being cut off at any moment:
// swapping two directories in one step, forcing written bytes to disk, and
// replacing a file whole through a temporary file beside it.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace plat {
namespace {

constexpr const char* kReplacementSuffix = ".tmp";

int SyncDescriptorOf(const std::string& path) {
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return 0;
  int ok = fsync(descriptor) == 0;
  close(descriptor);
  return ok;
}

}  // namespace

int ExchangePaths(const char* a, const char* b) {
  if (!a || !b) return 0;
  return renameat2(AT_FDCWD, MapPath(a).c_str(), AT_FDCWD, MapPath(b).c_str(), RENAME_EXCHANGE) == 0;
}

int SyncFile(FILE* file) {
  if (!file || fflush(file) != 0) return 0;
  return fsync(fileno(file)) == 0;
}

int SyncPath(const char* path) {
  if (!path) return 0;
  return SyncDescriptorOf(MapPath(path));
}

const char* ReplacementSuffix() { return kReplacementSuffix; }

NativePath ReplacementPath(const NativePath& target) { return NativePath{target.text + kReplacementSuffix}; }

FILE* CreateReplacement(const NativePath& target) {
  if (target.text.empty()) return nullptr;
  // A device or a FIFO standing as the target is not a file to replace, and
  // a directory never could be: the rename at the end would fail.
  const EntryKind standing = GetEntryKind(target);
  if (standing == EntryKind::kOther || standing == EntryKind::kDirectory) {
    errno = standing == EntryKind::kDirectory ? EISDIR : ENXIO;
    return nullptr;
  }
  const NativePath temporary = ReplacementPath(target);
  // What a cut-off writer left there goes; a directory there is refused below.
  const EntryKind stale = GetEntryKind(temporary);
  if (stale != EntryKind::kMissing && stale != EntryKind::kDirectory) unlink(temporary.text.c_str());
  int descriptor =
      open(temporary.text.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0) return nullptr;
  FILE* file = fdopen(descriptor, "wb");
  if (!file) {
    close(descriptor);
    unlink(temporary.text.c_str());
  }
  return file;
}

int CommitReplacement(FILE* file, const NativePath& target) {
  if (!file) return 0;
  const NativePath temporary = ReplacementPath(target);
  int ok = !ferror(file) && SyncFile(file);
  if (fclose(file) != 0) ok = 0;
  if (!ok || rename(temporary.text.c_str(), target.text.c_str()) != 0) {
    unlink(temporary.text.c_str());
    return 0;
  }
  // The rename itself is on the disk only once the directory is.
  SyncDescriptorOf(ParentDirectory(target).text);
  return 1;
}

FILE* CreateGrowingFile(const NativePath& target) {
  FILE* file = CreateReplacement(target);
  if (!file) return nullptr;
  if (rename(ReplacementPath(target).text.c_str(), target.text.c_str()) != 0) {
    DiscardReplacement(file, target);
    return nullptr;
  }
  SyncDescriptorOf(ParentDirectory(target).text);
  return file;
}

int CloseGrowingFile(FILE* file) {
  if (!file) return 0;
  int ok = !ferror(file) && SyncFile(file);
  if (fclose(file) != 0) ok = 0;
  return ok;
}

void DiscardReplacement(FILE* file, const NativePath& target) {
  if (file) fclose(file);
  const NativePath temporary = ReplacementPath(target);
  if (GetEntryKind(temporary) == EntryKind::kFile) unlink(temporary.text.c_str());
}

int ReplaceFileWith(const NativePath& target, const std::string& bytes) {
  FILE* file = CreateReplacement(target);
  if (!file) return 0;
  if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    DiscardReplacement(file, target);
    return 0;
  }
  return CommitReplacement(file, target);
}

}  // namespace plat
