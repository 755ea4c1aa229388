// The effects table of a data set (effects.dat): numbered effects that
// terrain, creatures, items and scripts name by ID. A POWER effect owns the
// power it applies, a MULTI effect the IDs of the effects it groups.
#pragma once

#include <cstdint>

class CDataFile;
class CVPList;
class CWORDList;
struct CGCreaturePower;

// CGEffect::type (the words of ParseEffectType).
inline constexpr uint16_t kEffectPower = 1;
inline constexpr uint16_t kEffectCounter = 2;
inline constexpr uint16_t kEffectLockedDoor = 3;
inline constexpr uint16_t kEffectBoard = 4;
inline constexpr uint16_t kEffectGet = 5;
inline constexpr uint16_t kEffectUpDown = 6;
inline constexpr uint16_t kEffectUse = 7;
inline constexpr uint16_t kEffectHidden = 8;
inline constexpr uint16_t kEffectMulti = 9;

// CGEffect::flags
inline constexpr uint8_t kEffectTrapMulti = 1;

struct CGEffect {
  CGEffect() = default;
  // Deletes the reference as the type says it is (the power of a POWER
  // effect, the list of a MULTI effect); a reference under any other type is
  // reported and left alone. Then the message.
  ~CGEffect();
  CGEffect(const CGEffect&) = delete;
  CGEffect& operator=(const CGEffect&) = delete;

  // The reference as what the type says it is; null under another type.
  CGCreaturePower* GetPower() const;
  CWORDList* GetMembers() const;

  uint16_t type = 0;
  char* message = nullptr;  // malloc'd
  uint8_t flags = 0;
  uint8_t hasScript = 0;  // 1: refID is a script ID ("SCRIPT:")
  uint16_t refID = 0;
  void* reference = nullptr;  // owned: CGCreaturePower (POWER) or CWORDList (MULTI)
};

// LoadEffectTable of "DATA<dataSet>\effects.dat". 1 when the table was loaded.
int LoadEffectsFile(CVPList** table, int dataSet);
// 1 with the table in *table (null when the file holds no "LIST:"), or 0 and
// no table. The data set is where "PSCRIPT:" finds its scripts.
int LoadEffectTable(CVPList** table, const char* path, int dataSet);
// The same from an open reader (a file, or bytes in memory).
int LoadEffectTable(CVPList** table, CDataFile& file, int dataSet);
// Deletes every effect of positions 1 to the size, then the list.
void FreeEffectTable(CVPList* table);
