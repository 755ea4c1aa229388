// The statistics a headless run writes at its end, on which the soak relies
// to go on after a quit from the first key-script line not yet played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/startup.h"
#include "platform/window_events.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct StatsCase {
  const char* name;
  std::string script;
  int stopAtChar;  // the typed character after which the run ends; 0: play it out
  const char* keys;
  const char* left;
  int samples;
};

class RunStatsTest : public ::testing::TestWithParam<StatsCase> {
 protected:
  void TearDown() override {
    plat::Shutdown();
    unlink(path_.c_str());
  }
  std::string path_ = std::string(TARQUELL_TEST_BINARY_DIR) + "/run_stats_" + std::to_string(getpid()) + ".txt";
};

TEST_P(RunStatsTest, CountsThePlayedKeysAndTheLinesLeft) {
  const StatsCase& c = GetParam();
  LaunchOptions options;
  options.headless = 1;
  options.keyScript = c.script.c_str();
  options.statsPath = path_.c_str();
  ASSERT_EQ(plat::Init(&options), 1);
  plat::WindowId window = 0;
  ASSERT_EQ(plat::RegisterWindowClass("STATS", plat::DefWindowProc, 0), 1);
  ASSERT_EQ(plat::CreateWindow("STATS", "stats", 0, 100, 50, &window), 1);
  plat::Message message;
  for (int guard = 0; guard < 10000 && plat::GetMessage(&message); ++guard) {
    if (message.message == WM_CHAR && c.stopAtChar && static_cast<int>(message.wParam) == c.stopAtChar) break;
    plat::TranslateMessage(message);
    plat::DispatchMessage(message);
    if (!plat::IsWindow(window)) break;
  }
  plat::Shutdown();
  std::string stats = ReadAll(path_);
  EXPECT_NE(stats.find(std::string("keys: ") + c.keys + "\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find(std::string("actions_left: ") + c.left + "\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("peak_kb_end: "), std::string::npos) << stats;
  int samples = 0;
  for (size_t at = stats.find("sample: "); at != std::string::npos; at = stats.find("sample: ", at + 1)) ++samples;
  EXPECT_EQ(samples, c.samples) << stats;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunStatsTest,
    ::testing::Values(
        // A run that ends part-way: the wait and the two keys after "c" are left.
        StatsCase{"EndedPartWay", "key A\ntext bc\nwait 10\nkey B\nkey C\n", 'c', "3", "3", 0},
        // Comments are not actions; a run played out leaves none, and a
        // thousand keys give one memory sample.
        StatsCase{"PlayedOut", "# start\nkey A\ntext " + std::string(999, 'x') + "\nwait 5\n", 0, "1000", "0", 1}),
    [](const ::testing::TestParamInfo<StatsCase>& info) { return std::string(info.param.name); });

}  // namespace
