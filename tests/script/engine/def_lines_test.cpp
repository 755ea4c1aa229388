// Def lines: values other commands read and write by the line's tag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "framework/utilities/utilities.h"
#include "script/engine/engine_run.h"
#include "script/engine/script_engine.h"
#include "support/temp_dir.h"

namespace {

// Binds a fresh engine to the same small script for each test. The fixture owns the script and the
// engine gets only a plain pointer, so engine_ is declared after script_ and is destroyed first.
class DefLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count of 6 includes the END line. Tag 5 appears twice to show that the first line wins,
    // and tag 9 is a Def without values.
    WriteBytes("DATA1/defs.dat",
               "SCRIPT: 6\n5 Def alpha beta\n6 M \"not data\"\n7 Def $5 $x $\n5 Def shadowed\n9 Def\nEND\n");
    script_.reset(LoadScriptFile("DATA1\\defs.dat", 1));
    ASSERT_NE(script_, nullptr);
    engine_.SetScript(script_.get());
  }
  TempDir dir_;
  engine_test::Script script_;
  CScriptEngine engine_;
};

// Null is the answer for an index outside the values, a line that is no Def, a missing tag, tag 0
// and an engine without a script.
TEST_F(DefLinesTest, ArgumentsAreReadFromTheFirstDefLineWithTheTag) {
  struct Case {
    uint16_t tag;
    int index;
    const char* value;  // null: none
  };
  const Case cases[] = {{5, 0, "alpha"}, {5, 1, "beta"}, {5, 2, nullptr}, {5, -1, nullptr},
                        {6, 0, nullptr},  // not a Def line
                        {9, 0, nullptr}, {0, 0, nullptr}, {8, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.index);
    const char* value = engine_.GetDefArg(c.tag, c.index);
    if (c.value)
      EXPECT_STREQ(value, c.value);
    else
      EXPECT_EQ(value, nullptr);
  }
  CScriptEngine unbound;
  EXPECT_EQ(unbound.GetDefArg(5, 0), nullptr);
}

// $5 is read as value 0 of the Def line with tag 5, so it gives alpha.
TEST_F(DefLinesTest, ADollarTagStandsForTheFirstValueOfThatLine) {
  const CScriptLine* line = engine_.GetLineByTag(7);
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(engine_.ResolveArg(line, 0), "alpha");
  EXPECT_STREQ(engine_.ResolveArg(line, 1), "$x");  // not a number: as written
  EXPECT_STREQ(engine_.ResolveArg(line, 2), "$");
  EXPECT_EQ(engine_.ResolveArg(line, 3), nullptr);
  EXPECT_EQ(engine_.ResolveArg(nullptr, 0), nullptr);
}

// The last argument tells who owns the text: 1 copies it, 0 hands an allocated string over, even
// when the call refuses it.
TEST_F(DefLinesTest, ValuesAreReplacedByCopyOrByHandingOver) {
  char kept[] = "copied";
  EXPECT_EQ(engine_.SetDefArg(5, 0, kept, 1), 1);
  // Overwriting the caller's array shows that the line holds its own copy.
  strcpy(kept, "xxxxxx");
  EXPECT_STREQ(engine_.GetDefArg(5, 0), "copied");
  EXPECT_EQ(engine_.SetDefArg(5, 1, AllocString("owned"), 0), 1);
  EXPECT_STREQ(engine_.GetDefArg(5, 1), "owned");
  // Refused texts handed over are freed, not leaked (the leak checker watches).
  EXPECT_EQ(engine_.SetDefArg(5, 2, AllocString("past the end"), 0), 0);
  EXPECT_EQ(engine_.SetDefArg(6, 0, AllocString("not data"), 0), 0);
  EXPECT_EQ(engine_.SetDefArg(0, 0, AllocString("no tag"), 0), 0);
  // In copy mode a refused text stays the caller's; this one is a local array and must not be
  // freed.
  EXPECT_EQ(engine_.SetDefArg(5, 2, kept, 1), 0);
  // The line itself sees the change.
  EXPECT_STREQ(engine_.ResolveArg(engine_.GetLineByTag(7), 0), "copied");
}

// Unbinding takes away only the script: the state and the count of 6 stay until Reset, which also
// puts safety at 100 and clears done.
TEST_F(DefLinesTest, UnbindingKeepsStatesAndTheLineCount) {
  EXPECT_EQ(engine_.GetLineCount(), 6);
  engine_.SetState(kScriptAbort);
  engine_.SetScript(nullptr);
  EXPECT_EQ(engine_.GetScript(), nullptr);
  EXPECT_EQ(engine_.GetLineCount(), 6);
  EXPECT_EQ(engine_.GetState(), kScriptAbort);
  EXPECT_EQ(engine_.NextLine(), nullptr);
  EXPECT_EQ(engine_.IsDone(), 1);
  engine_.Reset();
  EXPECT_EQ(engine_.GetLineCount(), 0);
  EXPECT_EQ(engine_.GetState(), kScriptNorm);
  EXPECT_EQ(engine_.GetSafety(), 100);
  EXPECT_EQ(engine_.IsDone(), 0);
}

}  // namespace
