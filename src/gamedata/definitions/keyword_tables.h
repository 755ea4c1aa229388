// The words of the scenario files for codes ("HOSTILE", "WEAPON", "LGREY")
// and back. Every parse function compares its words exactly and
// case-sensitively; a text that is none of them is read as a decimal number
// (atoi), so any code may be written as its number and a word that is no
// number gives 0. The caller narrows the result to its field.
#pragma once

#include <cstddef>

struct KeywordCode {
  const char* word;
  int code;
};

// The code of the first entry whose word equals the text, else the text as a
// number (0 for a null text).
int LookupKeyword(const char* text, const KeywordCode* table, size_t count);
template <size_t N>
int LookupKeyword(const char* text, const KeywordCode (&table)[N]) {
  return LookupKeyword(text, table, N);
}
// The word of the first entry with the code, or null.
const char* LookupKeywordName(int code, const KeywordCode* table, size_t count);

int ParseObjectType(const char* text);
int ParseAIMode(const char* text);
int ParseItemType(const char* text);
int ParseItemRefType(const char* text);
int ParseActivation(const char* text);
int ParseLocationKind(const char* text);
int ParsePositionType(const char* text);
int ParsePowerKind(const char* text);
int ParseEffectType(const char* text);
int ParseModifierTarget(const char* text);
int ParseResistSource(const char* text);
int ParseSpellType(const char* text);
int ParseSaveType(const char* text);
int ParseOfferType(const char* text);
int ParseAIAttackType(const char* text);
int ParseSidebarField(const char* text);
int ParseSecurity(const char* text);
int ParseColor(const char* text);
int ParseSplitMode(const char* text);
// A tile's block state: UNBLOCKED 1, BLOCKED 2, CLEAR 3.
int ParseBlockState(const char* text);
// A terrain or movement class: BLOCKED 1, UNBLOCKED 2 (the other way round).
int ParseTerrainType(const char* text);

// Code to word for what the game writes and prints; only the low byte of the
// code counts. Null for a code without a word.
const char* AIModeName(int code);  // knows TEST (13), which ParseAIMode does not
const char* ItemRefTypeName(int code);
const char* ActivationName(int code);
const char* ModifierTargetName(int code);
const char* ResistSourceName(int code);
