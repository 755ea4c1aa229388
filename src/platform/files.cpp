// File names written for Windows: backslashes, any letter case, CRLF text.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/directory_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/folded_names.h"
#include "platform/save_sync.h"
#include "platform/system_errors.h"

namespace plat {
namespace {

thread_local int g_lastError = 0;

int Fail() {
  g_lastError = errno;
  return 0;
}

int PathExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// A text file read whole (ReadTextFile), served through a FILE.
struct TextCookie {
  std::string data;
  size_t position = 0;
};

ssize_t TextRead(void* cookie, char* buffer, size_t size) {
  auto* text = static_cast<TextCookie*>(cookie);
  size_t count = std::min(size, text->data.size() - text->position);
  memcpy(buffer, text->data.data() + text->position, count);
  text->position += count;
  return static_cast<ssize_t>(count);
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
  auto* text = static_cast<TextCookie*>(cookie);
  off64_t base = whence == SEEK_SET ? 0
                 : whence == SEEK_CUR ? static_cast<off64_t>(text->position)
                                      : static_cast<off64_t>(text->data.size());
  off64_t target = base + *offset;
  if (target < 0 || target > static_cast<off64_t>(text->data.size())) return -1;
  text->position = static_cast<size_t>(target);
  *offset = target;
  return 0;
}

int TextClose(void* cookie) {
  delete static_cast<TextCookie*>(cookie);
  return 0;
}

FILE* OpenTextStream(std::unique_ptr<TextCookie> text) {
  cookie_io_functions_t functions = {TextRead, nullptr, TextSeek, TextClose};
  FILE* stream = fopencookie(text.get(), "r", functions);
  if (stream) text.release();
  return stream;
}

// Opens a file for reading only when a regular file stands there (after
// links): a FIFO, a device or a directory would block, never end or read as
// nothing. The open itself does not wait for a FIFO's writer. Given size,
// the caller reads the file whole at once: the size the file records goes to
// it, and the descriptor stays non-blocking, which a regular file's reads do
// not heed. -1 on failure.
int OpenRegularForReading(const std::string& path, off_t* size = nullptr) {
  int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    Fail();
    return -1;
  }
  struct stat info;
  if (fstat(descriptor, &info) != 0) {
    Fail();
    close(descriptor);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    close(descriptor);
    g_lastError = kErrorNotRegularFile;
    return -1;
  }
  if (size) {
    *size = info.st_size;
    return descriptor;
  }
  int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    Fail();
    close(descriptor);
    return -1;
  }
  return descriptor;
}

// Reads a regular file's descriptor to its end into bytes: 1, or 0 for a
// failed read or a file longer than limit (bytes then empty). A file too
// large to hold is a failure, not an abort. The size the file records is
// only a hint for the buffer: the end of the reads decides (the system's own
// files record 0 bytes).
int ReadToEnd(int descriptor, off_t recorded, size_t limit, std::string* bytes) {
  size_t hint = recorded > 0 ? static_cast<size_t>(recorded) : 0;
  if (hint > limit) {
    g_lastError = EFBIG;
    return 0;
  }
  try {
    bytes->resize(hint + 1);  // one byte over: the read after the last byte finds the end, not a full buffer
    size_t have = 0;
    for (;;) {
      if (have == bytes->size()) {
        if (have > limit) {
          std::string().swap(*bytes);
          g_lastError = EFBIG;
          return 0;
        }
        bytes->resize(std::min(bytes->size() * 2, limit + 1));
      }
      ssize_t got = read(descriptor, bytes->data() + have, bytes->size() - have);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        Fail();
        std::string().swap(*bytes);
        return 0;
      }
      if (got == 0) break;
      have += static_cast<size_t>(got);
      // A file that came back short at exactly the size it records has met
      // its end: the read that would say so is saved. (Files that record no
      // size, the system's own, are read until a read brings nothing.)
      if (hint > 0 && have == hint) break;
    }
    if (have > limit) {
      std::string().swap(*bytes);
      g_lastError = EFBIG;
      return 0;
    }
    bytes->resize(have);
    return 1;
  } catch (const std::bad_alloc&) {
    std::string().swap(*bytes);
    errno = ENOMEM;
    return Fail();
  }
}

// The path with its backslashes as slashes. Plain when it may be tried as
// it stands on the disk: not empty and without "//" for MapPath to fold.
std::string WithSlashes(const char* path, bool* plain) {
  std::string given(path);
  std::replace(given.begin(), given.end(), '\\', '/');
  *plain = !given.empty() && given.find("//") == std::string::npos;
  return given;
}

FILE* OpenTextForReading(const std::string& path) {
  auto text = std::make_unique<TextCookie>();
  if (!ReadTextFile(NativePath{path}, &text->data)) return nullptr;
  return OpenTextStream(std::move(text));
}

// MapPath of a path already put with slashes; knownMissing: the caller has
// just found it missing as written, so the first look is saved.
std::string MapGivenPath(const std::string& given, bool plain, bool knownMissing) {
  // Most paths are written as they stand on the disk: one look settles them.
  if (given.empty()) return given;
  if (plain && !knownMissing && PathExists(given)) return given;
  std::string result = given[0] == '/' ? "/" : "";
  size_t start = given[0] == '/' ? 1 : 0;
  // A new file's directory mostly stands as written: only its own name is left to match.
  const size_t lastSlash = given.find_last_of('/', given.size() - 2);
  if (plain && lastSlash != std::string::npos && lastSlash > 0 && PathExists(given.substr(0, lastSlash))) {
    result = given.substr(0, lastSlash + 1);
    const std::string name = given.substr(lastSlash + 1);
    if (name.find('/') == std::string::npos && name != "." && name != "..") {
      const std::string folded = FindFolded(result, name);  // the whole path was just found missing
      return result + (folded.empty() ? name : folded);
    }
    start = lastSlash + 1;
  }
  bool resolving = true;  // stop matching once a component does not exist
  while (start <= given.size()) {
    size_t end = given.find('/', start);
    if (end == std::string::npos) end = given.size();
    std::string part = given.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string candidate = result + part;
    if (resolving && part != "." && part != ".." && !PathExists(candidate)) {
      std::string folded = FindFolded(result, part);
      if (!folded.empty())
        candidate = result + folded;
      else
        resolving = false;
    }
    result = candidate;
    if (end < given.size()) result += '/';
  }
  return result;
}

}  // namespace

std::string MapPath(const char* path) {
  if (!path) return "";
  bool plain = false;
  const std::string given = WithSlashes(path, &plain);
  return MapGivenPath(given, plain, false);
}

NativePath ToNative(const char* path) { return NativePath{MapPath(path)}; }

NativePath JoinNative(const NativePath& directory, const std::string& name) {
  if (directory.text.empty()) return NativePath{name};
  if (directory.text.back() == '/') return NativePath{directory.text + name};
  return NativePath{directory.text + "/" + name};
}

EntryKind GetEntryKind(const NativePath& path) {
  struct stat info;
  if (lstat(path.text.c_str(), &info) != 0) {
    Fail();
    return EntryKind::kMissing;
  }
  if (S_ISLNK(info.st_mode)) return EntryKind::kLink;
  if (S_ISDIR(info.st_mode)) return EntryKind::kDirectory;
  if (S_ISREG(info.st_mode)) return EntryKind::kFile;
  return EntryKind::kOther;
}

FILE* OpenFile(const NativePath& path, const char* mode) {
  if (!mode) return nullptr;
  std::string flags;
  for (const char* c = mode; *c; ++c)
    if (*c != 't') flags += *c;
  if (flags == "r") return OpenTextForReading(path.text);
  if (flags == "rb") {
    int descriptor = OpenRegularForReading(path.text);
    if (descriptor < 0) return nullptr;
    FILE* file = fdopen(descriptor, "rb");
    if (!file) {
      Fail();
      close(descriptor);
    }
    return file;
  }
  FILE* file = fopen(path.text.c_str(), flags.c_str());
  if (!file) Fail();
  ForgetFoldedEntry(path.text);  // a write may have made the file
  return file;
}

int FileExists(const NativePath& path) { return access(path.text.c_str(), F_OK) == 0 ? 1 : Fail(); }

int IsDirectory(const NativePath& path) {
  struct stat info;
  if (stat(path.text.c_str(), &info) != 0) return Fail();
  return S_ISDIR(info.st_mode) ? 1 : 0;
}

long FileSize(const NativePath& path) {
  struct stat info;
  if (stat(path.text.c_str(), &info) != 0) {
    Fail();
    return -1;
  }
  return static_cast<long>(info.st_size);
}

int MakeDir(const NativePath& path) {
  const int made = mkdir(path.text.c_str(), 0755) == 0 ? 1 : Fail();
  ForgetFoldedEntry(path.text);
  return made;
}

int RemoveDir(const NativePath& path) {
  ForgetFoldedEntry(path.text);
  const int removed = rmdir(path.text.c_str()) == 0 ? 1 : Fail();
  ForgetFoldedEntry(path.text);
  return removed;
}

int RemoveFile(const NativePath& path) {
  const int removed = unlink(path.text.c_str()) == 0 ? 1 : Fail();
  ForgetFoldedEntry(path.text);
  return removed;
}

int RenameFile(const NativePath& from, const NativePath& to) {
  BeforeRename();
  ForgetFoldedEntry(from.text);
  ForgetFoldedEntry(to.text);
  const int renamed = rename(from.text.c_str(), to.text.c_str()) == 0 ? 1 : Fail();
  ForgetFoldedEntry(from.text);
  ForgetFoldedEntry(to.text);
  return renamed;
}

int CopyFile(const NativePath& from, const NativePath& to, int failIfExists) {
  const EntryKind existing = GetEntryKind(to);
  if (failIfExists && existing != EntryKind::kMissing) {
    g_lastError = EEXIST;
    return 0;
  }
  if (existing == EntryKind::kLink) {  // never written through, and not replaced unasked
    g_lastError = ELOOP;
    return 0;
  }
  off_t size = 0;  // a regular file's reads never wait, so its O_NONBLOCK may stay
  int in = OpenRegularForReading(from.text, &size);
  if (in < 0) return 0;
  FILE* out = CreateReplacement(to, existing);
  if (!out) {
    Fail();
    close(in);
    return 0;
  }
  // Exactly the size recorded when the copy began: a source that grows while
  // it is read cannot make a copy without end.
  setvbuf(out, nullptr, _IONBF, 0);
  char chunk[65536];
  auto left = static_cast<size_t>(size);
  int ok = 1;
  while (ok && left > 0) {
    ssize_t got = read(in, chunk, std::min(left, sizeof chunk));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got < 0 ? Fail() : 0;
      if (got == 0) g_lastError = EIO;  // shorter than its recorded size
      break;
    }
    if (fwrite(chunk, 1, static_cast<size_t>(got), out) != static_cast<size_t>(got)) ok = Fail();
    left -= static_cast<size_t>(got);
  }
  close(in);
  if (!ok) {
    DiscardReplacement(out, to);
    return 0;
  }
  return CommitReplacement(out, to) ? 1 : Fail();
}

int ReadFileBytes(const NativePath& path, std::string* bytes, size_t limit) {
  if (!bytes) return 0;
  bytes->clear();
  off_t recorded = 0;
  int descriptor = OpenRegularForReading(path.text, &recorded);
  if (descriptor < 0) return 0;
  const int read = ReadToEnd(descriptor, recorded, limit, bytes);
  close(descriptor);
  return read;
}

void ToTextLineEnds(std::string* bytes) {
  char* const data = bytes->data();
  const size_t size = bytes->size();
  // The text between CRs moves down in whole runs; a file without CRs is left as it is.
  const void* firstCr = memchr(data, '\r', size);
  if (!firstCr) return;
  size_t in = static_cast<size_t>(static_cast<const char*>(firstCr) - data);
  size_t out = in;
  while (in < size) {
    // CR LF is a line end; so is any run of CRs before an LF (a file saved
    // twice with CR LF), which no reader could tell from text otherwise, and
    // a run of CRs that ends the file (a last line without its LF). Other
    // CRs are text.
    size_t next = in;
    while (next < size && data[next] == '\r') ++next;
    if (next < size && data[next] != '\n') {
      memmove(data + out, data + in, next - in);
      out += next - in;
    }
    in = next;
    const void* cr = memchr(data + in, '\r', size - in);
    const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : size;
    memmove(data + out, data + in, end - in);
    out += end - in;
    in = end;
  }
  bytes->resize(out);
}

int ReadTextFile(const NativePath& path, std::string* text) {
  if (!ReadFileBytes(path, text, kTextFileLimit)) return 0;
  ToTextLineEnds(text);
  return 1;
}

int IsSameFile(const NativePath& a, const NativePath& b) {
  struct stat first, second;
  if (stat(a.text.c_str(), &first) != 0 || stat(b.text.c_str(), &second) != 0) return Fail();
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino ? 1 : 0;
}

NativePath ParentDirectory(const NativePath& path) {
  const size_t cut = path.text.rfind('/');
  if (cut == std::string::npos) return NativePath{"."};
  return NativePath{cut == 0 ? "/" : path.text.substr(0, cut)};
}

namespace {

// 1 when path is root followed by entries that are no links (and no "." or
// ".."): it then lies inside root wherever root resolves, with no need to
// resolve either. Every entry is looked at; a missing one gives 0.
int IsPlainEntryBelow(const std::string& path, const std::string& root) {
  if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
      path[root.size()] != '/')
    return 0;
  size_t start = root.size() + 1;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view entry(path.data() + start, end - start);
    if (entry == "." || entry == "..") return 0;
    if (!entry.empty()) {
      struct stat info;
      if (lstat(path.substr(0, end).c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return 0;
    }
    start = end + 1;
  }
  return 1;
}

}  // namespace

int IsInsideTree(const NativePath& path, const NativePath& root) {
  // The common case, a plain file of the tree, asks the system once for
  // each entry below root; resolving both paths takes a call for every
  // entry from the file system's root down, twice.
  if (IsPlainEntryBelow(path.text, root.text)) return 1;
  char* resolvedPath = realpath(path.text.c_str(), nullptr);
  char* resolvedRoot = realpath(root.text.empty() ? "." : root.text.c_str(), nullptr);
  int inside = 0;
  if (resolvedPath && resolvedRoot) {
    std::string base = resolvedRoot;
    if (base.back() != '/') base += '/';
    inside = std::string(resolvedPath) + '/' == base || strncmp(resolvedPath, base.c_str(), base.size()) == 0;
  } else {
    Fail();
  }
  free(resolvedPath);
  free(resolvedRoot);
  return inside;
}

long OpenFileLength(FILE* file) {
  struct stat info;
  if (!file || fstat(fileno(file), &info) != 0) {
    Fail();
    return -1;
  }
  return static_cast<long>(info.st_size);
}

int ListDir(const NativePath& path, std::vector<DirEntry>* out) {
  if (!out) return 0;
  out->clear();
  DIR* handle = opendir(path.text.empty() ? "." : path.text.c_str());
  if (!handle) return Fail();
  while (dirent* entry = readdir(handle)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    DirEntry item;
    item.name = entry->d_name;
    // The listing tells most file systems' entry kinds itself, as lstat
    // would; only where it cannot is each entry looked at.
    EntryKind kind = entry->d_type == DT_LNK   ? EntryKind::kLink
                     : entry->d_type == DT_DIR ? EntryKind::kDirectory
                     : entry->d_type == DT_UNKNOWN ? GetEntryKind(JoinNative(path, item.name))
                                                   : EntryKind::kOther;
    item.isLink = kind == EntryKind::kLink ? 1 : 0;
    item.isDirectory = kind == EntryKind::kDirectory ? 1 : 0;
    out->push_back(std::move(item));
  }
  closedir(handle);
  std::sort(out->begin(), out->end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return 1;
}

// The mapped forms: every path is mapped once, then used natively.

FILE* OpenFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return OpenFile(ToNative(path), mode);
}

int ReadFileBytes(const char* path, std::string* bytes, size_t limit) {
  if (!path || !bytes) return 0;
  // A path written as it stands on the disk is read at once, the open taking
  // MapPath's first look; only a path that is not there is mapped.
  bool plain = false;
  const std::string given = WithSlashes(path, &plain);
  if (!plain) return ReadFileBytes(NativePath{MapGivenPath(given, plain, false)}, bytes, limit);
  if (ReadFileBytes(NativePath{given}, bytes, limit)) return 1;
  const int missing = g_lastError;
  if (missing != ENOENT && missing != ENOTDIR) return 0;
  // A path that maps to itself was just found missing: it is not opened again.
  const std::string mapped = MapGivenPath(given, plain, true);
  if (mapped == given) {
    g_lastError = missing;
    return 0;
  }
  return ReadFileBytes(NativePath{mapped}, bytes, limit);
}

int ReadTextFile(const char* path, std::string* text) {
  if (!ReadFileBytes(path, text, kTextFileLimit)) return 0;
  ToTextLineEnds(text);
  return 1;
}

int FileExists(const char* path) { return path ? FileExists(ToNative(path)) : 0; }

int IsDirectory(const char* path) { return path ? IsDirectory(ToNative(path)) : Fail(); }

int IsSymbolicLink(const char* path) {
  if (!path) return Fail();
  return GetEntryKind(ToNative(path)) == EntryKind::kLink ? 1 : 0;
}

long FileSize(const char* path) {
  if (!path) {
    Fail();
    return -1;
  }
  return FileSize(ToNative(path));
}

int MakeDir(const char* path) { return path ? MakeDir(ToNative(path)) : 0; }

int RemoveDir(const char* path) { return path ? RemoveDir(ToNative(path)) : 0; }

int RemoveFile(const char* path) { return path ? RemoveFile(ToNative(path)) : 0; }

int RenameFile(const char* from, const char* to) {
  if (!from || !to) return 0;
  return RenameFile(ToNative(from), ToNative(to));
}

int CopyFile(const char* from, const char* to, int failIfExists) {
  if (!from || !to) return 0;
  return CopyFile(ToNative(from), ToNative(to), failIfExists);
}

int ListDir(const char* path, std::vector<DirEntry>* out) {
  if (!path) return 0;
  return ListDir(ToNative(path), out);
}

namespace {
int g_directoryLock = -1;      // the descriptor holding the game directory's lock
int g_saveDirectoryLock = -1;  // and the save area's

// The lock on a directory, held by its descriptor: the directory's inode is
// locked, whatever name (a link, a bind mount, a relative path) reached it.
int LockDirectoryInto(const NativePath& directory, int* held) {
  if (*held >= 0) return 1;
  const int descriptor = open(directory.text.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return Fail();
  while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    Fail();
    close(descriptor);
    return 0;
  }
  *held = descriptor;
  return 1;
}

}  // namespace

int LockGameDirectory(const NativePath& directory) { return LockDirectoryInto(directory, &g_directoryLock); }

int LockSaveDirectory(const NativePath& directory) { return LockDirectoryInto(directory, &g_saveDirectoryLock); }

int HoldsSaveDirectory() { return g_saveDirectoryLock >= 0; }

void UnlockGameDirectory() {
  for (int* held : {&g_directoryLock, &g_saveDirectoryLock}) {
    if (*held < 0) continue;
    close(*held);  // the lock goes with the descriptor
    *held = -1;
  }
}

int LastError() { return g_lastError; }

void NoteLastError(int code) { g_lastError = code; }

std::string ErrorText(int code) {
  if (code == kErrorNotRegularFile) return "Not a regular file";
  if (code == kErrorLinkLeadsOut) return "Link leads out of the directory";
  if (code == kErrorNameTwice) return "A file name is there twice, in two letter cases";
  return strerror(code);
}

}  // namespace plat
