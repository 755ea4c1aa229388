// Complex spells (cspells.dat): spells a character casts with spell points,
// each run by the script "script-spell-<REFID>.dat". A character knows spells
// by ID (its known-spell CWList); the listings and look-ups below walk those
// IDs in order and pass over spells that do not exist or cost more than the
// SP limit.
#pragma once

#include <cstdint>

#include "framework/containers/vp_list.h"

class CDataFile;
class CVPIList;

struct CGCSpell {
  CGCSpell() = default;
  ~CGCSpell();
  CGCSpell(const CGCSpell&) = delete;
  CGCSpell& operator=(const CGCSpell&) = delete;

  char* name = nullptr;  // malloc'd; null for "<NULL>"
  uint8_t spCost = 0;
  uint16_t refID = 0;   // the number of its script
  uint8_t bValue = 0;   // handed to the script (the game's script flag)
};

struct CGCSpellList {
  CGCSpellList() = default;
  // Deletes every spell, the cached script and the slots.
  ~CGCSpellList();
  CGCSpellList(const CGCSpellList&) = delete;
  CGCSpellList& operator=(const CGCSpellList&) = delete;

  // The spell of an ID, or null (silently, also outside the slots).
  CGCSpell* Get(int id) const;
  // The script cast last when it is the one of this REFID, else null.
  CVPIList* GetCachedScript(uint16_t refID) const;
  // Keeps a newly loaded script with its REFID; the one kept before is freed.
  void CacheScript(uint16_t refID, CVPIList* script);

  CVPList spells;  // position = spell ID
  uint16_t cachedScriptID = 0;
  CVPIList* cachedScript = nullptr;  // owned
};

// "DATA<dataSet>\cspells.dat"; null when the file cannot be opened or one of
// its lines is faulty (with that line's message).
CGCSpellList* LoadCSpellList(int dataSet);
// The same from an open reader (a file, or bytes in memory).
CGCSpellList* LoadCSpellList(CDataFile& file);

// "%d: %s (%d SP)" for each spell listed, numbered from 1 (with byID, by
// spell ID). The number listed.
int ListSpells(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit);
int ListSpellsEx(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit, int byID);
// The n-th spell ListSpells lists, and the 0-based index of its ID in the
// known list; null / -1 for n <= 0 or past the list.
CGCSpell* GetNthSpell(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit, int n);
int GetNthSpellIndex(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit, int n);
// The first listed spell whose name begins with the text, letters compared
// without case; a final "." asks for the whole name. Null for an empty text.
CGCSpell* FindSpellByName(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit,
                          const char* text);
// The spell of the ID when the ID is known and the spell is listed; null for ID 0.
CGCSpell* FindKnownSpell(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit,
                         uint16_t spellID);
