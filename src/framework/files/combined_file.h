// The combined file (".cf"): the files of one directory packed into one file,
// for named saves. Format: "KESTRELVAN1987 CF1" and a zero byte, then for each
// file in name order its bare name, a zero byte, its size as a 32-bit signed
// little-endian integer and its bytes; nothing after the last entry.
// Subdirectories are not packed. Errors are printed; results are 1 / 0
// unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/files/files.h"

// A failure of the system names the file with the system's reason
// ("<path>: <reason>"). shownDirectory, when given, is the name the player
// knows the directory by where the one packed or unpacked into stands in for
// it (a stage, an unpack directory): the messages name its files by it.
//
// What an unpack takes from an archive: at most `files` entries, none larger
// than `fileBytes`, at most `totalBytes` in all and, with `wanted`, only the
// names it accepts. A name twice (letter case ignored: the names may meet on
// a file system that ignores it) is never taken. Without `empty`, an archive
// of no entries is refused ("No file in <archive>") where it would make
// nothing and succeed: a save holds files.
struct CFUnpackBounds {
  size_t files = 65535;
  size_t fileBytes = INT32_MAX;
  size_t totalBytes = 1024u << 20;
  int (*wanted)(const char* name) = nullptr;
  int empty = 1;
};
// Writes a temporary file beside the archive and renames it over the archive
// only when it is complete. A directory without files writes nothing. With
// bounds, the archive is one its unpack with the same bounds takes: a name
// `wanted` refuses is left out, and a file past a bound fails the pack (the
// message names the file or the bound; LastError() is EFBIG), the archive
// as it was. Two names that differ only in letter case, which the unpack
// refuses, fail the pack too (LastError() kErrorNameTwice), as does a link
// leading out of the directory (kErrorLinkLeadsOut); every failure keeps
// its own reason as the last error.
int CFCombineDirFiles(const char* directory, const char* archivePath, const char* shownDirectory = nullptr,
                      const CFUnpackBounds* bounds = nullptr);
// Checks the whole archive first (names must be plain file names, sizes must
// fit what the archive holds, everything within the bounds; the default
// bounds without any given), then writes its files into the directory,
// creating it (one level) when there is at least one entry. An archive that
// breaks a bound is refused whole with a message naming it and the bound,
// and nothing is written. A link standing as the directory or as one of its
// files is replaced, never written through.
int CFUncombineDirFiles(const char* archivePath, const char* directory, const char* shownDirectory = nullptr,
                        const CFUnpackBounds* bounds = nullptr);
// The names of the archive's entries, checked as an unpack into directory
// with the default bounds checks them (a damaged archive fails with its
// message): what an unpack would write, known before it writes.
int CFReadEntryNames(const char* archivePath, const char* directory, std::vector<std::string>* names);
// Each subdirectory S of root into output\S.cf.
int CFCombineAllSubDirs(const char* root, const char* outputDirectory);
// Unpacks archives\S.cf into archives\_TMP_S for each subdirectory S of root
// and compares: all the same, a difference (the copy stays), or an error.
[[nodiscard]] FileComparison CFVerifyAllSubDirs(const char* root, const char* archiveDirectory);
// Each archives\N.cf into output\N.
int CFUncombineAllSubDirs(const char* archiveDirectory, const char* outputRoot);
