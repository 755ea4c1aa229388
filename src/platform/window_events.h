// Windows and the one message queue that feeds them. Message numbers are the
// Windows ones, because data files and key maps store them.
#pragma once

#include <cstdint>

inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_ERASEBKGND = 0x0014;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_USER = 0x0400;

namespace plat {

using WindowId = int;  // 0 = no window (a thread message)
using WndProc = int64_t (*)(WindowId window, unsigned message, uint64_t wParam, int64_t lParam);

struct Message {
  WindowId window = 0;
  unsigned message = WM_NULL;
  uint64_t wParam = 0;
  int64_t lParam = 0;
  // For WM_KEYDOWN: the character this key types on the keyboard layout (0 = none
  // known); TranslateMessage uses it.
  unsigned char typed = 0;
  // Shift and Ctrl state when the message was produced.
  unsigned char shift = 0, ctrl = 0;
};

int IsWindowClassRegistered(const char* className);
int RegisterWindowClass(const char* className, WndProc proc, int whiteBackground);
// Windowed at the given size (the client area), or borderless at the screen's
// size. 1 and the window through out, or 0.
int CreateWindow(const char* className, const char* title, int fullScreen, int width, int height,
                 WindowId* out);
int DestroyWindow(WindowId window);
int IsWindow(WindowId window);
int GetClientSize(WindowId window, int* width, int* height);
void GetScreenSize(int* width, int* height);

// Blocking take. 0 for WM_QUIT (taken once the posted and input messages are
// drained), else 1. Before blocking, the framebuffer is shown.
int GetMessage(Message* out);
// Non-blocking take of the first waiting message; 1 when one was taken.
int PeekMessage(Message* out);
// Without waiting and without taking anything: 1 when a window close or a
// quit is waiting, or no input can ever arrive again.
int IsCloseWaiting();
// A key-down of a key that types a character posts WM_CHAR (taken next).
void TranslateMessage(const Message& msg);
int64_t DispatchMessage(const Message& msg);
int64_t SendMessage(WindowId window, unsigned message, uint64_t wParam, int64_t lParam);
int64_t DefWindowProc(WindowId window, unsigned message, uint64_t wParam, int64_t lParam);
int PostMessage(WindowId window, unsigned message, uint64_t wParam, int64_t lParam);
void PostQuitMessage(int code);
// GetKeyState's "down" bit for VK_SHIFT / VK_CONTROL, as of the last message taken.
int IsKeyDown(int vk);

// Paint: an invalid window gets WM_PAINT when the queue is empty.
void InvalidateWindow(WindowId window, int erase);
// BeginPaint + EndPaint: clears the invalid state, erasing the client area to
// the class background first when that was asked.
void ValidateWindow(WindowId window);

}  // namespace plat
