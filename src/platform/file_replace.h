// Replacing a file whole: the one way every file the program makes is written.
#pragma once

#include <cstdio>
#include <string>

#include "platform/files.h"

namespace plat {

// The new content goes to "<target>.tmp", created afresh (a link or a stale
// file standing at that name is removed first and never written through),
// and only a whole, synced file is renamed over the target; a link standing
// as the target is replaced itself. A replacement that fails leaves the
// target as it was and no temporary file.
const char* ReplacementSuffix();
NativePath ReplacementPath(const NativePath& target);
// The temporary file, empty, opened for binary writing. Null on failure.
FILE* CreateReplacement(const NativePath& target);
// 1 when a replacement could be made at target: its directory is there and
// nothing but a file or a link stands at it (errno says why not).
int CanReplaceFile(const NativePath& target);
// The same for a caller that has just read what stands at the target.
FILE* CreateReplacement(const NativePath& target, EntryKind standing);
// Checks that every write reached the stream, syncs and closes it, renames it
// over the target and syncs the directory. 1 / 0; on 0 the temporary is gone.
int CommitReplacement(FILE* file, const NativePath& target);
// Closes and removes the temporary.
void DiscardReplacement(FILE* file, const NativePath& target);
// A file that grows while the program runs (a log): made as a replacement is,
// then put in place at once, empty, so that what was written before a run is
// cut off is there under its name. Each flush is the file's.
FILE* CreateGrowingFile(const NativePath& target);
// Checks every write, syncs and closes it. 1 / 0.
int CloseGrowingFile(FILE* file);
// The bytes as the whole new content of target, through the steps above. 1 / 0.
int ReplaceFileWith(const NativePath& target, const std::string& bytes);

}  // namespace plat
