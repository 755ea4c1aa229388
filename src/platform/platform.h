// What the engine expects of the operating system: one message queue, windows,
// timers, a retained framebuffer with text drawing, a caret, the clipboard,
// wave output, dynamic libraries and file names. Two backends stand behind it
// (a real SDL2 window, and a headless one with a key script and a virtual
// clock); nothing outside src/platform sees which one runs.
//
// Message numbers, virtual-key codes and colour values are the Windows ones,
// because data files and key maps store them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/bitmap_reader.h"
#include "platform/clipboard.h"
#include "platform/colours.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/framebuffer.h"
#include "platform/key_codes.h"
#include "platform/libraries.h"
#include "platform/message_box.h"
#include "platform/startup.h"
#include "platform/timers.h"
#include "platform/transcript.h"
#include "platform/window_events.h"

namespace plat {

// ---- Replacing a file whole: the one way every file the program makes is written.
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
// ---- One copy of the program on a game directory.
// An advisory lock on the directory (flock), held until UnlockGameDirectory
// or the end of the process, so that a second copy started on the same
// directory can refuse to run before it touches the save area. 1 held (also
// when this process holds it already); 0 when another holds it (LastError()
// EWOULDBLOCK) or it cannot be taken.
int LockGameDirectory(const NativePath& directory);
void UnlockGameDirectory();
// The last system error of a file or library call, and its text. A file
// refused for its kind is kErrorNotRegularFile.
inline constexpr int kErrorNotRegularFile = -2;
int LastError();
// A failure of the program's own file steps kept as the last error, for the
// message of the caller that reports it.
void NoteLastError(int code);
std::string ErrorText(int code);

}  // namespace plat
