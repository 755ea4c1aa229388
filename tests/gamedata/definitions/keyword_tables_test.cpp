/*
 * Checks the functions that turn the words of the definition files into numeric codes, and those
 * that turn codes back into words. A table pairs each parser with its words, and a parameterized
 * suite runs the same two tests over every row, so a new keyword or parser is covered by adding it
 * to that table. Separate tests pin down tables that are easily confused, the codes without a
 * word, and the round trip from code to word and back.
 */
#include "gamedata/definitions/keyword_tables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using ParseFunction = int (*)(const char*);

struct ParseTable {
  // Also becomes the end of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  ParseFunction parse;
  std::vector<KeywordCode> words;  // every keyword of the table with its code
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseTable. Without it a row would be printed as raw bytes.
void PrintTo(const ParseTable& table, std::ostream* out) { *out << table.name; }

// The codes are not always consecutive: AIMode jumps from 8 to 11 and LocationKind from 3 to 5.
// NONE has the code 0, which an unknown word gives as well, so a caller cannot tell the two apart
// by the result.
const ParseTable kTables[] = {
    {"ObjectType",
     ParseObjectType,
     {{"CREATURE", 1}, {"VEHICLE", 2}, {"LOCATION", 3}, {"ITEM", 4}, {"TRIGGER", 5}, {"SCRIPT", 6}}},
    {"AIMode",
     ParseAIMode,
     {{"INACTIVE", 1},
      {"STATIC", 2},
      {"HOSTILE", 3},
      {"FOLLOW", 4},
      {"WANDER", 5},
      {"RETREAT", 6},
      {"ENRAGED", 7},
      {"ATTACK", 8},
      {"CORNERED", 11},
      {"MERCHANT", 12},
      {"NONE", 0}}},
    {"ItemType",
     ParseItemType,
     {{"CURRENCY", 1}, {"FOOD", 2},       {"DOOR", 3},     {"KEY", 4},         {"TOOL", 5},  {"WEAPON", 6},
      {"ARMOR", 7},    {"SHIELD", 8},     {"AMMO", 9},     {"SPELL", 10},      {"LIGHT", 11}, {"CONTAINER", 12},
      {"NEGATE", 13},  {"VIEW", 14},      {"VEHICLE", 15}, {"ICONTAINER", 16}, {"SCRIPT", 17}}},
    {"ItemRefType", ParseItemRefType, {{"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}, {"NONE", 0}}},
    {"Activation",
     ParseActivation,
     {{"NORMAL", 1}, {"ENTER", 2}, {"EXIT", 3}, {"BORDER", 4}, {"ENTERBORDER", 5}}},
    {"LocationKind",
     ParseLocationKind,
     {{"NORMAL", 1}, {"UP", 2}, {"DOWN", 3}, {"UPDOWN", 5}, {"SIGN", 6}}},
    {"PositionType",
     ParsePositionType,
     {{"GIVEN", 1}, {"OFFSET", 2}, {"CURRENT", 3}, {"MAP", 4}, {"NONE", 0}}},
    {"PowerKind",
     ParsePowerKind,
     {{"LPARALYZE", 1},
      {"APARALYZE", 2},
      {"THEFT", 3},
      {"DARKNESS", 4},
      {"DAMAGE", 5},
      {"POISON", 6},
      {"SLEEP", 7},
      {"STUN", 8},
      {"HEALSELF", 9},
      {"TRANSFERHP", 10},
      {"SLEEPEX", 11},
      {"PENALTY", 12},
      {"SCRIPT", 13},
      {"CIRCLE", 14},
      {"DAMAGEPC", 15},
      {"TEST", 16}}},
    {"EffectType",
     ParseEffectType,
     {{"POWER", 1},
      {"COUNTER", 2},
      {"LDOOR", 3},
      {"BOARD", 4},
      {"GET", 5},
      {"UD", 6},
      {"USE", 7},
      {"HIDDEN", 8},
      {"MULTI", 9}}},
    {"ModifierTarget",
     ParseModifierTarget,
     {{"ALL", 1}, {"AC", 2}, {"AB", 3}, {"FORT", 4}, {"REF", 5}, {"WILL", 6}, {"NONE", 0}}},
    {"ResistSource", ParseResistSource, {{"ITEM", 1}, {"PDEF", 2}, {"PPOOL", 3}, {"NONE", 0}}},
    {"SpellType",
     ParseSpellType,
     {{"LIGHT", 1},
      {"TELEPORT_UP", 2},
      {"TELEPORT_DOWN", 3},
      {"TELEPORT_RANDOM", 4},
      {"EXIT", 5},
      {"REMOVE_MAPOBJ", 6},
      {"DAMAGE", 7},
      {"KILL", 8},
      {"SCRIPT", 9}}},
    {"SaveType", ParseSaveType, {{"FORT", 1}, {"REF", 2}, {"WILL", 3}, {"NONE", 0}}},
    {"OfferType", ParseOfferType, {{"ITEM", 1}, {"XHP", 2}, {"VEHICLE", 3}, {"FLAG", 4}, {"ATTRIB", 5}}},
    {"AIAttackType", ParseAIAttackType, {{"NORMAL", 1}, {"CLOSEST", 2}, {"ZOOM", 3}}},
    {"SidebarField",
     ParseSidebarField,
     {{"HP", 1}, {"FOOD", 2}, {"XP", 3}, {"GOLD", 4}, {"VHP", 5}, {"SP", 8}, {"WIND", 7}, {"TORCHES", 6}}},
    {"Security", ParseSecurity, {{"SAFE", 101}, {"UNSAFE", 102}}},
    {"Color",
     ParseColor,
     {{"WHITE", 3},      {"RED", 4},       {"GREEN", 5},     {"BLUE", 6},       {"GREY", 8},
      {"LGREY", 9},      {"DGREY", 10},    {"BLACK", 15},    {"LINEBROWN", 16}, {"LINERED", 17},
      {"LINEGREEN", 18}, {"LINEBLUE", 19}, {"LINEGREY", 20}, {"LINELGREY", 21}, {"LINEDGREY", 22},
      {"LINEWHITE", 23}, {"PURPLE", 11},   {"YELLOW", 12},   {"BROWN", 13},     {"ORANGE", 14},
      {"TEST", 25},      {"NONE", 0}}},
    {"SplitMode",
     ParseSplitMode,
     {{"NEVER", 1}, {"ALLOWED", 2}, {"ALWAYS", 3}, {"ECHECK", 4}, {"HOSTILE", 5}}},
    {"BlockState", ParseBlockState, {{"UNBLOCKED", 1}, {"BLOCKED", 2}, {"CLEAR", 3}}},
    {"TerrainType",
     ParseTerrainType,
     {{"BLOCKED", 1}, {"UNBLOCKED", 2}, {"ALL", 3}, {"LAND", 5}, {"WATER", 6}, {"EMPTY", 4}}},
};

class ParseKeywordTest : public ::testing::TestWithParam<ParseTable> {};

TEST_P(ParseKeywordTest, EveryWordGivesItsCode) {
  for (const KeywordCode& entry : GetParam().words) EXPECT_EQ(GetParam().parse(entry.word), entry.code) << entry.word;
}

// Text that is no keyword falls through to a number reading that stops at the first character that
// does not fit: "7abc" gives 7, and "UNKNOWN", with no digit at all, gives 0.
TEST_P(ParseKeywordTest, OtherTextIsReadAsANumber) {
  const ParseFunction parse = GetParam().parse;
  EXPECT_EQ(parse("12"), 12);
  EXPECT_EQ(parse("-3"), -3);
  EXPECT_EQ(parse("7abc"), 7);
  // A code is one of a 16-bit field at most: past it a number is no code,
  // as an unknown word (2^16 + 1 is not code 1, nor 65535).
  EXPECT_EQ(parse("65535"), 65535);
  // The lower edge is that of a signed 16-bit field and the upper one that of an unsigned field,
  // so both -32768 and 65535 get through.
  EXPECT_EQ(parse("-32768"), -32768);
  EXPECT_EQ(parse("65537"), 0);
  // The range check has to see the whole number. Cut to 16 bits first, 2147483647 would pass as
  // 65535 and 4294967297 as 1; cut to 32 bits, -2147483649 would wrap round to 2147483647.
  EXPECT_EQ(parse("2147483647"), 0);
  EXPECT_EQ(parse("4294967297"), 0);
  EXPECT_EQ(parse("-2147483649"), 0);
  EXPECT_EQ(parse("UNKNOWN"), 0);
  EXPECT_EQ(parse(""), 0);
  EXPECT_EQ(parse(nullptr), 0);
  // Words compare exactly: lower case, a trailing blank or a prefix is no keyword.
  for (const KeywordCode& entry : GetParam().words) {
    std::string word = entry.word;
    std::string lower;
    for (char c : word) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    EXPECT_EQ(parse(lower.c_str()), 0) << lower;
    EXPECT_EQ(parse((word + " ").c_str()), 0) << word;
    // This holds as long as no table has a word that is another of its words plus one letter: with
    // "KEYS" beside "KEY", the shortened word would be a keyword and give its code.
    EXPECT_EQ(parse(word.substr(0, word.size() - 1).c_str()), 0) << word;
  }
}

// The lambda replaces the default numbering, so a failure reads
// AllTables/ParseKeywordTest.EveryWordGivesItsCode/AIMode instead of ending in an index.
INSTANTIATE_TEST_SUITE_P(AllTables, ParseKeywordTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<ParseTable>& info) { return info.param.name; });

// A code from one of these tables must not be compared with the other's. The plain tests here can
// share the name of the parameterized suite, because its instantiated tests carry the AllTables
// prefix.
TEST(ParseKeywordTest, TheTwoBlockTablesRunOppositeWays) {
  EXPECT_EQ(ParseBlockState("BLOCKED"), 2);
  EXPECT_EQ(ParseTerrainType("BLOCKED"), 1);
  EXPECT_EQ(ParseBlockState("UNBLOCKED"), 1);
  EXPECT_EQ(ParseTerrainType("UNBLOCKED"), 2);
}

// No word has the code 4, which lies between DOWN with 3 and UPDOWN with 5; it can be reached only
// through the number reading.
TEST(ParseKeywordTest, LocationKindFourIsOnlyANumber) {
  EXPECT_EQ(ParseLocationKind("UPDOWN"), 5);
  EXPECT_EQ(ParseLocationKind("4"), 4);
}

struct NameCase {
  const char* (*name)(int);
  int code;
  const char* word;  // null: no word
};

TEST(KeywordNameTest, CodesGiveTheirWordsOrNull) {
  // Codes 9 and 10 fall into the gap before CORNERED and have no word. Zero differs by table: null
  // for AIModeName, "NONE" for ModifierTargetName. A negative code is cut to its low byte too:
  // -256 + 4 is -252, whose low byte is 4, hence "FORT".
  const NameCase cases[] = {
      {AIModeName, 1, "INACTIVE"},        {AIModeName, 8, "ATTACK"},
      {AIModeName, 11, "CORNERED"},       {AIModeName, 12, "MERCHANT"},
      {AIModeName, 13, "TEST"},           {AIModeName, 0, nullptr},
      {AIModeName, 9, nullptr},           {AIModeName, 10, nullptr},
      {AIModeName, 256 + 3, "HOSTILE"},  // only the low byte counts
      {ItemRefTypeName, 1, "TRAP"},       {ItemRefTypeName, 2, "KEY"},
      {ItemRefTypeName, 3, "SCRIPT"},     {ItemRefTypeName, 0, nullptr},
      {ActivationName, 1, "NORMAL"},      {ActivationName, 5, "ENTERBORDER"},
      {ActivationName, 0, nullptr},       {ActivationName, 6, nullptr},
      {ModifierTargetName, 0, "NONE"},    {ModifierTargetName, 1, "ALL"},
      {ModifierTargetName, 3, "AB"},      {ModifierTargetName, 6, "WILL"},
      {ModifierTargetName, 7, nullptr},   {ModifierTargetName, -256 + 4, "FORT"},
      {ResistSourceName, 0, "NONE"},      {ResistSourceName, 1, "ITEM"},
      {ResistSourceName, 2, "PDEF"},      {ResistSourceName, 3, "PPOOL"},
      {ResistSourceName, 4, nullptr},
  };
  for (const NameCase& c : cases) {
    const char* got = c.name(c.code);
    if (!c.word) {
      EXPECT_EQ(got, nullptr) << c.code;
    } else {
      ASSERT_NE(got, nullptr) << c.word;
      EXPECT_STREQ(got, c.word);
    }
  }
}

// What the writers put down reads back as the same code.
TEST(KeywordNameTest, NamesReadBackThroughTheirParsers) {
  // The name functions look at the low byte only, so 0 to 255 covers all they can tell apart.
  for (int code = 0; code < 256; ++code) {
    struct Pair {
      const char* (*name)(int);
      int (*parse)(const char*);
    } pairs[] = {{ModifierTargetName, ParseModifierTarget},
                 {ResistSourceName, ParseResistSource},
                 {ActivationName, ParseActivation},
                 {ItemRefTypeName, ParseItemRefType}};
    for (const Pair& pair : pairs) {
      const char* word = pair.name(code);
      // A code without a word is passed over: null would parse as 0 and fail for codes above 0.
      if (word) {
        EXPECT_EQ(pair.parse(word), code) << word;
      }
    }
  }
}

}  // namespace
