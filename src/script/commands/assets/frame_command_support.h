// What the frame commands (CreateFrame, EditFrame) share: the overhead frame
// set, frame IDs that may be the word PC, and image-array files of the data
// set read at the set's size.
#pragma once

#include <cstdint>

class CBArray;
class CBArraySet;
class CGame;
class CScriptCall;

// The overhead display's frame set, taken to change it (the display draws
// every cell next time), or null.
CBArraySet* OverheadFrameSet(const CGame* game);
// The argument as a frame ID: the word PC gives the party's tile. 1, or
// for a number past 16 bits "Invalid frame <text>" and the error path.
int FrameIDArg(CScriptCall& call, int index, uint16_t* id);

// The outcome of reading a frame file.
enum class [[nodiscard]] FrameFileResult { kLoaded, kUnreadable, kWrongSize };

// "DATA<n>\<name>" read into *frame, which must hold no cells; only a name
// that stays inside the data set is read. With kWrongSize *size holds the
// file's height, width and bytes per cell and *frame is left empty.
FrameFileResult LoadFrameFile(const CScriptCall& call, const char* name, const CBArraySet& frames, CBArray* frame,
                              int size[3]);
