// A new demo game in a game directory of its own whose DATA1 links to the
// demo's files, with the text input taking the queued keys of the prompts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/demo_data_dir.h"
#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "gamedata/records_support.h"
#include "platform/startup.h"
#include "support/input_first_handler.h"
#include "support/temp_dir.h"
#include "world/game/demo_game_fixture.h"
#include "world/game/game.h"

class SavedGamesTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(demo_test::RequireSourceRoot());
    ASSERT_FALSE(dir.Root().empty());
    ASSERT_NO_FATAL_FAILURE(demo_test::CopyDataSetFiles());
    SetMessageHandler(&handler);
    TDSetInput(&input);
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
  }
  void TearDown() override {
    TDSetInput(nullptr);
    SetMessageHandler(nullptr);
    DemoGameTest::TearDown();
  }

  // Keys for the questions to come ("text alpha\nkey RETURN\n").
  static void QueueKeys(const char* script) { ASSERT_EQ(plat::HeadlessAppendScript(script), 1); }

  template <class Body>
  std::string Run(Body&& body) {
    return CaptureOutput(body);
  }

  TempDir dir;
  CTextInput input{nullptr};
  InputFirstHandler handler{&input};
};
