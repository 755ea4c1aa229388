#include "framework/files/atomic_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/system_errors.h"

namespace {

// The largest file a writer adds to: the save files appended to are a few
// hundred KB at most.
constexpr size_t kAppendedFileLimit = 256u << 20;

}  // namespace

CAtomicFile::~CAtomicFile() { Discard(); }

int CAtomicFile::Open(const char* path) {
  if (!path || !path[0]) return 0;
  return Open(plat::ToNative(path));
}

int CAtomicFile::Open(const plat::NativePath& path) {
  Discard();
  if (path.text.empty()) return 0;
  path_ = path;
  file_ = plat::CreateReplacement(path_);
  return file_ != nullptr;
}

int CAtomicFile::OpenAppend(const char* path) {
  if (!Open(path)) return 0;
  // Only a regular file's bytes are carried over: a link there is replaced.
  if (plat::GetEntryKind(path_) != plat::EntryKind::kFile) return 1;
  std::string bytes;
  if (!plat::ReadFileBytes(path_, &bytes, kAppendedFileLimit) ||
      (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())) {
    Discard();
    return 0;
  }
  return 1;
}

int CAtomicFile::Finish(int written) {
  if (written) return Commit();
  plat::NoteLastError(errno != 0 ? errno : EIO);
  Discard();
  return 0;
}

int CAtomicFile::Commit() {
  if (!file_) return 0;
  FILE* file = file_;
  file_ = nullptr;
  return plat::CommitReplacement(file, path_);
}

void CAtomicFile::Discard() {
  if (!file_) return;
  // A writer that gave up after a failed write leaves the write's reason,
  // the stream's own error met again as its buffer is flushed, not that of
  // whatever was looked up since (a full disk, the file-size limit).
  if (ferror(file_)) {
    errno = 0;
    if (fflush(file_) != 0 && errno != 0) plat::NoteLastError(errno);
  }
  plat::DiscardReplacement(file_, path_);
  file_ = nullptr;
}

int WriteFileAtomically(const char* path, const std::string& bytes) {
  if (!path || !path[0]) return 0;
  return WriteFileAtomically(plat::ToNative(path), bytes);
}

int WriteFileAtomically(const plat::NativePath& path, const std::string& bytes) {
  return path.text.empty() ? 0 : plat::ReplaceFileWith(path, bytes);
}

const char* GetAtomicFileSuffix() { return plat::ReplacementSuffix(); }
