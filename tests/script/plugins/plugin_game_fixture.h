// A game of the demo scenario whose DATA1 is a copy of the demo's data set
// with the test plug-ins copied into DATA1\plugins, and a
// plugins.dat of the test's own for scenario.dat to include.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/demo_data_dir.h"
#include "support/temp_dir.h"
#include "world/game/demo_game_fixture.h"

class PlugInGameTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_FALSE(dir.Root().empty());
    ASSERT_NO_FATAL_FAILURE(demo_test::CopyDataSetFiles());
    namespace fs = std::filesystem;
    fs::create_directory("DATA1/plugins");
    for (const char* name : {"echo", "second", "no_command", "main_fails", "no_main"})
      fs::copy_file(fs::path(TEST_SCRIPT_PLUGIN_DIR) / (std::string(name) + ".so"),
                    fs::path("DATA1/plugins") / (std::string(name) + ".so"));
  }
  // DATA1\plugins.dat, which the demo's scenario.dat includes.
  static void WritePlugIns(const std::string& lines) { WriteBytes("DATA1/plugins.dat", lines); }

  TempDir dir;
};
