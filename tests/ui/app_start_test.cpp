// The application started headless inside the test: start-up with and without
// a configuration, the title screen's picture, keys dropped during a timed
// pause, and a start-up failure that waits for a key.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/app_shell.h"
#include "platform/framebuffer.h"
#include "platform/launch_options.h"
#include "ui/app_start.h"
#include "ui/ui_test_dir.h"

namespace {

// What a run's start hook saw.
struct StartProbe {
  int started = -1;
  int textPixels = -1;
  int sleepResult = -1;
  int quitAfterStart = -1;
};
StartProbe g_probe;

int CountTextPixels() {
  int width = 0, height = 0;
  const uint32_t* pixels = plat::Framebuffer(&width, &height);
  if (!pixels) return 0;
  int count = 0;
  for (int i = 0; i < width * height; ++i) count += (pixels[i] & 0x00FFFFFF) != 0;
  return count;
}

int StartAndLook(const char* commandLine) {
  g_probe.started = AppStart(commandLine);
  g_probe.textPixels = CountTextPixels();
  g_probe.quitAfterStart = IsQuitPosted();
  return g_probe.started;
}

int StartAndSleep(const char* commandLine) {
  g_probe.started = AppStart(commandLine);
  if (g_probe.started) g_probe.sleepResult = ASleep(1000);
  return g_probe.started;
}

// Runs the application headless with the key script; gives the transcript.
std::string RunApp(int (*start)(const char*), const char* keys, const char* commandLine = "") {
  g_probe = StartProbe{};
  std::string transcript = (std::filesystem::current_path() / "transcript.txt").string();
  LaunchOptions options;
  options.headless = 1;
  options.keyScript = keys;
  options.transcriptPath = transcript.c_str();
  RunExeMain(start, AppEnd, &options, commandLine);
  return UITestDir::Read(transcript);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(AppStartTest, WithoutConfigTheDefaultPathIsReportedBeforeTheTitleMenu) {
  UITestDir dir;
  std::string transcript = RunApp(StartAndLook, "");
  EXPECT_EQ(g_probe.started, 1);
  size_t error = transcript.find("ERROR: Unable to read config file \"DATA1\\main.cfg\"");
  size_t title = transcript.find("Tarquell Engine");
  ASSERT_NE(error, std::string::npos) << transcript;
  ASSERT_NE(title, std::string::npos);
  EXPECT_LT(error, title);
  EXPECT_TRUE(Contains(transcript, "CHOICE: "));
}

TEST(AppStartTest, TitleScreenPictureHoldsText) {
  UITestDir dir;
  UITestDir::Write("DATA1/main.cfg", "TITLE: A Title\n");
  RunApp(StartAndLook, "");
  ASSERT_EQ(g_probe.started, 1);
  // Several lines of text in white on black: far more than a caret's pixels.
  EXPECT_GT(g_probe.textPixels, 2000);
}

TEST(AppStartTest, CommandLineIsTheConfigPath) {
  UITestDir dir;
  UITestDir::Write("DATA1/main.cfg", "TITLE: From the data set\n");
  UITestDir::Write("own.cfg", "TITLE: From %s the command %n line\n");
  std::string transcript = RunApp(StartAndLook, "", "own.cfg");
  EXPECT_TRUE(Contains(transcript, "From %s the command %n line")) << transcript;
  EXPECT_FALSE(Contains(transcript, "From the data set"));
  EXPECT_FALSE(Contains(transcript, "ERROR"));

  transcript = RunApp(StartAndLook, "", "missing.cfg");
  EXPECT_TRUE(Contains(transcript, "ERROR: Unable to read config file \"missing.cfg\"")) << transcript;
}

TEST(AppStartTest, KeyDuringATimedPauseIsDroppedNotQueued) {
  UITestDir dir;
  // S arrives half-way through the pause; Q after it.
  std::string transcript = RunApp(StartAndSleep, "wait 500\nkey S\nwait 1000\nkey Q\nkey Y\n");
  EXPECT_EQ(g_probe.sleepResult, 1);
  EXPECT_FALSE(Contains(transcript, "Scenario ID? ")) << transcript;
  EXPECT_FALSE(Contains(transcript, "CHOICE: S"));
  EXPECT_TRUE(Contains(transcript, "CHOICE: Q\nAre you sure you want to quit? YES"));
}

TEST(AppStartTest, FailureAfterTheMainDisplayWaitsForAKeyItCanTake) {
  UITestDir dir;
  // A full-screen ring of no lines cannot be made.
  UITestDir::Write("DATA1/main.cfg", "FSBUFFER: 0\n");
  std::string transcript = RunApp(StartAndLook, "key SPACE\n");
  EXPECT_EQ(g_probe.started, 0);
  EXPECT_TRUE(Contains(transcript, "ERROR: Could not create FS text display")) << transcript;
  // The key answered the prompt; the run was not ended by closing the window.
  EXPECT_EQ(g_probe.quitAfterStart, 0);
}

}  // namespace
