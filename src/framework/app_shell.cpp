#include "framework/app_shell.h"
#include "framework/run_checks.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/message_box.h"
#include "platform/output_guard.h"
#include "platform/startup.h"
#include "platform/system_errors.h"
#include "platform/timers.h"
#include "platform/window_events.h"

namespace {

CMessageHandler* g_handler = nullptr;
plat::WindowId g_mainWindow = 0;
unsigned char g_quitFlag = 0;
unsigned char g_sleepDepth = 0;
// Nested loops waiting for messages: above 0 while a command is in progress.
int g_waitDepth = 0;
int g_runFailed = 0;
int g_clientWidth = 0, g_clientHeight = 0;  // the main window's last known size

// The player closed the window: what the commands draw while they unwind
// goes nowhere, and that is no failure to report. Its size stays the last
// one seen.
int IsWindowClosedByQuit() { return g_quitFlag && g_mainWindow && !plat::IsWindow(g_mainWindow); }

constexpr int kClipboardLimit = 1023;

}  // namespace

char g_lastErrorText[512] = "";

void SetLastErrorText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(g_lastErrorText, sizeof g_lastErrorText, format, args);
  va_end(args);
}

const char* GetLastErrorMessage() { return g_lastErrorText; }

void ResetShellState() {
  g_mainWindow = 0;
  g_quitFlag = 0;
  g_sleepDepth = 0;
  g_waitDepth = 0;
  g_runFailed = 0;
  g_clientWidth = g_clientHeight = 0;
  g_handler = nullptr;
}

namespace {

// The largest key script: far above any test's, far below what would stall a start.
constexpr size_t kKeyScriptLimit = 16u << 20;

void KeyScriptError(const LaunchOptions& options, const std::string& text) {
  if (options.keyScriptError && options.keyScriptErrorSize > 0)
    snprintf(options.keyScriptError, static_cast<size_t>(options.keyScriptErrorSize), "%s", text.c_str());
}

}  // namespace

int RunExeMain(int (*appStart)(const char*), void (*appEnd)(), void* instance, const char* commandLine) {
  const auto* given = static_cast<const LaunchOptions*>(instance);
  // A key script named by its file is read as every file is: a regular
  // file only, and no more than the limit.
  LaunchOptions read;
  std::string script;
  if (given && given->keyScriptPath) {
    plat::GuardInput(given->keyScriptPath, "the key script");
    read = *given;
    if (!plat::ReadFileBytes(plat::NativePath{given->keyScriptPath}, &script, kKeyScriptLimit)) {
      KeyScriptError(*given, "cannot read the key script: " + plat::ErrorText(plat::LastError()));
      return 0;
    }
    // Handed on as C text: a NUL would silently end it there.
    if (script.find('\0') != std::string::npos) {
      KeyScriptError(*given, "it holds a NUL byte");
      return 0;
    }
    read.keyScript = script.c_str();
    read.keyScriptPath = nullptr;
    given = &read;
  }
  const LaunchOptions* options = given;
  // A key script that cannot be played is refused before anything starts,
  // so the caller can tell the line at fault from a failed game start.
  if (options && options->keyScript && options->keyScriptError && options->keyScriptErrorSize > 0 &&
      !plat::CheckKeyScript(options->keyScript, options->keyScriptError, options->keyScriptErrorSize))
    return 0;
  if (!plat::Init(options)) return 0;
  ResetShellState();
  int started = appStart(commandLine ? commandLine : "");
  if (started) {
    plat::Message message;
    while (plat::GetMessage(&message)) {
      plat::TranslateMessage(message);
      plat::DispatchMessage(message);
    }
  }
  appEnd();
  plat::ClearOutputGuards();
  // A screenshot or transcript asked for and not written fails the run.
  if (!plat::Shutdown()) started = 0;
  if (g_runFailed) started = 0;
  g_mainWindow = 0;
  return started;
}

void SetMessageHandler(CMessageHandler* handler) { g_handler = handler; }

int64_t FrameworkWndProc(plat::WindowId window, unsigned message, uint64_t wParam, int64_t lParam) {
  int64_t result = 0;
  if (g_handler && g_handler->HandleMessage(window, message, wParam, lParam, &result)) return result;
  return plat::DefWindowProc(window, message, wParam, lParam);
}

int CreateWindow(void*, const char* className, const char* title, int whiteBackground, int fullScreen,
                 int width, int height, plat::WindowId* out) {
  if (!plat::IsWindowClassRegistered(className) &&
      !plat::RegisterWindowClass(className, FrameworkWndProc, whiteBackground)) {
    char reason[256];
    GetLastErrorText(reason, sizeof reason);
    SetLastErrorText("ERROR (CreateWindow): Could not create class (%s)", reason);
  }
  plat::WindowId window = 0;
  if (!plat::CreateWindow(className, title, fullScreen, width, height, &window)) {
    SetLastErrorText("ERROR (CreateWindow): Could not create window");
    return 0;
  }
  if (out) *out = window;
  return 1;
}

int CreateMainWindow(int whiteBackground, int fullScreen, int width, int height) {
  if (!CreateWindow(nullptr, kMainWindowClass, kMainWindowTitle, whiteBackground, fullScreen, width, height,
                    &g_mainWindow))
    return 0;
  return GetClientSize(nullptr, nullptr);
}

plat::WindowId GetMainWindow() { return g_mainWindow; }

int GetClientSize(int* width, int* height) {
  int w = 0, h = 0;
  if (plat::GetClientSize(g_mainWindow, &w, &h)) {
    g_clientWidth = w, g_clientHeight = h;
  } else if (!IsWindowClosedByQuit()) {
    return 0;
  }
  if (width) *width = g_clientWidth;
  if (height) *height = g_clientHeight;
  return 1;
}

int GetScreenSize(int* width, int* height) {
  plat::GetScreenSize(width, height);
  return 1;
}

int GetClipboardText(char** text, int* length) {
  if (!text) return 0;
  *text = nullptr;
  if (length) *length = 0;
  std::string clip;
  if (!plat::GetClipboardText(&clip) || clip.empty()) return 0;
  // The clipboard's text ends at its first zero, as a C string would.
  clip.resize(strnlen(clip.c_str(), clip.size()));
  if (clip.empty()) return 0;
  size_t count = std::min<size_t>(clip.size(), kClipboardLimit);
  char* copy = static_cast<char*>(malloc(count + 1));
  if (!copy) return 0;
  memcpy(copy, clip.data(), count);
  copy[count] = '\0';
  *text = copy;
  if (length) *length = static_cast<int>(count);
  return 1;
}

int SetClipboardText(const char* text, int maximum) {
  if (!text) return 0;
  int length = static_cast<int>(strlen(text));
  if (maximum >= 1 && maximum <= length) length = maximum;
  if (length < 1) return 0;
  return plat::SetClipboardText(text, std::min(length, kClipboardLimit));
}

int ShowMessageBox(const char* text) { return plat::MessageBox(text, kMessageBoxTitle); }

void GetLastErrorText(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  snprintf(buffer, static_cast<size_t>(size), "%s", "(Error message lookup failed)");
  int code = plat::LastError();
  if (code) snprintf(buffer, static_cast<size_t>(size), "%s", plat::ErrorText(code).c_str());
}

int PumpMessage() {
  plat::Message message;
  for (;;) {
    ++g_waitDepth;
    const int got = plat::GetMessage(&message);
    --g_waitDepth;
    if (!got) {
      PostQuit();
      return 1;
    }
    // Thread messages and other windows' messages are dropped here.
    if (message.window != g_mainWindow || !g_mainWindow) continue;
    plat::TranslateMessage(message);
    plat::DispatchMessage(message);
    return 1;
  }
}

int ASleep(unsigned milliseconds) {
  if (!plat::SetTimer(g_mainWindow, kSleepTimerId, milliseconds)) return 0;
  ++g_sleepDepth;
  plat::Message message;
  for (;;) {
    ++g_waitDepth;
    const int got = plat::GetMessage(&message);
    --g_waitDepth;
    if (!got) break;
    if (message.window == g_mainWindow && message.message == WM_TIMER && message.wParam == kSleepTimerId) {
      --g_sleepDepth;
      if (!plat::KillTimer(g_mainWindow, kSleepTimerId)) {
        SetLastErrorText("ERROR (ASleep): Failed to kill timer");
        return 0;
      }
      return 1;
    }
    plat::TranslateMessage(message);
    plat::DispatchMessage(message);
  }
  --g_sleepDepth;
  plat::KillTimer(g_mainWindow, kSleepTimerId);
  PostQuit();
  return 1;
}

unsigned char GetASleepDepth() { return g_sleepDepth; }

int IsInNestedWait() { return g_waitDepth > 0; }

void FailRun() { g_runFailed = 1; }

int SleepMs(unsigned milliseconds) {
  // No messages are taken, so the wait is slept in slices with a look for a
  // close between them: a wait of weeks still ends when the window closes
  // (headless: on the virtual clock).
  const unsigned most = plat::CloseCheckSlice();
  while (milliseconds > 0) {
    if (IsClosing()) return 0;
    const unsigned slice = milliseconds < most ? milliseconds : most;
    plat::Sleep(slice);
    milliseconds -= slice;
  }
  return 1;
}

int StartGameTimer(unsigned period) { return plat::SetTimer(g_mainWindow, kGameTimerId, period); }

int StopGameTimer() { return plat::KillTimer(g_mainWindow, kGameTimerId); }

void PostQuit() {
  plat::PostQuitMessage(0);
  g_quitFlag = 1;
}

int IsQuitPosted() { return g_quitFlag; }

int IsClosing() { return g_quitFlag || plat::IsCloseWaiting(); }

void FormatLocalTime(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  plat::LocalTime now;
  plat::GetLocalTime(&now);
  snprintf(buffer, static_cast<size_t>(size), "H:%d M:%d S:%d MS:%d", now.hour, now.minute, now.second,
           now.millisecond);
}

int GetTimeSeed() {
  plat::LocalTime now;
  plat::GetLocalTime(&now);
  return now.second * now.millisecond;
}

int DisplayScaledBitmap(const void* pixels, int width, int height, int x, int y, int fx, int fy) {
  if (!pixels) return 0;
  if (IsWindowClosedByQuit()) return 1;
  if (!plat::IsWindow(g_mainWindow)) {
    SetLastErrorText("ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
    return 0;
  }
  if (!plat::BlitScaled(pixels, width, height, x, y, fx, fy)) {
    SetLastErrorText("ERROR (DisplayScaledBitmap): Failed to draw bitmap");
    return 0;
  }
  return 1;
}

int RefreshWindow() {
  PumpMessage();
  plat::InvalidateWindow(g_mainWindow, 1);
  PumpMessage();
  return 1;
}

int64_t SendPaint() { return FrameworkWndProc(g_mainWindow, WM_PAINT, 0, 0); }

void ValidateWindow() { plat::ValidateWindow(g_mainWindow); }
