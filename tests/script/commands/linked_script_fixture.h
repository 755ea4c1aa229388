// The demo game of DemoScriptTest on a DATA1 copied from the demo's data set,
// so that a test may add script files and plug-ins of its own, and keep a
// loaded script to look at after its run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/demo_data_dir.h"
#include "gamedata/scripts/script_file.h"
#include "script/commands/demo_script_fixture.h"
#include "support/temp_dir.h"

class LinkedScriptTest : public DemoScriptTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_FALSE(dir.Root().empty());
    ASSERT_NO_FATAL_FAILURE(demo_test::CopyDataSetFiles());
  }
  // DATA1\<name> holding the statements (each ending in a line end), loaded;
  // the caller frees it (FreeScript). Null when it does not load.
  static CVPIList* LoadStatements(const std::string& name, const std::string& statements) {
    const auto count = std::count(statements.begin(), statements.end(), '\n');
    WriteBytes("DATA1/" + name, "SCRIPT: " + std::to_string(count) + "\n" + statements + "END\n");
    return LoadScriptFile(("DATA1\\" + name).c_str(), 1);
  }

  TempDir dir;
};
