// The file-system layer under the save handling: a directory iterator, thin
// file operations, tree copy and delete, and file and directory comparison.
// A path given to these functions is mapped once (backslashes, letter case);
// the names a walk lists are then joined natively and never mapped again, so
// a listed name cannot be read as a path. Entries come in name order, so
// every walk gives the same result on every machine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"

// The entries of one directory, in name order. A listed name that no game
// path could name (one holding a backslash, say) is passed over.
class CDirIterator {
 public:
  CDirIterator() = default;
  ~CDirIterator() = default;

  void Reset();
  // 0 when the directory does not exist; else 1, also when it is empty.
  int Open(const char* directory);
  int Open(const plat::NativePath& directory);
  // The next entry (the first one on the first call); 0 at the end.
  int Next();
  // The next entry that is not a directory (a link to a directory counts as
  // neither), or null at the end. Valid until the next call.
  const char* NextFile();
  // The next real directory (links are not followed), or null at the end.
  const char* NextDir();
  const char* GetName() const;  // the current entry, or null
  int IsDir() const;            // the current entry is a real directory
  int IsLink() const;           // the current entry is a symbolic link
  // The current entry joined natively to the directory ("" for none).
  plat::NativePath GetPath() const;
  // How many listed names were passed over: a copy, a pack or a comparison
  // that meets one fails rather than leave the entry out unsaid.
  int PassedOver() const { return passedOver_; }

 private:
  plat::NativePath directory_;
  std::vector<plat::DirEntry> entries_;
  size_t current_ = 0;
  bool firstCall_ = true;
  bool open_ = false;
  int passedOver_ = 0;
};

// "directory\name", to be mapped when used: for names the game makes itself.
// A name from a listing is joined natively instead (CDirIterator::GetPath).
std::string JoinPath(const char* directory, const char* name);

int CopyOneFile(const char* from, const char* to);  // overwrites the target, never through a link
int DeleteOneFile(const char* path);
int RenameFile(const char* oldPath, const char* newPath);
int MakeDir(const char* path);  // one level; its parent must exist
// 4 bytes, little-endian. 0 for a null file or a short write / read.
int WriteInt32(FILE* file, int32_t value);
int ReadInt32(FILE* file, int32_t* value);
int32_t Int32FromBytes(const unsigned char* bytes);  // the same 4 bytes, from memory

// The one rule for writing into a tree: a link where a file or a directory is
// about to be written is removed, never followed, whether it leads to a file,
// a directory or nowhere. ClearLinkForWriting: 1 when no link is left there.
// MakeRealDir: afterwards a real directory stands there (made when missing,
// one level); 0 when that cannot be.
int ClearLinkForWriting(const plat::NativePath& path);
int MakeRealDir(const plat::NativePath& path);

// Creates to (it may exist) and copies the tree into it, overwriting files;
// goes on after a failed entry. A link in the source that leads to a
// directory is not followed; a link in the target is replaced. A source that
// is missing copies nothing (1); one that is not a directory fails. Failures
// go into the last-error text. 1 when everything was copied.
int ACopyDir(const char* from, const char* to);
// Deletes the tree and the directory; goes on after a failed entry. A
// symbolic link is removed itself, never followed. Failures go into the
// last-error text. 1 / 0.
int ADeleteDir(const char* directory);
int ADeleteDir(const plat::NativePath& directory);
// Copies the files of from that to lacks; a link in to is replaced. 1 / 0.
int CopyMissingFiles(const char* from, const char* to);
// What a comparison of files or directories found; an error is printed.
enum class [[nodiscard]] FileComparison { kError = 0, kSame = 1, kDifferent = 2 };
[[nodiscard]] FileComparison CompareFiles(const char* pathA, const char* pathB);
// The files of both directories, both ways. Subdirectories are not compared.
[[nodiscard]] FileComparison CompareDirs(const char* directoryA, const char* directoryB);
[[nodiscard]] FileComparison CompareDirs(const plat::NativePath& directoryA, const plat::NativePath& directoryB);
