/*
 * Turns the words of the scenario files into codes and back, through constant tables that are
 * searched from the front. Each parse function binds one table to LookupKeyword, which tries a
 * text no entry matches as a number. The name functions go through NameOfLowByte, which masks the
 * code before LookupKeywordName searches. No state is kept here between calls, though a text that
 * yields no usable code can be noted for the reader. Codes belong to their table: SCRIPT is 6 as
 * an object type but 17 as an item type.
 */
#include "gamedata/definitions/keyword_tables.h"

#include <cstring>
#include <string>

#include "framework/files/read_notes.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/ai_modes.h"

namespace {

// Each table in comparison order. A reverse function uses its parse table
// where the two hold the same words.
constexpr KeywordCode kObjectTypes[] = {{"CREATURE", 1}, {"VEHICLE", 2}, {"LOCATION", 3},
                                        {"ITEM", 4},     {"TRIGGER", 5}, {"SCRIPT", 6}};
// The AI modes' data words and shown names, from their list; a mode without
// the word holds a null one, which no text matches.
constexpr KeywordCode kAIModes[] = {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour) {dataWord, code},
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE
};
// The same list expanded with another column, so a mode added to it reaches both tables. A shown
// name need not parse back through ParseAIMode, which compares data words.
constexpr KeywordCode kAIModeNames[] = {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour) {shownName, code},
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE
};
constexpr KeywordCode kItemTypes[] = {{"CURRENCY", 1}, {"FOOD", 2},        {"DOOR", 3},     {"KEY", 4},
                                      {"TOOL", 5},     {"WEAPON", 6},      {"ARMOR", 7},    {"SHIELD", 8},
                                      {"AMMO", 9},     {"SPELL", 10},      {"LIGHT", 11},   {"CONTAINER", 12},
                                      {"NEGATE", 13},  {"VIEW", 14},       {"VEHICLE", 15}, {"ICONTAINER", 16},
                                      {"SCRIPT", 17}};
// NONE gives 0, as an unknown word does, but listing it keeps it from being noted as unknown.
constexpr KeywordCode kItemRefTypes[] = {{"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}, {"NONE", 0}};
// Also searched by ActivationName, where the first entry with a code wins: a second word for a
// code must stand after the one to be written.
constexpr KeywordCode kActivations[] = {
    {"NORMAL", 1}, {"ENTER", 2}, {"EXIT", 3}, {"BORDER", 4}, {"ENTERBORDER", 5}};
// Kind 4 has no word.
constexpr KeywordCode kLocationKinds[] = {{"NORMAL", 1}, {"UP", 2}, {"DOWN", 3}, {"UPDOWN", 5}, {"SIGN", 6}};
constexpr KeywordCode kPositionTypes[] = {{"GIVEN", 1}, {"OFFSET", 2}, {"CURRENT", 3}, {"MAP", 4}, {"NONE", 0}};
// ReadIDRanges compares the stored kind with kPowerKindScript, so SCRIPT's code has to agree with
// that constant.
constexpr KeywordCode kPowerKinds[] = {{"LPARALYZE", 1}, {"APARALYZE", 2},   {"THEFT", 3},    {"DARKNESS", 4},
                                       {"DAMAGE", 5},    {"POISON", 6},      {"SLEEP", 7},    {"STUN", 8},
                                       {"HEALSELF", 9},  {"TRANSFERHP", 10}, {"SLEEPEX", 11}, {"PENALTY", 12},
                                       {"SCRIPT", 13},   {"CIRCLE", 14},     {"DAMAGEPC", 15}, {"TEST", 16}};
constexpr KeywordCode kEffectTypes[] = {{"POWER", 1}, {"COUNTER", 2}, {"LDOOR", 3},  {"BOARD", 4}, {"GET", 5},
                                        {"UD", 6},    {"USE", 7},     {"HIDDEN", 8}, {"MULTI", 9}};
// The saves have other codes here than in kSaveTypes: FORT is 4 here and 1 there, so the two codes
// cannot be exchanged.
constexpr KeywordCode kModifierTargets[] = {{"ALL", 1}, {"AC", 2},   {"AB", 3},  {"FORT", 4},
                                            {"REF", 5}, {"WILL", 6}, {"NONE", 0}};
constexpr KeywordCode kResistSources[] = {{"ITEM", 1}, {"PDEF", 2}, {"PPOOL", 3}, {"NONE", 0}};
constexpr KeywordCode kSpellTypes[] = {{"LIGHT", 1},         {"TELEPORT_UP", 2}, {"TELEPORT_DOWN", 3},
                                       {"TELEPORT_RANDOM", 4}, {"EXIT", 5},      {"REMOVE_MAPOBJ", 6},
                                       {"DAMAGE", 7},        {"KILL", 8},        {"SCRIPT", 9}};
constexpr KeywordCode kSaveTypes[] = {{"FORT", 1}, {"REF", 2}, {"WILL", 3}, {"NONE", 0}};
constexpr KeywordCode kOfferTypes[] = {{"ITEM", 1}, {"XHP", 2}, {"VEHICLE", 3}, {"FLAG", 4}, {"ATTRIB", 5}};
constexpr KeywordCode kAIAttackTypes[] = {
    {"NORMAL", ai_attack_type::kNormal}, {"CLOSEST", ai_attack_type::kClosest}, {"ZOOM", ai_attack_type::kZoom}};
// Codes are explicit and do not follow the position: SP is the sixth entry but has code 8.
constexpr KeywordCode kSidebarFields[] = {{"HP", 1},   {"FOOD", 2}, {"XP", 3},   {"GOLD", 4},
                                          {"VHP", 5},  {"SP", 8},   {"WIND", 7}, {"TORCHES", 6}};
constexpr KeywordCode kSecurities[] = {{"SAFE", 101}, {"UNSAFE", 102}};
// Codes 1, 2, 7 and 24 have no word here; written as numbers they still parse.
constexpr KeywordCode kColors[] = {
    {"WHITE", 3},      {"RED", 4},        {"GREEN", 5},      {"BLUE", 6},         {"GREY", 8},
    {"LGREY", 9},      {"DGREY", 10},     {"BLACK", 15},     {"LINEBROWN", 16},   {"LINERED", 17},
    {"LINEGREEN", 18}, {"LINEBLUE", 19},  {"LINEGREY", 20},  {"LINELGREY", 21},   {"LINEDGREY", 22},
    {"LINEWHITE", 23}, {"PURPLE", 11},    {"YELLOW", 12},    {"BROWN", 13},       {"ORANGE", 14},
    {"TEST", 25},      {"NONE", 0}};
constexpr KeywordCode kSplitModes[] = {
    {"NEVER", 1}, {"ALLOWED", 2}, {"ALWAYS", 3}, {"ECHECK", 4}, {"HOSTILE", 5}};
constexpr KeywordCode kBlockStates[] = {{"UNBLOCKED", 1}, {"BLOCKED", 2}, {"CLEAR", 3}};
// BLOCKED is 1 here and 2 in kBlockStates, so the tables cannot be merged, nor one parse function
// used for the other's field.
constexpr KeywordCode kTerrainTypes[] = {{"BLOCKED", 1}, {"UNBLOCKED", 2}, {"ALL", 3},
                                         {"LAND", 5},    {"WATER", 6},     {"EMPTY", 4}};

// Without NONE, so ItemRefTypeName(0) is null, while ModifierTargetName(0) and ResistSourceName(0)
// find "NONE" in their parse tables.
constexpr KeywordCode kItemRefTypeNames[] = {{"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}};

// Masking makes 258 (0x102) look up code 2; a table entry with a code above 255 could never be
// found this way.
template <size_t N>
const char* NameOfLowByte(int code, const KeywordCode (&table)[N]) {
  return LookupKeywordName(code & 0xFF, table, N);
}

}  // namespace

// Words are tried before numbers, so a table word always wins. A result of 0 is ambiguous: a null
// text, an unreadable one, a number out of range, a written "0" or a word such as NONE all give
// it.
int LookupKeyword(const char* text, const KeywordCode* table, size_t count) {
  if (!text) return 0;
  for (size_t i = 0; i < count; ++i)
    if (table[i].word && strcmp(text, table[i].word) == 0) return table[i].code;
  // A code written as a number is one of a 16-bit field at most; past that
  // it is no code, as a word no table knows.
  // Either is named where a reader stands.
  int64_t number = 0;
  if (!ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &number)) {
    // An empty text also gives 0, but leaves no note, as there is no word to name.
    if (text[0]) NoteUnknownWordHere(text, "word of its field");
    return 0;
  }
  // The number is not checked against the table: ParseObjectType("99") returns 99, so callers must
  // cope with codes that have no word.
  if (FitsField<uint16_t>(number)) return static_cast<int>(number);
  // "70000" ends here and gives 0 rather than a cut-off code; it is noted only if a reading place
  // is current.
  const std::string where = CReadingPlace::Current();
  if (!where.empty()) NotePastField(where, number, "a code");
  return 0;
}

const char* LookupKeywordName(int code, const KeywordCode* table, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (table[i].code == code) return table[i].word;
  // Null also comes back for an entry whose own word is null, so callers must test the result
  // before using it as text.
  return nullptr;
}

int ParseObjectType(const char* text) { return LookupKeyword(text, kObjectTypes); }
// The result can be wider than its field: "300" comes back as 300, and the creature reader narrows
// it to the 8-bit aiMode with FitCode.
int ParseAIMode(const char* text) { return LookupKeyword(text, kAIModes); }
int ParseItemType(const char* text) { return LookupKeyword(text, kItemTypes); }
int ParseItemRefType(const char* text) { return LookupKeyword(text, kItemRefTypes); }
int ParseActivation(const char* text) { return LookupKeyword(text, kActivations); }
int ParseLocationKind(const char* text) { return LookupKeyword(text, kLocationKinds); }
int ParsePositionType(const char* text) { return LookupKeyword(text, kPositionTypes); }
int ParsePowerKind(const char* text) { return LookupKeyword(text, kPowerKinds); }
int ParseEffectType(const char* text) { return LookupKeyword(text, kEffectTypes); }
int ParseModifierTarget(const char* text) { return LookupKeyword(text, kModifierTargets); }
int ParseResistSource(const char* text) { return LookupKeyword(text, kResistSources); }
int ParseSpellType(const char* text) { return LookupKeyword(text, kSpellTypes); }
int ParseSaveType(const char* text) { return LookupKeyword(text, kSaveTypes); }
int ParseOfferType(const char* text) { return LookupKeyword(text, kOfferTypes); }
int ParseAIAttackType(const char* text) { return LookupKeyword(text, kAIAttackTypes); }
int ParseSidebarField(const char* text) { return LookupKeyword(text, kSidebarFields); }
int ParseSecurity(const char* text) { return LookupKeyword(text, kSecurities); }
// Handed to ReadCode as a template argument for "RANGEFX:" and "POWER-RANGEFX:", so a changed
// signature must suit that template too.
int ParseColor(const char* text) { return LookupKeyword(text, kColors); }
int ParseSplitMode(const char* text) { return LookupKeyword(text, kSplitModes); }
int ParseBlockState(const char* text) { return LookupKeyword(text, kBlockStates); }
int ParseTerrainType(const char* text) { return LookupKeyword(text, kTerrainTypes); }

const char* AIModeName(int code) { return NameOfLowByte(code, kAIModeNames); }
const char* ItemRefTypeName(int code) { return NameOfLowByte(code, kItemRefTypeNames); }
const char* ActivationName(int code) { return NameOfLowByte(code, kActivations); }
const char* ModifierTargetName(int code) { return NameOfLowByte(code, kModifierTargets); }
const char* ResistSourceName(int code) { return NameOfLowByte(code, kResistSources); }
