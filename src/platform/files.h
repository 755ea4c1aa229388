// Files and directories, by a path mapped to what stands on the disk or by a
// NativePath used as written.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// Paths may use backslashes and any letter case: each component that does not
// exist exactly is matched case-insensitively; for a new file the existing
// entry that differs only in case is reused.
std::string MapPath(const char* path);
// fopen through MapPath; a text read ("r" without "b") sees LF for CRLF.
// A read ("r", "rb") opens only a regular file.
FILE* OpenFile(const char* path, const char* mode);
// ReadFileBytes and ReadTextFile (below) through MapPath.
int ReadFileBytes(const char* path, std::string* bytes, size_t limit);
int ReadTextFile(const char* path, std::string* text);
int FileExists(const char* path);
int IsDirectory(const char* path);
int IsSymbolicLink(const char* path);
long FileSize(const char* path);  // -1 when it cannot be read
int MakeDir(const char* path);
int RemoveDir(const char* path);
int RemoveFile(const char* path);
int RenameFile(const char* from, const char* to);
int CopyFile(const char* from, const char* to, int failIfExists);  // never through a link at `to`
// Swaps two existing entries in one step: at no moment is either name missing. 1 / 0.
int ExchangePaths(const char* a, const char* b);
// Flushes the stream and asks the system to put its bytes on the disk. 1 / 0.
int SyncFile(FILE* file);
// The same for a file or directory given by name (a directory: its entries). 1 / 0.
int SyncPath(const char* path);
struct DirEntry {
  std::string name;
  int isDirectory = 0;  // a link to a directory counts as a link, not a directory
  int isLink = 0;       // a symbolic link
};
// The entries of a directory other than "." and "..", sorted by name. 1 / 0.
int ListDir(const char* path, std::vector<DirEntry>* out);

// A path in the system's own form, used exactly as written: no backslash or
// letter-case mapping. A walk through a tree maps its root once and joins the
// names it lists natively, so that a listed name is never read as a path.
struct NativePath {
  std::string text;
};
NativePath ToNative(const char* path);  // MapPath
// directory/name; the name is taken as one entry, whatever it holds.
NativePath JoinNative(const NativePath& directory, const std::string& name);
// What stands at the path itself; a link is never followed.
enum class [[nodiscard]] EntryKind { kMissing, kFile, kDirectory, kLink, kOther };
EntryKind GetEntryKind(const NativePath& path);
// As their mapped namesakes above.
FILE* OpenFile(const NativePath& path, const char* mode);
int FileExists(const NativePath& path);  // follows links
int IsDirectory(const NativePath& path);  // follows links
long FileSize(const NativePath& path);
int MakeDir(const NativePath& path);
int RemoveDir(const NativePath& path);
int RemoveFile(const NativePath& path);
int RenameFile(const NativePath& from, const NativePath& to);
int ListDir(const NativePath& path, std::vector<DirEntry>* out);
// Copies exactly the bytes the source records when the copy begins, through
// a replacement of the target (below). A link standing at the target is
// refused, never written through. Only a regular file is read.
int CopyFile(const NativePath& from, const NativePath& to, int failIfExists);
// The whole file's bytes as they are (no line-end change), in one read
// where the system allows. Only a regular file is read (LastError() is
// kErrorNotRegularFile for a FIFO, a device or a directory), and only up to
// limit bytes (EFBIG past it); a read that fails is a failure. 0, bytes
// empty, on any failure.
int ReadFileBytes(const NativePath& path, std::string* bytes, size_t limit);
// The largest text data file read: far above any data set's, far below
// what would make a start stall on a file that is not data.
inline constexpr size_t kTextFileLimit = 64u << 20;
// The bytes of a text file as a text read ("r") sees them: read whole as
// ReadFileBytes reads (a regular file only, at most kTextFileLimit), then
// ToTextLineEnds. 0, text empty, on failure.
int ReadTextFile(const NativePath& path, std::string* text);
// CR LF turned into LF, as are a run of CRs before an LF and a run of CRs
// that ends the bytes; any other CR stays.
void ToTextLineEnds(std::string* bytes);
// 1 when both names lead (through links) to the one file or directory: the
// same device and inode, however the names are written. 0 when either is missing.
int IsSameFile(const NativePath& a, const NativePath& b);
// The directory a path lies in: "." for a bare name, "/" for one in the root.
NativePath ParentDirectory(const NativePath& path);
// 1 when path, its links followed, lies inside root (root itself included),
// as root resolves; 0 when it leads out of it or cannot be resolved.
int IsInsideTree(const NativePath& path, const NativePath& root);
// The size of an open file as the system records it, or -1.
long OpenFileLength(FILE* file);

}  // namespace plat
