// party.dat, the party list of a save directory: which slots hold a member
// and which member is active. Every member is kept in its own character file
// (pc.dat for slot 1, pc<slot>.dat for the others).
//
//   KESTRELVAN1987 DATA V1
//   (empty line)
//   LIST: <slots>
//   PC: <slot>          one line per occupied slot, in ascending order
//   ACTIVE              right after the PC: line of the active member
//
// Lines are written with a single line feed. Other lines are ignored on
// reading.
#pragma once

#include <cstdio>
#include <vector>

class CDataFile;

// The slots a party list may have: its slots are counted in bytes.
inline constexpr int kMaxPartySlots = 255;

struct CPartyDat {
  int size = 0;            // slots of the list, not members
  std::vector<int> slots;  // the PC: lines in file order
  int activeIndex = -1;    // into slots; -1: no ACTIVE line followed a PC: line
};

// The lines of the list. 1 / 0 (a failed write).
int WritePartyDat(FILE* file, const CPartyDat& dat);
// Reads the list from an open reader, reporting what it refuses: no LIST:
// line or a count above kMaxPartySlots ("ERROR (LoadParty): Failed to get
// list"), a PC: line without a rest ("ERROR (LoadParty PC): Could not read
// line") or without a number ("ERROR (LoadParty PC): Argument underrun").
// A PC: number is kept as it stands (clamped to the int range); whether its
// slot exists is the loader's check. 1 / 0.
int ReadPartyDat(CDataFile* reader, CPartyDat* dat);
