/*
 * Checks three text lookups with tables: command keywords to IDs, state names or numbers to a
 * byte, and an input word against a keyword that may end in a star.
 */
#include "gamedata/scripts/script_keywords.h"

#include <gtest/gtest.h>

namespace {

// Several spellings can share an ID, such as M and Message with 6, so an ID does not lead back to
// one keyword. Unknown, empty and null texts give 0.
TEST(ScriptKeywordTest, KeywordsGiveTheirCommandIDs) {
  struct Case {
    const char* keyword;
    int id;
  } cases[] = {
      {"NOOP", 1},        {"GOTO", 3},           {"M", 6},          {"Message", 6},
      {"Def", 20},        {"PING", 22},          {"CM", 23},        {"CMessage", 23},
      {"ScriptVal", 98},  {"StartCircleIterator", 100},              {"CheckPCTerrainCollision", 41},
      {"RunTemplateCommands", 181},              {"PartyIterator", 184},
      {"Party", 185},     {"Test", 186},
      // Exact and case-sensitive; nothing gives 99.
      {"message", 0},     {"Mesage", 0},         {"GOTO ", 0},      {"", 0},
      {"99", 0},          {nullptr, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetScriptCommandID(c.keyword), c.id) << (c.keyword ? c.keyword : "null");
}

// Names are case-sensitive, and unknown text gives 0, the same as NORM. Numbers keep their low
// byte: 300 - 256 = 44, -1 gives 255, and 4294967297, which is 2^32 + 1, gives 1.
TEST(ScriptKeywordTest, StateNamesAndNumbers) {
  struct Case {
    const char* text;
    int state;
  } cases[] = {
      {"NORM", 0}, {"ERROR", 1}, {"ABORT", 2}, {"INC", 3},   {"TRM", 4},   {"RESTART", 5}, {"END", 6},
      {"norm", 0}, {"7", 7},     {"abc", 0},   {"300", 44},  {"-1", 255},  {nullptr, 0},
      // The low byte of the number read whole, however long.
      {"255", 255}, {"256", 0}, {"-2147483648", 0}, {"4294967297", 1}, {"99999999999999999999", 255},
  };
  for (const auto& c : cases) EXPECT_EQ(GetScriptStateID(c.text), c.state) << (c.text ? c.text : "null");
}

// The star also matches nothing, so Hel fits HEL*. A question mark is an ordinary character, bytes
// outside ASCII do not fold, and null fails even against a lone star.
TEST(MatchKeyWordTest, LettersFoldAndAStarTakesTheRest) {
  struct Case {
    const char* input;
    const char* keyword;
    int match;
  } cases[] = {
      {"hello", "HEL*", 1}, {"Hel", "HEL*", 1},  {"HELP", "HEL*", 1}, {"he", "HEL*", 0},
      {"", "*", 1},         {"anything", "*", 1}, {"name", "NAME", 1},  {"names", "NAME", 0},
      {"nam", "NAME", 0},   {"", "", 1},          {"a", "", 0},         {"job?", "JOB?", 1},
      {"job!", "JOB?", 0},  {"x1", "X*", 1},      {"\xe9t\xe9", "\xc9T\xc9", 0},
      {nullptr, "*", 0},    {"a", nullptr, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchKeyWord(c.input, c.keyword), c.match)
        << (c.input ? c.input : "null") << " / " << (c.keyword ? c.keyword : "null");
}

}  // namespace
