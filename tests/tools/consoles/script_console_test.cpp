// How the script console splits a typed statement: blanks between the
// arguments are skipped and double quotes group an argument.
#include "tools/consoles/consoles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ScriptConsoleTest, StatementsSplitIntoKeywordAndArguments) {
  struct Row {
    std::string text;
    std::string keyword;
    std::vector<std::string> args;
  };
  const Row rows[] = {
      {"PING", "PING", {}},
      {"CheckFlag 3 1 40", "CheckFlag", {"3", "1", "40"}},
      {"Message \"two words\"", "Message", {"two words"}},
      {"Message   a    \"b c\"  d", "Message", {"a", "b c", "d"}},
      {"Message \"\" x", "Message", {"", "x"}},
      {"Message \"open to the end", "Message", {"open to the end"}},
      {" PING", "", {"PING"}},
      {"SetFlag 2 ", "SetFlag", {"2"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const CConsoleStatement statement = SplitConsoleStatement(row.text);
    EXPECT_EQ(statement.keyword, row.keyword);
    EXPECT_EQ(statement.args, row.args);
  }
}

}  // namespace
