// The application shell: the run of an application (RunExeMain, which the
// library's entry point calls with the application's start and end), the
// main window and its window procedure, the outer and the nested message
// loops (key and line input, timed pauses), the two window timers, the quit
// flag, the clipboard, the start-up message box, the shared last-error text
// of the lowest layer, and the one routine that puts a picture into the
// window.
#pragma once

#include <cstdint>

#include "platform/window_events.h"

// The one receiver of every window message (the application object).
class CMessageHandler {
 public:
  virtual ~CMessageHandler() = default;
  // Nonzero: taken, and *result is the window procedure's return value.
  virtual int HandleMessage(plat::WindowId window, unsigned message, uint64_t wParam, int64_t lParam,
                            int64_t* result) = 0;
};

// A fresh shell: no window or handler, the quit flag and the pause depth
// cleared. Every run starts with it; tests that open the platform themselves call it.
void ResetShellState();
// A run of the application: appStart with the command line, the message
// loop while it succeeded, then appEnd. instance: the launcher's
// LaunchOptions (null: a real window with defaults). The application stands
// above the shell, so its start and end are handed down here.
int RunExeMain(int (*appStart)(const char*), void (*appEnd)(), void* instance, const char* commandLine);

inline constexpr const char* kMainWindowClass = "TQFW1MAINWND";
inline constexpr const char* kMainWindowTitle = "Tarquell Framework (v2.0)";
inline constexpr const char* kMessageBoxTitle = "MESSAGE, Tarquell Framework (v2.0)";
inline constexpr unsigned kGameTimerId = 1;
inline constexpr unsigned kSleepTimerId = 2;

void SetMessageHandler(CMessageHandler* handler);
int64_t FrameworkWndProc(plat::WindowId window, unsigned message, uint64_t wParam, int64_t lParam);
int CreateWindow(void* instance, const char* className, const char* title, int whiteBackground,
                 int fullScreen, int width, int height, plat::WindowId* out);
int CreateMainWindow(int whiteBackground, int fullScreen, int width, int height);
plat::WindowId GetMainWindow();  // 0 until CreateMainWindow succeeded
int GetClientSize(int* width, int* height);
int GetScreenSize(int* width, int* height);

// A new heap copy (free() it) of at most 1023 characters of the clipboard.
int GetClipboardText(char** text, int* length);
// At most 1023 characters; maximum <= 0 takes the whole text.
int SetClipboardText(const char* text, int maximum);
int ShowMessageBox(const char* text);
// The system's text for the last error.
void GetLastErrorText(char* buffer, int size);

// Nested loops.
int PumpMessage();
int ASleep(unsigned milliseconds);
unsigned char GetASleepDepth();
// Blocks without taking messages; 0 when a close came before the time was up.
int SleepMs(unsigned milliseconds);
int StartGameTimer(unsigned period);
int StopGameTimer();
void PostQuit();
int IsQuitPosted();
// For long work that takes no input: 1 when the program is being closed
// (quit posted, or a window close waiting); nothing waiting is taken.
int IsClosing();

// "H:%d M:%d S:%d MS:%d" of the local time.
void FormatLocalTime(char* buffer, int size);
int GetTimeSeed();

int DisplayScaledBitmap(const void* pixels, int width, int height, int x, int y, int fx, int fy);
int RefreshWindow();
int64_t SendPaint();
void ValidateWindow();

// The lowest layer's last failure, written instead of printing.
extern char g_lastErrorText[512];
void SetLastErrorText(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* GetLastErrorMessage();
