/*
 * Frees the loaded spells and the one kept script, and answers listings and look-ups over a
 * character's known spells. Listings and look-ups go through WalkSpells, which numbers the
 * castable spells from 1, so a number printed by ListSpells picks the same spell in GetNthSpell as
 * long as the known list and the SP limit are unchanged. The look-ups get back an index or -1 and
 * fetch the spell from the list, which goes on owning it.
 */
#include "gamedata/tables/complex_spells.h"

#include <cstdlib>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/scripts/script_file.h"

CGCSpell::~CGCSpell() { free(name); }

CGCSpellList::~CGCSpellList() {
  // Positions are spell IDs and start at 1; an ID without a spell gives null, which delete
  // ignores.
  for (int position = 1; position <= spells.GetSize(); ++position) delete Get(position);
  FreeScript(cachedScript);
}

CGCSpell* CGCSpellList::Get(int id) const { return static_cast<CGCSpell*>(spells.GetAt(id - 1)); }

CVPIList* CGCSpellList::GetCachedScript(uint16_t refID) const {
  // The pointer is tested first because the ID rests at 0 while nothing is kept, and a REFID of 0
  // would match it.
  return cachedScript && refID == cachedScriptID ? cachedScript : nullptr;
}

void CGCSpellList::CacheScript(uint16_t refID, CVPIList* script) {
  // Handing in the script already kept must not free it, as it stays in use. A null script empties
  // the cache.
  if (script != cachedScript) FreeScript(cachedScript);
  cachedScript = script;
  cachedScriptID = script ? refID : 0;
}

namespace {

// The spell of a known ID when it exists and the limit allows it.
CGCSpell* Castable(const CGCSpellList* spells, uint16_t id, int spLimit) {
  CGCSpell* spell = spells->Get(id);
  // A cost equal to the limit passes: with a limit of 5, a spell of 5 SP is castable and one of 6
  // is not.
  return spell && spell->spCost <= spLimit ? spell : nullptr;
}

// Walks the castable known spells in order; visit(spell, index, number)
// returns 1 to stop there. The index stopped at, or -1.
template <class Visit>
int WalkSpells(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit, Visit visit) {
  if (!spells || !known) return -1;
  int number = 0;
  for (int index = 0; index < count; ++index) {
    CGCSpell* spell = Castable(spells, known[index], spLimit);
    // The number grows only for castable spells, the index for every known ID. With known IDs 4,
    // 9, 2 and 9 too dear, ID 2 has index 2 but number 2, not 3.
    if (spell && visit(spell, index, ++number)) return index;
  }
  return -1;
}

int MatchesName(const CGCSpell* spell, const char* text, size_t length, int whole) {
  if (!spell->name) return 0;
  // Comparing lengths first keeps "Fire." from matching "Fireball", whose first four letters
  // agree.
  if (whole && strlen(spell->name) != length) return 0;
  // Length 0 comes only from a lone ".", and the length test above has then let through just an
  // empty name.
  return length == 0 || StrEqualNoCase(spell->name, text, static_cast<int>(length));
}

}  // namespace

int ListSpells(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit) {
  return ListSpellsEx(spells, known, count, spLimit, 0);
}

int ListSpellsEx(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit, int byID) {
  int listed = 0;
  WalkSpells(spells, known, count, spLimit, [&](CGCSpell* spell, int index, int number) {
    // byID changes only the number shown; GetNthSpell still counts by place in the listing.
    TDPrintLine("%d: %s (%d SP)", byID ? known[index] : number, spell->name ? spell->name : "", spell->spCost);
    listed = number;
    return 0;
  });
  return listed;
}

int GetNthSpellIndex(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit, int n) {
  if (n <= 0) return -1;
  return WalkSpells(spells, known, count, spLimit, [n](CGCSpell*, int, int number) { return number == n; });
}

CGCSpell* GetNthSpell(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit, int n) {
  int index = GetNthSpellIndex(spells, known, count, spLimit, n);
  return index < 0 ? nullptr : spells->Get(known[index]);
}

CGCSpell* FindSpellByName(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit,
                          const char* text) {
  if (!text || !text[0]) return nullptr;
  size_t length = strlen(text);
  // The empty text was turned away above, so there is a last character to look at. "Fire." gives
  // whole = 1 and length 4.
  int whole = text[length - 1] == '.';
  if (whole) --length;
  int index = WalkSpells(spells, known, count, spLimit,
                         [&](CGCSpell* spell, int, int) { return MatchesName(spell, text, length, whole); });
  return index < 0 ? nullptr : spells->Get(known[index]);
}

CGCSpell* FindKnownSpell(const CGCSpellList* spells, const uint16_t* known, int count, int spLimit,
                         uint16_t spellID) {
  if (spellID == 0) return nullptr;
  // Walking the known list, not asking Get at once, is what turns away IDs the character lacks or
  // cannot afford.
  int index = WalkSpells(spells, known, count, spLimit,
                         [&](CGCSpell*, int i, int) { return known[i] == spellID; });
  return index < 0 ? nullptr : spells->Get(spellID);
}
