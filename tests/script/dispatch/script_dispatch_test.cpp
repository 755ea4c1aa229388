// The command table and the dispatch of game statements: every keyword has
// its row, a statement without a handler takes the invalid-command path, a
// handler is reached only with its minimum argument count.
#include "script/dispatch/script_dispatch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "script/script_game_fixture.h"

namespace {

using script_test::ScriptGameTest;
using script_test::StandIn;

TEST(ScriptCommandTable, EveryKeywordHasOneRowAndResolvesBothWays) {
  std::span<const ScriptKeywordInfo> table = GetScriptKeywordTable();
  ASSERT_FALSE(table.empty());
  std::set<uint16_t> ids;
  std::set<std::string> keywords;
  for (const ScriptKeywordInfo& row : table) {
    SCOPED_TRACE(row.keyword);
    EXPECT_TRUE(keywords.insert(row.keyword).second) << "keyword twice";
    ids.insert(row.id);
    EXPECT_EQ(GetScriptCommandID(row.keyword), row.id);
    const ScriptKeywordInfo* first = FindScriptKeyword(row.id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, row.id);
    EXPECT_EQ(row.kind, row.id <= 22 ? ScriptCommandKind::kEngine : ScriptCommandKind::kGame);
    ASSERT_NE(row.messageName, nullptr);
    // The engine runs its own commands; a game command without its count has no handler yet.
    if (row.kind == ScriptCommandKind::kEngine || row.id == kScriptCommandTest) {
      EXPECT_EQ(GetScriptCommandHandler(row.id), nullptr);
    }
    if (GetScriptCommandHandler(row.id)) {
      EXPECT_GE(row.minArgs, 0);
    }
  }
  // The IDs run from 1 to the last row's without a gap but 99, which no
  // command has; past the last there is none.
  const uint16_t last = *ids.rbegin();
  EXPECT_EQ(*ids.begin(), 1);
  for (uint16_t id = 1; id <= last; ++id) EXPECT_EQ(ids.count(id), id == 99 ? 0u : 1u) << id;
  EXPECT_EQ(FindScriptKeyword(99), nullptr);
  EXPECT_EQ(FindScriptKeyword(last + 1), nullptr);
}

TEST(ScriptCommandTable, SharedIdsAndMessageNames) {
  struct Case {
    const char* keyword;
    uint16_t id;
    const char* messageName;
  };
  const Case cases[] = {{"M", 6, "Message"},       {"Message", 6, "Message"},   {"DBG", 7, "Message"},
                        {"CM", 23, "CMessage"},    {"CMessage", 23, "CMessage"}, {"CheckFlag", 73, "CheckFlag"},
                        {"Test", 186, "Test"},     {"Party", 185, "Party"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(GetScriptCommandID(c.keyword), c.id);
    const ScriptKeywordInfo* row = FindScriptKeyword(c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->messageName, c.messageName);
  }
  EXPECT_EQ(GetScriptCommandID("message"), 0);  // exact, case-sensitive
}

class DispatchTest : public ScriptGameTest {};

TEST_F(DispatchTest, TestAndUnbuiltCommandsTakeTheInvalidCommandPath) {
  struct Case {
    const char* keyword;
    int id;
  };
  // Every other row of the table has its handler now: Test is the one left.
  for (Case c : {Case{"Test", 186}}) {
    SCOPED_TRACE(c.keyword);
    WriteScript("script7.dat", std::string("SCRIPT: 3\n10 M before\n20 ") + c.keyword + " 1 2 3 4\n30 M after\n");
    int result = -1;
    std::vector<std::string> lines = Run([&] { result = RunScriptByID(&game, 7, kScriptTypeUse); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"before", "SCRIPT ERROR: Invalid command (" + std::to_string(c.id) + ")",
                                               "SCRIPT ERROR: Line 1", "ERROR (RunScript): Could not run script"}));
    EXPECT_EQ(game.scriptType, kScriptTypeUse);  // a failed run leaves its type
    EXPECT_EQ(game.scriptDepth, 0);
  }
}

TEST_F(DispatchTest, NoStatementIsDoneAndEngineIdsAreNoGameCommand) {
  CScriptEngine engine;
  EXPECT_EQ(DoScriptCommand(&game, &engine, nullptr), 1);
  CScriptLine line;
  ASSERT_EQ(line.InitArgs(0), 1);
  line.SetCommandID(GetScriptCommandID("NOOP"));
  std::vector<std::string> lines = script_test::Lines(CaptureOutput([&] {
    EXPECT_EQ(DoScriptCommand(&game, &engine, &line), 0);
  }));
  EXPECT_EQ(lines, (std::vector<std::string>{"SCRIPT ERROR: Invalid command (1)", "SCRIPT ERROR: Line 0"}));
  EXPECT_EQ(engine.GetState(), kScriptError);
}

// A word of a statement that is no word of its field is named on standard
// error with the script's file, the statement's line and its tag; the run goes on as
// it does with the word's default.
TEST_F(DispatchTest, AStatementsUnknownWordIsNamedWithItsFileAndLine) {
  WriteScript("script7.dat", "SCRIPT: 2\n# the terrain word is mistyped\n10 CheckPCTerrain GRAS 20\n20 M after\n");
  int result = -1;
  testing::internal::CaptureStderr();
  std::vector<std::string> lines = Run([&] { result = RunScriptByID(&game, 7, kScriptTypeNone); });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"after"}));
  EXPECT_NE(said.find("script7.dat line 3 (the statement under tag 10): GRAS is no word"), std::string::npos) << said;
  // The place ends with the statement: a word read after the run is named nowhere.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ParseTerrainType("GRAS"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

int g_handled = 0;
int CountingHandler(CScriptCall&);

TEST_F(DispatchTest, AGameCommandWithoutAGameFailsBeforeItsHandler) {
  StandIn standIn("SetFlag", CountingHandler);
  g_handled = 0;
  CScriptEngine engine;
  CScriptLine line;
  ASSERT_EQ(line.InitArgs(2), 1);
  ASSERT_EQ(line.SetArg(0, "1"), 1);
  ASSERT_EQ(line.SetArg(1, "1"), 1);
  line.SetCommandID(GetScriptCommandID("SetFlag"));
  std::vector<std::string> lines = script_test::Lines(CaptureOutput([&] {
    EXPECT_EQ(DoScriptCommand(nullptr, &engine, &line), 0);
  }));
  EXPECT_EQ(lines, (std::vector<std::string>{"SCRIPT ERROR (SetFlag): No game", "SCRIPT ERROR: Line 0"}));
  EXPECT_EQ(engine.GetState(), kScriptError);
  EXPECT_EQ(g_handled, 0);
}

int CountingHandler(CScriptCall&) {
  ++g_handled;
  return 1;
}

TEST_F(DispatchTest, AHandlerIsReachedOnlyWithItsMinimumArguments) {
  StandIn standIn("CheckFlag", CountingHandler);  // needs 3
  g_handled = 0;
  WriteScript("script7.dat", "SCRIPT: 3\n10 CheckFlag 1 1 0\n20 CheckFlag 1 1\n30 M after\n");
  int result = -1;
  std::vector<std::string> lines = Run([&] { result = RunScriptByID(&game, 7, kScriptTypeNone); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g_handled, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"SCRIPT ERROR (CheckFlag): Argument underrun", "SCRIPT ERROR: Line 1",
                                             "ERROR (RunScript): Could not run script"}));
}

// ---- The shared argument reading, through a stand-in command ----

struct Seen {
  int result = -1;
  int16_t x = -1, y = -1;
  int next = -1;
};
Seen g_seen;

int PositionHandler(CScriptCall& call) {
  if (!call.NeedWithPosition(0, 2)) return 0;
  if (!call.Position(0, &g_seen.x, &g_seen.y, &g_seen.next)) return 0;
  return call.JumpToTag(call.Int(g_seen.next));
}

TEST_F(DispatchTest, PositionsAreAWordOrTwoNumbers) {
  StandIn standIn("Pos", PositionHandler);
  game.partyColumn = 5;
  game.partyRow = 7;
  game.scriptTargetX = 3;
  game.scriptTargetY = 9;
  struct Case {
    const char* args;
    int16_t x, y;
  };
  for (Case c : {Case{"PC 40", 5, 7}, Case{"5 7 40", 5, 7}, Case{"TARGET 40", 3, 9}, Case{"-2 11 40", -2, 11}}) {
    SCOPED_TRACE(c.args);
    g_seen = {};
    WriteScript("script7.dat", std::string("SCRIPT: 3\n10 Pos ") + c.args + "\n20 M no jump\n40 M jumped\n");
    std::vector<std::string> lines = Run([&] { g_seen.result = RunScriptByID(&game, 7, 0); });
    EXPECT_EQ(g_seen.result, 1);
    EXPECT_EQ(g_seen.x, c.x);
    EXPECT_EQ(g_seen.y, c.y);
    EXPECT_EQ(lines, std::vector<std::string>{"jumped"});
  }
  // Two numbers need one argument more than a position word.
  WriteScript("script7.dat", "SCRIPT: 1\n10 Pos 5 7\n");
  std::vector<std::string> lines = Run([&] { EXPECT_EQ(RunScriptByID(&game, 7, 0), 0); });
  EXPECT_EQ(lines.at(0), "SCRIPT ERROR (Pos): Argument underrun");
}

// Every number a command reads enters its field by the field rule: the bits
// of a value that fits the field signed or unsigned, else the edge (a byte:
// the low byte) for a quantity, and nothing for a number that names.
TEST_F(DispatchTest, ReadersTakeEachNumberByTheFieldRule) {
  struct Row {
    const char* text;
    uint16_t asUShort;
    int16_t asShort;
    uint8_t asByte;
    int namesWord, namesByte;
  };
  const Row rows[] = {
      {"0", 0, 0, 0, 1, 1},
      {"255", 255, 255, 255, 1, 1},
      {"256", 256, 256, 0, 1, 0},
      {"300", 300, 300, 44, 1, 0},
      {"-1", 65535, -1, 255, 1, 1},
      {"-128", 65408, -128, 128, 1, 1},
      {"-129", 65407, -129, 127, 1, 0},
      {"32767", 32767, 32767, 255, 1, 0},
      {"32768", 32768, -32768, 0, 1, 0},
      {"65535", 65535, -1, 255, 1, 0},
      {"65536", 65535, 32767, 0, 0, 0},
      {"65537", 65535, 32767, 1, 0, 0},
      {"-32768", 32768, -32768, 0, 1, 0},
      {"-32769", 0, -32768, 255, 0, 0},
      {"2147483647", 65535, 32767, 255, 0, 0},
      {"99999999999", 65535, 32767, 255, 0, 0},
      {"-99999999999", 0, -32768, 0, 0, 0},
      {"x", 0, 0, 0, 1, 1},
  };
  CScriptEngine engine;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    CScriptLine line;
    ASSERT_EQ(line.InitArgs(1), 1);
    ASSERT_EQ(line.SetArg(0, row.text), 1);
    const uint16_t id = GetScriptCommandID("GiveItem");
    line.SetCommandID(id);
    CScriptCall call(&game, &engine, &line, FindScriptKeyword(id));
    EXPECT_EQ(call.UShort(0), row.asUShort);
    EXPECT_EQ(call.Short(0), row.asShort);
    EXPECT_EQ(call.Byte(0), row.asByte);
    uint16_t word = 7;
    int16_t signedWord = 7;
    uint8_t byte = 7;
    EXPECT_EQ(call.Names(0, &word), row.namesWord);
    EXPECT_EQ(call.Names(0, &signedWord), row.namesWord);
    EXPECT_EQ(call.Names(0, &byte), row.namesByte);
    EXPECT_EQ(word, row.namesWord ? row.asUShort : 7);
    EXPECT_EQ(signedWord, row.namesWord ? row.asShort : 7);
    // Name refuses through the error path with the number as written.
    int named = -1;
    const std::vector<std::string> printed =
        script_test::Lines(CaptureOutput([&] { named = call.Name(0, &word, "item ID"); }));
    EXPECT_EQ(named, row.namesWord);
    if (!row.namesWord) {
      ASSERT_EQ(printed.size(), 2u);
      EXPECT_EQ(printed[0], std::string("SCRIPT ERROR (GiveItem): Invalid item ID ") + row.text);
      EXPECT_EQ(engine.GetState(), kScriptError);
    } else {
      EXPECT_TRUE(printed.empty());
    }
  }
}

TEST_F(DispatchTest, APositionPastSixteenBitsIsRefused) {
  StandIn standIn("Pos", PositionHandler);
  for (const char* position : {"65536 7", "5 -32769", "99999999999 0"}) {
    SCOPED_TRACE(position);
    g_seen = {};
    WriteScript("script7.dat", std::string("SCRIPT: 2\n10 Pos ") + position + " 40\n40 M jumped\n");
    std::vector<std::string> lines = Run([&] { EXPECT_EQ(RunScriptByID(&game, 7, 0), 0); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("SCRIPT ERROR (Pos): Invalid position ") + position);
  }
  // 65535 is the coordinate -1, as the formats write it.
  g_seen = {};
  WriteScript("script7.dat", "SCRIPT: 2\n10 Pos 65535 -1 40\n40 M jumped\n");
  EXPECT_EQ(Run([&] { g_seen.result = RunScriptByID(&game, 7, 0); }), std::vector<std::string>{"jumped"});
  EXPECT_EQ(g_seen.x, -1);
  EXPECT_EQ(g_seen.y, -1);
}

int TagTextHandler(CScriptCall& call) { return call.JumpToText(0); }

TEST_F(DispatchTest, TagsAreNumbersOrTextsAndAMissingTagFails) {
  struct Case {
    const char* keyword;
    ScriptCommandHandler handler;
    const char* tag;
    std::vector<std::string> lines;
  };
  auto numberTag = [](CScriptCall& call) { return call.JumpToTag(call.Int(0)); };
  const Case cases[] = {
      // a tag text searches forwards from the statement with N
      {"CheckTarget", TagTextHandler, "N40", {"forward"}},
      {"CheckTarget", TagTextHandler, "40", {"first"}},
      // a numeric tag reads N40 as 0, which ends the script
      {"RemoveTrigger", numberTag, "N40", {}},
      {"RemoveTrigger", numberTag, "77",
       {"SCRIPT ERROR (RemoveTrigger): Invalid tag 77", "SCRIPT ERROR: Line 3", "ERROR (RunScript): Could not run script"}},
      // A tag is 16 bits: one past them names no statement, never tag 10.
      {"RemoveTrigger", numberTag, "65546",
       {"SCRIPT ERROR (RemoveTrigger): Invalid tag 65546", "SCRIPT ERROR: Line 3",
        "ERROR (RunScript): Could not run script"}},
      {"CheckTarget", TagTextHandler, "N65546",
       {"SCRIPT ERROR (CheckTarget): Invalid tag N65546", "SCRIPT ERROR: Line 3",
        "ERROR (RunScript): Could not run script"}},
      {"CheckTarget", TagTextHandler, "P77",
       {"SCRIPT ERROR (CheckTarget): Invalid tag P77", "SCRIPT ERROR: Line 3", "ERROR (RunScript): Could not run script"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.tag);
    StandIn standIn(c.keyword, c.handler);
    // The first tag 40 stands before the statement, the second after it.
    WriteScript("script7.dat", std::string("SCRIPT: 6\n30 GOTO 10\n40 M first\n41 BREAK\n10 ") + c.keyword + " " +
                                   c.tag + "\n20 BREAK\n40 M forward\n");
    EXPECT_EQ(Run([&] { RunScriptByID(&game, 7, 0); }), c.lines);
  }
}

int OptionHandler(CScriptCall& call) {
  static constexpr ScriptOptionRow<int> options[] = {{"-NOT", nullptr, 0}, {"-XOS", nullptr, 2}};
  int unused = 0;
  return ReadScriptOptions(call, options, unused) ? 1 : 0;
}

TEST_F(DispatchTest, OptionsAreExactWordsWithTheirValues) {
  StandIn standIn("Pos", OptionHandler);
  struct Case {
    const char* args;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {{"-NOT -XOS 1 2", ""},
                        {"-XOS 1", "SCRIPT ERROR (Pos -XOS): Argument underrun"},
                        {"-NOT -not", "SCRIPT ERROR (Pos): Invalid option: -not"},
                        {"-XOS 1 2 -BOGUS", "SCRIPT ERROR (Pos): Invalid option: -BOGUS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    WriteScript("script7.dat", std::string("SCRIPT: 2\n10 Pos ") + c.args + "\n20 M done\n");
    std::vector<std::string> lines = Run([&] { RunScriptByID(&game, 7, 0); });
    if (c.error.empty()) {
      EXPECT_EQ(lines, std::vector<std::string>{"done"});
    } else {
      EXPECT_EQ(lines, (std::vector<std::string>{c.error, "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
      EXPECT_EQ(game.lastScriptState, kScriptNorm);  // a failed run leaves the last state alone
    }
  }
}

int IteratorHandler(CScriptCall& call) {
  CCircleIterator* iterator = nullptr;
  if (!call.TakeScriptObject(&iterator)) return 0;
  return iterator ? 1 : call.Fail("No iterator");
}

TEST_F(DispatchTest, AScriptObjectOfAnotherKindTakesTheErrorPath) {
  StandIn standIn("SetTargetCircleIterator", IteratorHandler);
  WriteScript("script7.dat", "SCRIPT: 2\n10 SetTargetCircleIterator 0\n20 M after\n");
  CGItem item;
  game.scriptObject.Set(&item);
  EXPECT_EQ(Run([&] { EXPECT_EQ(RunScriptByID(&game, 7, 0), 0); }),
            (std::vector<std::string>{"SCRIPT ERROR (SetTargetCircleIterator): Script object is of kind item, not circle iterator",
                                      "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(game.scriptObject.Get<CGItem>(), &item);
  EXPECT_EQ(game.scriptObject.Get<CCircleIterator>(), nullptr);
  game.scriptObject.Clear();
  EXPECT_EQ(Run([&] { EXPECT_EQ(RunScriptByID(&game, 7, 0), 0); }).at(0),
            "SCRIPT ERROR (SetTargetCircleIterator): No iterator");
}

}  // namespace
