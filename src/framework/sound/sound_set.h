// Sound sets: the wave sounds of a data set under 16-bit sound IDs, loaded
// from its "SSET.dat", played by ID and play mode (see PlaySoundMode).
#pragma once

#include <cstdint>

#include "framework/containers/vpi_list.h"
#include "framework/sound/wave_sound.h"

// "%s\%s" of directory and file; null when the file cannot be opened, has no
// "SS:" line, or any of its statements fails.
CVPIList* LoadCreateSoundSet(const char* directory, const char* fileName);
CVPIList* LoadScenarioSoundSet(int dataSet);  // "DATA%d\SSET.dat"
// "%s\%d.wav" loaded, its device opened, added at the set's next slot. 1 / 0.
int LoadSetSound(CVPIList* set, uint16_t id, const char* directory);
// Every slot holds its sound (framework/sound/wave_sound.h: CWaveSound::Hold),
// an alias's slot too; a sound is freed when its last holder lets go, so a
// revert entry that keeps a sound keeps it alive whatever the set does.
// Every slot lets go of its sound, then the set is deleted.
void DeleteSoundSet(CVPIList* set);
// Empties the slot of the ID and every other slot that held its sound. 1 / 0.
int DeleteSetSound(CVPIList* set, uint16_t id);
// Empties every slot of the set that holds the sound (its aliases), then
// lets go of the caller's own hold. A null set only lets go of that.
void FreeSetSoundObject(CVPIList* set, CWaveSound* sound);
CWaveSound* GetSetSound(CVPIList* set, uint16_t id);  // null for ID 0 or no set
// ID 0: nothing, 1; no set or no sound under the ID: 0; else PlaySoundMode.
int PlaySetSound(CVPIList* set, uint16_t id, int mode);
