// Terrain.dat of a data set: the terrain groups that movement classes of
// 1000 and more name. A line "TG: <group> <terrain> <terrain> ..." lists the
// terrains a mover of that group may enter.
#pragma once

class CDataFile;
class CVPIList;

// The groups of the file: a list of the "LIST:" count, each group a
// CCountedArray of its non-zero 16-bit terrain values under the group number
// (more groups than the count start again at the first slot, replacing what
// stood there). Null for a missing file or count, a "TG:" line without a
// group number or without a non-zero value, or no memory. Free the list with
// FreeCountedArrayIList.
CVPIList* LoadTerrainDefs(const char* path);
// The same from an open reader (a file, or bytes in memory).
CVPIList* LoadTerrainDefs(CDataFile& file);
// LoadTerrainDefs of "DATA<dataSet>\Terrain.dat".
CVPIList* LoadScenarioTerrainDefs(int dataSet);
