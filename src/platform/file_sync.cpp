// The file operations a save needs to survive being cut off at any moment:
// swapping two directories in one step, forcing written bytes to disk, and
// replacing a file whole through a temporary file beside it.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/folded_names.h"
#include "platform/save_sync.h"
#include "platform/system_errors.h"

namespace plat {
namespace {

constexpr const char* kReplacementSuffix = ".tmp";

uint64_t g_diskSyncs = 0;

int SyncDescriptorOf(const std::string& path) {
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return 0;
  ++g_diskSyncs;
  int ok = fsync(descriptor) == 0;
  close(descriptor);
  return ok;
}

int g_deferredSyncs = 0;

// The rename the crash tests stop at: 0 for none.
long RenameToKillAt() {
  static const long wanted = [] {
    const char* text = getenv("TARQUELL_KILL_AT_RENAME");
    return text ? strtol(text, nullptr, 10) : 0L;
  }();
  return wanted;
}

}  // namespace

void BeforeRename() {
  static long renames = 0;
  const long wanted = RenameToKillAt();
  if (wanted > 0 && ++renames == wanted) raise(SIGKILL);
}

uint64_t DiskSyncCount() { return g_diskSyncs; }

int SuspendFileSyncs() {
  const int depth = g_deferredSyncs;
  g_deferredSyncs = 0;
  return depth;
}

void ResumeFileSyncs(int depth) { g_deferredSyncs = depth; }

void DeferFileSyncs(int on) { g_deferredSyncs += on ? 1 : (g_deferredSyncs > 0 ? -1 : 0); }

int SyncFileSystemOf(const char* path) {
  if (!path) return 0;
  int descriptor = open(MapPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return 0;
  ++g_diskSyncs;
  int ok = syncfs(descriptor) == 0;
  close(descriptor);
  return ok;
}

int LinkFile(const NativePath& from, const NativePath& to) {
  if (from.text.empty() || to.text.empty()) return 0;
  const EntryKind kind = GetEntryKind(from);
  if (kind == EntryKind::kLink) {  // made again as it is, never followed
    char target[4096];
    const ssize_t length = readlink(from.text.c_str(), target, sizeof target - 1);
    if (length < 0) return 0;
    target[length] = 0;
    const int made = symlink(target, to.text.c_str()) == 0;
    ForgetFoldedEntry(to.text);
    return made;
  }
  if (kind != EntryKind::kFile) {
    errno = EINVAL;
    return 0;
  }
  const int made = link(from.text.c_str(), to.text.c_str()) == 0;
  ForgetFoldedEntry(to.text);
  return made;
}

int ExchangePaths(const char* a, const char* b) {
  if (!a || !b) return 0;
  const std::string first = MapPath(a), second = MapPath(b);
  BeforeRename();
  ForgetFoldedEntry(first);
  ForgetFoldedEntry(second);
  const int exchanged = renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
  ForgetFoldedEntry(first);
  ForgetFoldedEntry(second);
  return exchanged;
}

int SyncFile(FILE* file) {
  if (!file || fflush(file) != 0) return 0;
  ++g_diskSyncs;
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
  return CreateReplacement(target, GetEntryKind(target));
}

FILE* CreateReplacement(const NativePath& target, EntryKind standing) {
  if (target.text.empty()) return nullptr;
  // A device or a FIFO standing as the target is not a file to replace, and
  // a directory never could be: the rename at the end would fail.
  if (standing == EntryKind::kOther || standing == EntryKind::kDirectory) {
    errno = standing == EntryKind::kDirectory ? EISDIR : ENXIO;
    NoteLastError(errno);
    return nullptr;
  }
  const NativePath temporary = ReplacementPath(target);
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int descriptor = open(temporary.text.c_str(), kFlags, 0644);
  // What a cut-off writer left there goes; a directory there is refused.
  if (descriptor < 0 && errno == EEXIST && GetEntryKind(temporary) != EntryKind::kDirectory &&
      unlink(temporary.text.c_str()) == 0)
    descriptor = open(temporary.text.c_str(), kFlags, 0644);
  ForgetFoldedEntry(temporary.text);
  if (descriptor < 0) {
    NoteLastError(errno);
    return nullptr;
  }
  FILE* file = fdopen(descriptor, "wb");
  if (!file) {
    NoteLastError(errno);
    close(descriptor);
    unlink(temporary.text.c_str());
  }
  return file;
}

int CanReplaceFile(const NativePath& target) {
  const EntryKind standing = GetEntryKind(target);
  if (standing == EntryKind::kOther || standing == EntryKind::kDirectory || target.text.empty()) {
    errno = standing == EntryKind::kDirectory ? EISDIR : ENXIO;
    return 0;
  }
  struct stat info;
  if (stat(ParentDirectory(target).text.c_str(), &info) != 0) return 0;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return 0;
  }
  return 1;
}

int CommitReplacement(FILE* file, const NativePath& target) {
  if (!file) return 0;
  const NativePath temporary = ReplacementPath(target);
  const int deferred = g_deferredSyncs > 0;
  int ok = !ferror(file) && (deferred ? fflush(file) == 0 : SyncFile(file));
  if (fclose(file) != 0) ok = 0;
  if (ok) BeforeRename();
  if (!ok || rename(temporary.text.c_str(), target.text.c_str()) != 0) {
    // A write that failed part-way left its reason (EFBIG, ENOSPC, EIO).
    NoteLastError(errno != 0 ? errno : EIO);
    unlink(temporary.text.c_str());
    ForgetFoldedEntry(temporary.text);
    return 0;
  }
  ForgetFoldedEntry(target.text);
  // The rename itself is on the disk only once the directory is.
  if (!deferred) SyncDescriptorOf(ParentDirectory(target).text);
  return 1;
}

FILE* CreateGrowingFile(const NativePath& target) {
  FILE* file = CreateReplacement(target);
  if (!file) return nullptr;
  if (rename(ReplacementPath(target).text.c_str(), target.text.c_str()) != 0) {
    DiscardReplacement(file, target);
    return nullptr;
  }
  ForgetFoldedEntry(target.text);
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
  // A discard follows a failed write, whose reason the caller reports: the
  // clean-up's own calls (a close that flushes into the same full disk, a
  // look at what is left) leave it as it was.
  const int writeError = errno;
  const CKeepLastError reason;
  if (file) fclose(file);
  const NativePath temporary = ReplacementPath(target);
  if (GetEntryKind(temporary) == EntryKind::kFile) unlink(temporary.text.c_str());
  ForgetFoldedEntry(temporary.text);
  errno = writeError;
}

int ReplaceFileWith(const NativePath& target, const std::string& bytes) {
  FILE* file = CreateReplacement(target);
  if (!file) return 0;
  if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    NoteLastError(errno);
    DiscardReplacement(file, target);
    return 0;
  }
  return CommitReplacement(file, target);
}

}  // namespace plat
