/*
 * Runs the message queue headless, with a key script in place of a keyboard and a virtual clock
 * that sleeping and waiting move forward. Each test begins with one window and an empty script;
 * those that need keys or a longer run call Start again with their own. They then take messages
 * with GetMessage and check their order, their numbers and the time on the clock. A script that is
 * played out closes the window, which is how most of the loops here come to their end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/key_codes.h"
#include "platform/startup.h"
#include "platform/timers.h"
#include "platform/window_events.h"

namespace {

std::vector<plat::Message> g_dispatched;

int64_t RecordProc(plat::WindowId window, unsigned message, uint64_t wParam, int64_t lParam) {
  plat::Message seen;
  seen.window = window;
  seen.message = message;
  seen.wParam = wParam;
  g_dispatched.push_back(seen);
  // Passed on so that the default handling still happens: a close destroys the window, which Drain
  // waits for, and a paint validates it.
  return plat::DefWindowProc(window, message, wParam, lParam);
}

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }
  void TearDown() override { plat::Shutdown(); }
  void Start(const char* script) {
    // SetUp has already started the platform when a test calls Start with its own script, so that
    // run is ended first.
    plat::Shutdown();
    g_dispatched.clear();
    LaunchOptions options;
    options.headless = 1;
    options.keyScript = script;
    ASSERT_EQ(plat::Init(&options), 1);
    ASSERT_EQ(plat::RegisterWindowClass("TEST", RecordProc, 0), 1);
    ASSERT_EQ(plat::CreateWindow("TEST", "test", 0, 100, 50, &window_), 1);
    // Clears the paint a new window is due, which would otherwise turn up among the messages the
    // tests expect.
    plat::ValidateWindow(window_);
  }
  // Takes messages (translating and dispatching) until WM_QUIT; their names.
  std::vector<std::string> Drain(int limit = 100) {
    std::vector<std::string> names;
    plat::Message message;
    // The limit is tested first, so no message is taken beyond it, and a queue that never quits
    // ends the loop instead of hanging the test.
    while (limit-- > 0 && plat::GetMessage(&message)) {
      names.push_back(Name(message));
      // Translating is what brings the characters: after "down 65" it yields "char 97", which
      // arrives before "up 65".
      plat::TranslateMessage(message);
      plat::DispatchMessage(message);
      // Looked at after the dispatch, because it is the handling of the close that destroys the
      // window. The quit then makes the next GetMessage return 0.
      if (message.message == WM_DESTROY || !plat::IsWindow(window_)) plat::PostQuitMessage(0);
    }
    return names;
  }
  static std::string Name(const plat::Message& m) {
    switch (m.message) {
      case WM_KEYDOWN: return "down " + std::to_string(m.wParam);
      case WM_KEYUP: return "up " + std::to_string(m.wParam);
      case WM_CHAR: return "char " + std::to_string(m.wParam);
      case WM_PAINT: return "paint";
      case WM_TIMER: return "timer " + std::to_string(m.wParam);
      case WM_CLOSE: return "close";
      default: return "msg " + std::to_string(m.message);
    }
  }
  plat::WindowId window_ = 0;
};

// The quit is posted between two messages and the window is invalidated before either, so the
// order taken differs from the order asked for: both posted messages, then the quit, then the
// paint.
TEST_F(QueueTest, PostedComeBeforePaintAndQuitAfterThePosted) {
  plat::InvalidateWindow(window_, 0);
  plat::PostMessage(window_, WM_USER, 1, 0);
  plat::PostQuitMessage(0);
  plat::PostMessage(window_, WM_USER + 1, 2, 0);
  plat::Message message;
  ASSERT_EQ(plat::GetMessage(&message), 1);
  EXPECT_EQ(message.message, WM_USER);
  ASSERT_EQ(plat::GetMessage(&message), 1);
  EXPECT_EQ(message.message, WM_USER + 1);
  EXPECT_EQ(plat::GetMessage(&message), 0);  // quit before paint
  // The quit is reported once and does not shut the queue; what still waits can be taken
  // afterwards.
  ASSERT_EQ(plat::GetMessage(&message), 1);
  EXPECT_EQ(message.message, WM_PAINT);
  plat::DispatchMessage(message);  // DefWindowProc validates
  // The quit can be posted again.
  plat::PostQuitMessage(3);
  EXPECT_EQ(plat::GetMessage(&message), 0);
  // The number given to PostQuitMessage comes out in wParam, along with the 0 that GetMessage
  // returns.
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(QueueTest, TimersCoalesceAndComeInTheOrderTheyFallDue) {
  ASSERT_NO_FATAL_FAILURE(Start("wait 100000\n"));  // a played-out script would close the window
  ASSERT_EQ(plat::SetTimer(window_, 1, 100), 1);
  ASSERT_EQ(plat::SetTimer(window_, 2, 250), 1);
  // By then timer 1 has fallen due ten times and timer 2 four times. Timer 1 comes first because
  // it was due at 100 and the other at 250.
  plat::Sleep(1000);  // both long overdue: still one message each
  plat::Message message;
  ASSERT_EQ(plat::GetMessage(&message), 1);
  EXPECT_EQ(message.wParam, 1u);
  ASSERT_EQ(plat::GetMessage(&message), 1);
  EXPECT_EQ(message.wParam, 2u);
  EXPECT_EQ(plat::TickCount(), 1000u);
  // Nothing else waits: the clock moves to the next due timer at once.
  ASSERT_EQ(plat::GetMessage(&message), 1);
  EXPECT_EQ(message.wParam, 1u);
  EXPECT_EQ(plat::TickCount(), 1100u);
  ASSERT_EQ(plat::KillTimer(window_, 1), 1);
  // The timer is gone already, so a second kill answers 0.
  EXPECT_EQ(plat::KillTimer(window_, 1), 0);
  ASSERT_EQ(plat::GetMessage(&message), 1);
  EXPECT_EQ(message.wParam, 2u);
  // With timer 1 killed nothing is due before 1250, and the clock goes there in one step.
  EXPECT_EQ(plat::TickCount(), 1250u);
}

TEST_F(QueueTest, KeysOfTheScriptArriveWithTheirCharacters) {
  ASSERT_NO_FATAL_FAILURE(Start("text aB\nkey CTRL+Q\nkey F12\n"));
  // A capital is typed with Shift held, hence the 16 around the B. Ctrl+Q gives the control
  // character 81 - 64 = 17, which happens to equal the key code of Ctrl itself.
  std::vector<std::string> expected = {
      "down 65", "char 97", "up 65",                               // a
      "down 16", "down 66", "char 66", "up 66", "up 16",           // B
      "down 17", "down 81", "char 17", "up 81", "up 17",           // Ctrl+Q
      "down 123", "up 123",                                        // F12 types nothing
      "close"};                                                    // played out: the window closes
  EXPECT_EQ(Drain(), expected);
}

// A played-out script hands over to the hook: what it appends is played
// next, a close is not waiting while it may still append, and its 0 ends the
// run as a played-out script does.
TEST_F(QueueTest, AScriptEndHookPlaysTheKeysItAppends) {
  ASSERT_NO_FATAL_FAILURE(Start("key A\n"));
  struct Feed {
    std::vector<const char*> scripts{"key B\n", "key C\n"};
    size_t next = 0;
    // -1 means not asked yet, so only the hook's first call records an answer, at the time when
    // more keys are still to come.
    int closeWaiting = -1;
  } feed;
  // Set after Start, since a start clears it. The hook gets the address of feed, which therefore
  // has to outlive the run.
  plat::SetScriptEndHook(
      [](void* context) {
        Feed* feed = static_cast<Feed*>(context);
        if (feed->closeWaiting < 0) feed->closeWaiting = plat::IsCloseWaiting();
        // The hook is called three times: after A it appends B, after B it appends C, and after C
        // it has nothing left and returns 0, on which the close follows.
        if (feed->next >= feed->scripts.size()) return 0;
        return plat::HeadlessAppendScript(feed->scripts[feed->next++]);
      },
      &feed);
  std::vector<std::string> expected = {"down 65", "char 97", "up 65", "down 66", "char 98", "up 66",
                                       "down 67", "char 99", "up 67", "close"};
  EXPECT_EQ(Drain(), expected);
  EXPECT_EQ(feed.closeWaiting, 0);
  // A new start clears it: the next played-out script closes at once.
  ASSERT_NO_FATAL_FAILURE(Start(""));
  EXPECT_EQ(Drain(), std::vector<std::string>{"close"});
}

TEST_F(QueueTest, KeyTranslationTable) {
  struct Case {
    const char* line;
    // The key code looked for is that of the main key, without its modifiers. Ctrl with a letter
    // types the letter's place in the alphabet, so A gives 1 and Z gives 26.
    int vk;
    int ch;  // -1: no character
  } cases[] = {
      {"key RETURN", VK_RETURN, 13}, {"key ESCAPE", VK_ESCAPE, 27}, {"key BACKSPACE", VK_BACK, 8},
      {"key TAB", VK_TAB, 9},        {"key SPACE", VK_SPACE, 32},   {"key Y", 'Y', 'y'},
      {"key SHIFT+Y", 'Y', 'Y'},     {"key CTRL+A", 'A', 1},        {"key CTRL+Z", 'Z', 26},
      {"key 7", '7', '7'},           {"key SHIFT+1", '1', '!'},     {"key SEMICOLON", 186, ';'},
      {"key SHIFT+QUOTE", 222, '"'}, {"key UP", VK_UP, -1},         {"key PRIOR", VK_PRIOR, -1},
      {"key F1", VK_F1, -1},         {"key CTRL+BACKSPACE", VK_BACK, 127}, {"key CTRL+RETURN", VK_RETURN, 10},
      {"key CTRL+UP", VK_UP, -1},         {"key DELETE", VK_DELETE, -1}, {"key ]", 221, ']'},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Start(c.line));
    plat::Message message;
    // These stand for nothing seen, so a key that types no character leaves ch at the -1 the table
    // expects.
    int vk = 0, ch = -1;
    while (plat::GetMessage(&message) && message.message != WM_CLOSE) {
      // Shift and Ctrl send key-down messages of their own, before that of the main key and under
      // different codes; they are passed over.
      if (message.message == WM_KEYDOWN && message.wParam != VK_SHIFT && message.wParam != VK_CONTROL)
        vk = static_cast<int>(message.wParam);
      if (message.message == WM_CHAR) ch = static_cast<int>(message.wParam);
      plat::TranslateMessage(message);
    }
    EXPECT_EQ(vk, c.vk) << c.line;
    EXPECT_EQ(ch, c.ch) << c.line;
  }
}

TEST_F(QueueTest, ShiftAndCtrlStateFollowTheMessagesTaken) {
  ASSERT_NO_FATAL_FAILURE(Start("key SHIFT+CTRL+F5\n"));
  plat::Message message;
  std::vector<int> shiftAtF5;
  while (plat::GetMessage(&message) && message.message != WM_CLOSE)
    if (message.message == WM_KEYDOWN && message.wParam == VK_F1 + 4) {
      shiftAtF5.push_back(plat::IsKeyDown(VK_SHIFT));
      shiftAtF5.push_back(plat::IsKeyDown(VK_CONTROL));
    }
  EXPECT_EQ(shiftAtF5, (std::vector<int>{1, 1}));
  EXPECT_EQ(plat::IsKeyDown(VK_SHIFT), 0);
}

TEST_F(QueueTest, ScriptTimeAndTimersInterleave) {
  // A key 300 ms in comes after a 250 ms timer and before the 400 ms one.
  ASSERT_NO_FATAL_FAILURE(Start("wait 300\nkey A\nwait 200\n"));
  ASSERT_EQ(plat::SetTimer(window_, 2, 250), 1);
  ASSERT_EQ(plat::SetTimer(window_, 3, 400), 1);
  plat::Message message;
  std::vector<std::string> order;
  // Three entries are expected; the limit of four lets one too many be seen and fail the
  // comparison without the loop running on.
  while (plat::GetMessage(&message) && order.size() < 4) {
    if (message.message == WM_TIMER) {
      order.push_back("timer " + std::to_string(message.wParam) + " at " + std::to_string(plat::TickCount()));
      // A timer repeats until killed. Left alone, timer 2 would come again at 500.
      plat::KillTimer(window_, static_cast<unsigned>(message.wParam));
    }
    if (message.message == WM_KEYDOWN) order.push_back("key at " + std::to_string(plat::TickCount()));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"timer 2 at 250", "key at 300", "timer 3 at 400"}));
}

TEST_F(QueueTest, BadKeyScriptsAreRefusedWithTheLine) {
  char error[128];
  EXPECT_EQ(plat::CheckKeyScript("# fine\ntext hello\nwait 10\nkey CTRL+SHIFT+F12\nshot a.png\nseed 4294967295\n", error,
                                 128),
            1);
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"key NOSUCHKEY", "line 1: unknown key \"NOSUCHKEY\""},
      {"\njump 3", "line 2: unknown action \"jump\""},
      {"wait -5", "line 1: wait needs milliseconds (0 to 86400000)"},
      {"wait soon", "line 1: wait needs milliseconds (0 to 86400000)"},
      {"shot", "line 1: shot needs a file name"},
      {"key ALT+X", "line 1: unknown key \"ALT+X\""},
      {"seed", "line 1: seed needs a number (0 to 4294967295)"},
      {"seed -1", "line 1: seed needs a number (0 to 4294967295)"},
      {"seed 4294967296", "line 1: seed needs a number (0 to 4294967295)"},
      {"seed 12ab", "line 1: seed needs a number (0 to 4294967295)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::CheckKeyScript(c.script, error, sizeof error), 0) << c.script;
    EXPECT_STREQ(error, c.error);
  }
}

// A seed line hands its number to the hook when the script reaches it:
// after the keys before it have been taken, before the keys after it.
std::vector<std::string> g_seedsSeen;
TEST_F(QueueTest, ASeedLineReachesTheHookInTheScriptsOrder) {
  g_seedsSeen.clear();
  // Set before Start and expected to last through it, unlike the script-end hook, which a start
  // clears. The hook is a lambda without captures and so reports through g_seedsSeen.
  plat::SetKeyScriptSeedHook([](uint32_t seed) { g_seedsSeen.push_back("seed " + std::to_string(seed)); });
  ASSERT_NO_FATAL_FAILURE(Start("key A\nseed 42\nkey B\nseed 7\n"));
  std::vector<std::string> order;
  plat::Message message;
  while (plat::GetMessage(&message)) {
    // Notes how many seeds had arrived when the key was taken: none at A, one at B. The second
    // seed comes after both keys and shows only in g_seedsSeen.
    if (message.message == WM_KEYDOWN) order.push_back("key " + std::to_string(message.wParam) + " after " +
                                                       std::to_string(g_seedsSeen.size()) + " seeds");
    plat::DispatchMessage(message);
    if (!plat::IsWindow(window_)) plat::PostQuitMessage(0);
  }
  // Taken away again, so that scripts in later tests do not reach this hook.
  plat::SetKeyScriptSeedHook(nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"key 65 after 0 seeds", "key 66 after 1 seeds"}));
  EXPECT_EQ(g_seedsSeen, (std::vector<std::string>{"seed 42", "seed 7"}));
}

TEST_F(QueueTest, SleepFinishesSoundBuffersOnTheVirtualClock) {
  struct Finished {
    std::vector<uint64_t> at;
  } finished;
  plat::WaveFormat format;  // 22050 bytes a second
  plat::WaveDevice device = plat::WaveOpen(
      format, [](plat::WaveDevice, plat::WaveBuffer*, void* context) {
        // Reads the clock inside the callback, which gives the time the buffer ended, 1000, and
        // not the 1200 at which the sleep is over.
        static_cast<Finished*>(context)->at.push_back(plat::TickCount());
      },
      &finished);
  ASSERT_NE(device, 0);
  static unsigned char samples[22050];
  // At 22050 bytes a second the first lasts 1000 ms and the second 500 ms, so they end at 1000 and
  // 1500: one within the first sleep, the other within the next, which runs to 1600.
  plat::WaveBuffer first{samples, 22050, 0}, second{samples, 11025, 0};
  ASSERT_EQ(plat::WaveWrite(device, &first), 1);
  ASSERT_EQ(plat::WaveWrite(device, &second), 1);  // plays after the first
  plat::Sleep(1200);
  EXPECT_EQ(finished.at, (std::vector<uint64_t>{1000}));
  plat::Sleep(400);
  EXPECT_EQ(finished.at, (std::vector<uint64_t>{1000, 1500}));
  ASSERT_EQ(plat::WaveWrite(device, &first), 1);
  EXPECT_EQ(plat::WaveReset(device), 1);  // reported done at once
  EXPECT_EQ(finished.at.size(), 3u);
  // The buffer cut short by the reset is counted among the sounds played, like the two that ran to
  // their end.
  EXPECT_EQ(plat::PlayedSounds().size(), 3u);
  EXPECT_EQ(plat::WaveClose(device), 1);
}

}  // namespace
