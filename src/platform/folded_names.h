// The entries of directories already listed for a letter-case match, kept
// while each directory is unchanged.
#pragma once

#include <string>

namespace plat {

// The entry of dir ("" for the working directory) whose name equals name but
// for letter case (the least such name when several do), or "".
std::string FindFolded(const std::string& dir, const std::string& name);
// Called when this program has created, renamed or removed the entry at
// path (and, for a directory removed or renamed, before that too): the
// listings of the directory holding it and of the entry itself are read
// again when next needed.
void ForgetFoldedEntry(const std::string& path);

}  // namespace plat
