// objdefs.dat of a data set: the definitions of its creatures (section
// CLIST:, entries "C:"), NPCs (NLIST:, "N:"), locations (LLIST:, "L:"),
// vehicles (VLIST:, "V:") and items (ILIST:, "I:"), each section a count
// line, entry lines with their keyword lines, and "END".
#pragma once

class CVPList;

// Loads the section of one kind, given by its entry letter, from
// "DATA<dataSet>\objdefs.dat" into a new list of the section's count, each
// definition at the position of its ID. 1 with the list in *out (free it
// with the kind's Free*DefList), or 0 and no list.
int LoadCreateDefs(CVPList** out, char kind, int dataSet);
