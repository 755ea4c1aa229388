#include "framework/files/atomic_file.h"

#include "framework/files/files.h"
#include "framework/utilities/utilities.h"
#include "platform/platform.h"

namespace {

constexpr const char* kTemporarySuffix = ".tmp";

// The directory a path lies in, "." for a bare name.
std::string ParentOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? "." : path.substr(0, cut);
}

}  // namespace

CAtomicFile::~CAtomicFile() { Discard(); }

int CAtomicFile::Begin(const char* path) {
  Discard();
  if (!path || !path[0]) return 0;
  path_ = path;
  temporary_ = path_ + kTemporarySuffix;
  // Never write through a link a stale temporary name may be.
  if (FileExists(temporary_.c_str())) DeleteOneFile(temporary_.c_str());
  active_ = true;
  return 1;
}

int CAtomicFile::Open(const char* path) {
  if (!Begin(path)) return 0;
  file_ = OpenFileChecked(temporary_.c_str(), "wb");
  if (!file_) Discard();
  return file_ != nullptr;
}

int CAtomicFile::OpenAppend(const char* path) {
  if (!Begin(path)) return 0;
  if (FileExists(path_.c_str()) && !CopyOneFile(path_.c_str(), temporary_.c_str())) {
    Discard();
    return 0;
  }
  file_ = OpenFileChecked(temporary_.c_str(), "ab");
  if (!file_) Discard();
  return file_ != nullptr;
}

int CAtomicFile::Commit() {
  if (!active_) return 0;
  int ok = 1;
  if (file_) {
    if (ferror(file_) || !plat::SyncFile(file_)) ok = 0;
    if (fclose(file_) != 0) ok = 0;
    file_ = nullptr;
  } else if (!plat::SyncPath(temporary_.c_str())) {
    ok = 0;  // the writer wrote nothing there
  }
  if (!ok || !RenameFile(temporary_.c_str(), path_.c_str())) {
    Discard();
    return 0;
  }
  active_ = false;
  // The rename itself is on the disk only once the directory is.
  plat::SyncPath(ParentOf(path_).c_str());
  return 1;
}

void CAtomicFile::Discard() {
  if (file_) fclose(file_);
  file_ = nullptr;
  if (active_ && FileExists(temporary_.c_str())) DeleteOneFile(temporary_.c_str());
  active_ = false;
}

int WriteFileAtomically(const char* path, const std::string& bytes) {
  CAtomicFile file;
  if (!file.Open(path)) return 0;
  if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), file.Get()) != bytes.size()) return 0;
  return file.Commit();
}

const char* GetAtomicFileSuffix() { return kTemporarySuffix; }
