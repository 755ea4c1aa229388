// A game object on a temporary data set DATA1 for the script tests: script
// files are written there, the printed lines are captured, and a test may
// put a handler of its own in place of a command's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/records_support.h"
#include "gamedata/scripts/script_keywords.h"
#include "platform/startup.h"
#include "script/dispatch/script_dispatch.h"
#include "support/headless_fixture.h"
#include "support/temp_dir.h"
#include "world/game/game.h"

namespace script_test {

// The lines printed, without the line ends.
inline std::vector<std::string> Lines(const std::string& printed) {
  std::vector<std::string> lines;
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A handler in place of a command's own for the length of a test.
class StandIn {
 public:
  StandIn(const char* keyword, ScriptCommandHandler handler) : id_(GetScriptCommandID(keyword)) {
    old_ = ReplaceScriptCommandHandler(id_, handler);
  }
  ~StandIn() { ReplaceScriptCommandHandler(id_, old_); }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

 private:
  uint16_t id_;
  ScriptCommandHandler old_;
};

class ScriptGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitQuietHeadless(), 1);
    std::filesystem::create_directory("DATA1");
    game.dataSet = 1;
  }
  void TearDown() override { plat::Shutdown(); }

  // DATA1\<name> with the text.
  void WriteScript(const std::string& name, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(WriteBytes("DATA1/" + name, text));
  }
  template <class Body>
  std::vector<std::string> Run(Body&& body) {
    return Lines(CaptureOutput(body));
  }

  TempDir dir;
  CGame game;
};

}  // namespace script_test
