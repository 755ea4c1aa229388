// Classes, races and genders (classes.dat): a character's values are the
// sums of its class, race and gender entries and its own rolls. The file's
// first "LIST:" section holds the classes; the sections after a line "RACES"
// and a line "GENDER" hold the races and the genders.
#pragma once

#include <cstdint>
#include <memory>

class CDataFile;
class CVPIList;
struct CGPC;

// CGClassDef::attributes and CGPC::attributes
inline constexpr int kAttrStrength = 0;
inline constexpr int kAttrAgility = 1;
inline constexpr int kAttrStamina = 2;
inline constexpr int kAttrIntelligence = 3;
inline constexpr int kAttrWisdom = 4;
inline constexpr int kAttrCharisma = 5;

// The six combat values of BCSTATS: and LCSTATS:.
struct CGClassCombat {
  uint16_t hp = 0;
  int16_t ac = 0;
  int16_t attackBonus = 0;
  uint16_t damageCount = 0;
  uint16_t damageSides = 0;
  int16_t damageBonus = 0;
};

struct CGClassDef {
  CGClassDef() = default;
  ~CGClassDef();
  CGClassDef(const CGClassDef&) = delete;
  CGClassDef& operator=(const CGClassDef&) = delete;

  // True without an item-type list, else when the list holds the type.
  int AllowsItemType(uint16_t itemType) const;
  // True when the spell list holds the spell; false without a list.
  int HasSpell(uint16_t spellID) const;
  // Raises the character at most one level once its experience reaches the
  // next threshold, adding the level gains to it and its body, and prints the
  // news ("%s has reached level %d!" with named, else "You have reached level
  // %d!" and a key wait). 0 without an experience base, else 1.
  int CheckLevelUp(CGPC* pc, int named) const;
  // The percent (0 = 100) of the character's INT or WIS, as SPATTRIB names
  // it; 0 for a class without spell points.
  int SpellAttributeShare(const CGPC* pc, uint8_t percent) const;

  char* name = nullptr;  // malloc'd, one word
  uint16_t baseTile = 0;
  uint8_t levelType = 0;       // 1: quadratic thresholds, else linear
  int32_t experienceBase = 0;  // 0: no levels
  uint16_t attributes[6] = {};
  CGClassCombat baseCombat;
  CGClassCombat levelCombat;  // gained per level
  uint8_t acStep = 0;  // AC, attack bonus and damage bonus gains come on
  uint8_t abStep = 0;  // levels divisible by their step (0: every level)
  uint8_t dbStep = 0;
  uint16_t baseSaves[3] = {};   // REF, FORT, WILL
  uint16_t levelSaves[3] = {};  // gained per level
  uint8_t saveSteps[3] = {};
  std::unique_ptr<uint8_t[]> itemTypes;  // none: every type
  uint16_t itemTypeCount = 0;
  uint8_t spellAttribute = 0;  // 0 no spell points, 1 intelligence, 2 wisdom
  uint8_t spellPercent[2] = {};  // of the attribute at creation and per level (0 = 100)
  std::unique_ptr<uint16_t[]> spells;
  uint16_t spellCount = 0;
  std::unique_ptr<uint16_t[]> startSpells;
  uint16_t startSpellCount = 0;
  uint8_t casterType = 0;  // 1: a new character gets a known-spell list
  uint8_t casterSaveMod = 0;
  uint8_t casterDurationMod[2] = {};  // amount per level, divisor
  int16_t moraleMax[2] = {};          // base, amount per level
  std::unique_ptr<uint8_t[]> skills;  // per skill: skill ID, value, level divisor
  uint16_t skillBytes = 0;            // three per skill
  // TRAPS: the class's rating factor; a character's rating (GetPMRating) is
  // it times the level plus INT / 10 and AGI / 5. 0: the class cannot find traps.
  uint8_t traps = 0;
  uint16_t attackEffect = 0;
};

// LoadCreateClassList of "DATA<dataSet>\classes.dat"; section null for the
// classes, "RACES" or "GENDER".
CVPIList* LoadClassesFile(int dataSet, const char* section);
// The entries of one section under their IDs, or null (missing file,
// section or count; a faulty line, with its message for a faulty list).
CVPIList* LoadCreateClassList(const char* path, const char* section);
// The same from an open reader (a file, or bytes in memory), read from where it stands.
CVPIList* LoadCreateClassList(CDataFile& file, const char* section);
// Deletes every entry, then the list (null: nothing).
void FreeClassList(CVPIList* list);
// "None" without a list or an entry of the ID.
const char* GetClassDefName(CVPIList* list, uint16_t id);
// The ID of the first entry in list order whose name begins with the first
// n characters of the text; 0 when none.
uint16_t FindClassByName(const CVPIList* list, const char* text, int n);
