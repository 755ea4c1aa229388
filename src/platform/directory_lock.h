// One copy of the program on a game directory.
#pragma once

#include "platform/files.h"

namespace plat {

// An advisory lock on the directory (flock), held until UnlockGameDirectory
// or the end of the process, so that a second copy started on the same
// directory can refuse to run before it touches the save area. 1 held (also
// when this process holds it already); 0 when another holds it (LastError()
// EWOULDBLOCK) or it cannot be taken.
int LockGameDirectory(const NativePath& directory);
void UnlockGameDirectory();

}  // namespace plat
