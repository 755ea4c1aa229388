// What the run's own outputs (the transcript, screenshots, the stats, what a
// tool writes) may not replace: the files the run reads as its inputs, the
// save area, and anything that is not a plain file. Each is known by its
// device and inode, so no link, bind mount, relative path or letter case
// reaches it under another name.
#pragma once

#include <string>

namespace plat {

// Plain system calls only, on native paths: the launcher checks its options
// with these before the engine is loaded.
//
// A file the run reads (its key script, its configuration); nothing when it
// is not there.
void GuardInput(const char* path, const char* what);
// A directory no output may lie in (the saves root), wherever it is reached
// from; nothing when it is not there.
void GuardArea(const char* directory, const char* what);
// A directory every file of which is an input of the run (a data set, its
// plug-ins among them): no output replaces a file that stands in it, however
// it is reached; a new file may be made there. Nothing when it is not there.
void GuardInputTree(const char* directory, const char* what);
// Every data set of the game directory (each entry DATA<n>, any letter case)
// guarded as an input tree: any of them may be read in the run.
void GuardDataSets(const char* gameDirectory);
// Forgets every guard (the end of a run).
void ClearOutputGuards();
// Why an output may not be written at path, or empty when it may: what
// stands there, directly or through links, is a device, a pipe, a socket or
// a directory, or a guarded input, or the place lies in a guarded area.
std::string OutputRefusal(const std::string& path);
// Why what stands at path (through links) may not be replaced because it is
// a guarded input or a file of a guarded input tree, or empty: for what the
// program makes for the player (a character file, the help file, a tool's
// file or directory), whose place in the save area the save area's own
// check judges.
std::string InputRefusal(const std::string& path);

}  // namespace plat
