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
// The same for the save area, which another game directory may reach as
// well (its "save" a link to this one's, or a bind mount of it): held from
// when it exists until UnlockGameDirectory, which lets both go.
int LockSaveDirectory(const NativePath& directory);
int HoldsSaveDirectory();
void UnlockGameDirectory();

}  // namespace plat
