// The one thread message queue with Win32's order of taking: posted and input
// messages first (a character from TranslateMessage before anything else), then
// the quit message, then paint, then due timers; only when none is waiting
// does the backend wait for input or the next timer.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "platform/backend.h"
#include "platform/colours.h"
#include "platform/framebuffer.h"
#include "platform/key_codes.h"
#include "platform/startup.h"
#include "platform/run_end.h"
#include "platform/timers.h"
#include "platform/window_events.h"

namespace plat {
namespace {

// A window side is cut to this, as a system cuts a window to what it can
// show: a mistyped size must not take gigabytes of picture (8192 x 8192 is
// 256 MB, and the largest texture many graphics cards take).
constexpr int kMaxClientSide = 8192;

struct WindowClass {
  WndProc proc = nullptr;
  int whiteBackground = 0;
};

// A destroyed window keeps its record with alive at 0, so an old id in a queued message finds no
// window; ids are not reused before QueueReset. invalid asks for a WM_PAINT, erase for a
// background fill when the window is next validated.
struct Window {
  std::string className;
  int alive = 1;
  int invalid = 0;
  int erase = 0;
  int width = 0, height = 0;
  int shown = 0;  // the backend's window (the first one created)
};

struct Timer {
  WindowId window;
  unsigned id;
  unsigned period;
  uint64_t due;
  uint64_t order;  // creation order breaks ties
};

std::map<std::string, WindowClass> g_classes;
std::map<WindowId, Window> g_windows;
WindowId g_nextWindow = 1;
WindowId g_shownWindow = 0;
std::deque<Message> g_queue;
// How many of the queued messages close the window or quit: a blocking
// sleep asks after every slice, and the queue may hold a whole typed script.
int g_closesQueued = 0;
int ClosesWindow(const Message& message) { return message.message == WM_CLOSE || message.message == WM_QUIT; }
// Messages that close or quit have to enter here, so that g_closesQueued matches the queue;
// TakeWaiting subtracts what it removes.
void Queue(const Message& message) {
  g_closesQueued += ClosesWindow(message);
  g_queue.push_back(message);
}
std::vector<Timer> g_timers;
uint64_t g_timerOrder = 0;
int g_quitPosted = 0;
int g_quitCode = 0;
int g_closeSent = 0;
ScriptEndHook g_scriptEndHook = nullptr;
void* g_scriptEndContext = nullptr;
RunEndCheck g_runEndCheck = nullptr;
// Shift and Ctrl as they stood at the last key message taken, not as the keyboard is now: with
// keys typed ahead, IsKeyDown answers for the key being handled.
unsigned char g_shiftDown = 0, g_ctrlDown = 0;

Window* FindWindow(WindowId id) {
  auto found = g_windows.find(id);
  return found == g_windows.end() || !found->second.alive ? nullptr : &found->second;
}

WndProc ProcOf(WindowId id) {
  Window* window = FindWindow(id);
  if (!window) return nullptr;
  auto found = g_classes.find(window->className);
  return found == g_classes.end() ? nullptr : found->second.proc;
}

void Taken(const Message& message) {
  if (message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR) {
    g_shiftDown = message.shift;
    g_ctrlDown = message.ctrl;
  }
}

// Takes the first waiting message without waiting; 1 when one was there.
int TakeWaiting(Message* out) {
  if (!g_queue.empty()) {
    *out = g_queue.front();
    g_queue.pop_front();
    g_closesQueued -= ClosesWindow(*out);
    Taken(*out);
    return 1;
  }
  // The quit flag is looked at only once the queue is empty, so messages posted after
  // PostQuitMessage still come first. Clearing the flag delivers the quit once.
  if (g_quitPosted) {
    g_quitPosted = 0;
    *out = Message{};
    out->message = WM_QUIT;
    out->wParam = static_cast<uint64_t>(g_quitCode);
    return 1;
  }
  // The invalid flag stays set here; ValidateWindow clears it. A window procedure that handles
  // WM_PAINT without validating gets it again on the next take, and timers do not get their turn.
  for (auto& [id, window] : g_windows) {
    if (window.alive && window.invalid) {
      *out = Message{};
      out->window = id;
      out->message = WM_PAINT;
      return 1;
    }
  }
  uint64_t now = CurrentBackend()->Now();
  Timer* next = nullptr;
  for (Timer& timer : g_timers)
    if (timer.due <= now && (!next || timer.due < next->due || (timer.due == next->due && timer.order < next->order)))
      next = &timer;
  if (next) {
    // Counted from now and not from the old due time, so late ticks merge: period 100, due at 1000
    // and taken at 1350 gives one WM_TIMER and the next at 1450. A period of 0 counts as 1, or the
    // timer would be due again at once.
    next->due = now + std::max(1u, next->period);
    *out = Message{};
    out->window = next->window;
    out->message = WM_TIMER;
    out->wParam = next->id;
    return 1;
  }
  return 0;
}

uint64_t NextTimerDue() {
  uint64_t due = UINT64_MAX;
  for (const Timer& timer : g_timers) due = std::min(due, timer.due);
  return due;
}

void ShowPicture() {
  int width = 0, height = 0;
  const uint32_t* pixels = FramebufferPixels(&width, &height);
  if (pixels && g_shownWindow) CurrentBackend()->Present(pixels, width, height, CurrentCaret());
}

}  // namespace

// Init calls this after the backend has started, and Shutdown before it is released. Windows go
// without a WM_DESTROY, and the hooks go too, so a hook or check has to be set after Init.
// g_timerOrder runs on, as only the order between timers counts.
void QueueReset() {
  g_classes.clear();
  g_windows.clear();
  g_nextWindow = 1;
  g_shownWindow = 0;
  std::deque<Message>().swap(g_queue);  // its blocks too: a new start holds none of the last one's
  g_closesQueued = 0;
  g_timers.clear();
  g_quitPosted = 0;
  g_quitCode = 0;
  g_closeSent = 0;
  g_shiftDown = g_ctrlDown = 0;
  g_scriptEndHook = nullptr;
  g_scriptEndContext = nullptr;
  g_runEndCheck = nullptr;
}

void SetRunEndCheck(RunEndCheck check) { g_runEndCheck = check; }

void SetScriptEndHook(ScriptEndHook hook, void* context) {
  g_scriptEndHook = hook;
  g_scriptEndContext = context;
}

int IsWindowClassRegistered(const char* className) {
  return className && g_classes.count(className) ? 1 : 0;
}

int RegisterWindowClass(const char* className, WndProc proc, int whiteBackground) {
  if (!className || !proc || g_classes.count(className)) return 0;
  g_classes[className] = WindowClass{proc, whiteBackground};
  return 1;
}

// Only a window created while none is shown gets the backend's window and the framebuffer; others
// are records that receive messages. Nothing is sent to the window procedure during creation.
int CreateWindow(const char* className, const char* title, int fullScreen, int width, int height,
                 WindowId* out) {
  if (!className || !g_classes.count(className) || !CurrentBackend()) return 0;
  Window window;
  window.className = className;
  if (fullScreen) CurrentBackend()->ScreenSize(&width, &height);
  if (width < 1 || height < 1) return 0;
  width = std::min(width, kMaxClientSide);
  height = std::min(height, kMaxClientSide);
  if (!g_shownWindow) {
    // The size goes in by pointer, and the framebuffer is made with what the backend leaves there.
    // If that fails, the backend's window is closed again and no id is used up.
    if (!CurrentBackend()->OpenWindow(title ? title : "", fullScreen, &width, &height)) return 0;
    if (!FramebufferReset(width, height, g_classes[className].whiteBackground ? 0xFFFFFF : 0)) {
      CurrentBackend()->CloseWindow();
      return 0;
    }
    window.shown = 1;
  }
  window.width = width;
  window.height = height;
  window.invalid = 1;
  window.erase = 1;
  WindowId id = g_nextWindow++;
  g_windows[id] = window;
  if (window.shown) g_shownWindow = id;
  if (out) *out = id;
  return 1;
}

int DestroyWindow(WindowId id) {
  Window* window = FindWindow(id);
  if (!window) return 0;
  // WM_DESTROY goes out while the window is still alive, so its handler can use the window. The
  // handler may change the window table, hence the second lookup; a window gone by then counts as
  // destroyed.
  SendMessage(id, WM_DESTROY, 0, 0);
  window = FindWindow(id);
  if (!window) return 1;
  window->alive = 0;
  g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                [id](const Timer& timer) { return timer.window == id; }),
                 g_timers.end());
  if (id == g_shownWindow) {
    CurrentBackend()->CloseWindow();
    g_shownWindow = 0;
  }
  return 1;
}

int IsWindow(WindowId id) { return FindWindow(id) ? 1 : 0; }

int GetClientSize(WindowId id, int* width, int* height) {
  Window* window = FindWindow(id);
  if (!window) return 0;
  if (width) *width = window->width;
  if (height) *height = window->height;
  return 1;
}

void GetScreenSize(int* width, int* height) {
  int w = 0, h = 0;
  if (CurrentBackend()) CurrentBackend()->ScreenSize(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

void ResizeClient(int width, int height) {
  Window* window = FindWindow(g_shownWindow);
  if (!window || width < 1 || height < 1) return;
  width = std::min(width, kMaxClientSide);
  height = std::min(height, kMaxClientSide);
  if (window->width == width && window->height == height) return;
  if (!FramebufferReset(width, height, g_classes[window->className].whiteBackground ? 0xFFFFFF : 0)) return;
  window->width = width;
  window->height = height;
  window->invalid = 1;
  window->erase = 1;
}

void InvalidateMain() { InvalidateWindow(g_shownWindow, 0); }

// Takes messages in TakeWaiting's order; when none waits, it shows the picture and blocks in
// WaitEvents. A zero from WaitEvents means nothing more can come: then the script-end hook, the
// run-end check and one WM_CLOSE are tried in turn, and what they bring is taken by going round
// the loop again. Returns 0 for WM_QUIT, else 1.
int GetMessage(Message* out) {
  Message dummy;
  if (!out) out = &dummy;
  for (;;) {
    if (TakeWaiting(out)) return out->message == WM_QUIT ? 0 : 1;
    ShowPicture();
    if (CurrentBackend()->WaitEvents(NextTimerDue())) continue;
    if (g_scriptEndHook && g_scriptEndHook(g_scriptEndContext)) continue;
    // Once, before the close: what the check leaves waiting is taken first.
    if (RunEndCheck check = g_runEndCheck) {
      // Cleared before the call, so a check that runs a message loop of its own does not start
      // itself again.
      g_runEndCheck = nullptr;
      check();
      continue;
    }
    // Nothing can arrive any more (the key script is played out): close the
    // window, as a player would, so that every run ends.
    if (g_shownWindow && !g_closeSent) {
      // Sent once: if the window outlives its WM_CLOSE and the wait ends empty again, the loop
      // falls through to the WM_QUIT below.
      g_closeSent = 1;
      PostMessage(g_shownWindow, WM_CLOSE, 0, 0);
      continue;
    }
    *out = Message{};
    out->message = WM_QUIT;
    return 0;
  }
}

// Neither waits, shows the picture nor asks the backend for input. It returns 1 for WM_QUIT too,
// so the caller has to look at the message, which is removed even when out is null.
int PeekMessage(Message* out) {
  Message dummy;
  return TakeWaiting(out ? out : &dummy);
}

int IsCloseWaiting() {
  // Input that has arrived is queued; the clock is not moved on.
  Backend* backend = CurrentBackend();
  // A deadline of now makes this a poll. It has to run before the count is read, since polling may
  // queue a close. A zero result means the input is over and counts as a close, unless a
  // script-end hook could still keep the run going.
  if (backend && !backend->WaitEvents(backend->Now()) && !g_scriptEndHook) return 1;
  if (g_quitPosted) return 1;
  return g_closesQueued > 0;
}

// Ctrl is decided before the typed character: Ctrl+C has vk 67 and gives 67 - 65 + 1 = 3, while
// Ctrl with a key not listed gives no character at all.
void TranslateMessage(const Message& message) {
  if (message.message != WM_KEYDOWN) return;
  int vk = static_cast<int>(message.wParam);
  unsigned char ch = 0;
  if (message.ctrl && vk >= 'A' && vk <= 'Z')
    ch = static_cast<unsigned char>(vk - 'A' + 1);
  else if (message.ctrl && vk == VK_BACK)
    ch = 127;
  else if (message.ctrl && vk == VK_RETURN)
    ch = 10;
  else if (message.ctrl)
    ch = 0;
  else if (message.typed)
    ch = message.typed;
  else if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB || vk == VK_SPACE)
    ch = static_cast<unsigned char>(vk);
  if (!ch) return;
  Message character = message;
  character.message = WM_CHAR;
  character.wParam = ch;
  character.typed = 0;
  // Put at the front, so the character follows its key even with more keys queued. Queue's count
  // is not needed, as a WM_CHAR closes nothing.
  g_queue.push_front(character);
}

int64_t DispatchMessage(const Message& message) {
  WndProc proc = ProcOf(message.window);
  if (!proc) return 0;
  return proc(message.window, message.message, message.wParam, message.lParam);
}

int64_t SendMessage(WindowId window, unsigned message, uint64_t wParam, int64_t lParam) {
  WndProc proc = ProcOf(window);
  if (!proc) return 0;
  return proc(window, message, wParam, lParam);
}

int64_t DefWindowProc(WindowId window, unsigned message, uint64_t, int64_t) {
  if (message == WM_PAINT) {
    ValidateWindow(window);
  } else if (message == WM_CLOSE) {
    DestroyWindow(window);
  }
  return 0;
}

int PostMessage(WindowId window, unsigned message, uint64_t wParam, int64_t lParam) {
  if (window && !FindWindow(window)) return 0;
  Message posted;
  posted.window = window;
  posted.message = message;
  posted.wParam = wParam;
  posted.lParam = lParam;
  // Stamped with the current state because Taken copies these from key messages: a posted
  // WM_KEYDOWN would otherwise change what IsKeyDown reports.
  posted.shift = g_shiftDown;
  posted.ctrl = g_ctrlDown;
  Queue(posted);
  return 1;
}

void PostInput(const Message& message) {
  Message input = message;
  if (!input.window) input.window = g_shownWindow;
  if (!FindWindow(input.window)) return;
  Queue(input);
}

// The repeat of a held key gets lParam 0x40000001 and a release 0xC0000001, since 3 << 30 sets bit
// 30 as well as bit 31.
void PostKey(int vk, int down, unsigned char typed, int shift, int ctrl, int repeat) {
  Message key;
  key.window = g_shownWindow;
  key.message = down ? WM_KEYDOWN : WM_KEYUP;
  key.wParam = static_cast<uint64_t>(vk);
  // Win32's key data: repeat count 1, bit 30 for a key that was already down,
  // bit 31 for a release.
  key.lParam = 1 | (repeat ? (1LL << 30) : 0) | (down ? 0 : (3LL << 30));
  key.typed = typed;
  key.shift = static_cast<unsigned char>(shift ? 1 : 0);
  key.ctrl = static_cast<unsigned char>(ctrl ? 1 : 0);
  PostInput(key);
}

void PostQuitMessage(int code) {
  g_quitPosted = 1;
  g_quitCode = code;
}

int IsKeyDown(int vk) {
  if (vk == VK_SHIFT) return g_shiftDown;
  if (vk == VK_CONTROL) return g_ctrlDown;
  return 0;
}

void InvalidateWindow(WindowId id, int erase) {
  Window* window = FindWindow(id);
  if (!window) return;
  window->invalid = 1;
  if (erase) window->erase = 1;
}

// The background is filled here, so a paint handler has to validate before it draws, or the fill
// would wipe its drawing. Only the shown window is filled, as the framebuffer is its picture.
void ValidateWindow(WindowId id) {
  Window* window = FindWindow(id);
  if (!window) return;
  if (window->erase && window->shown) {
    int width = 0, height = 0;
    FramebufferPixels(&width, &height);
    FillRect(0, 0, width, height, g_classes[window->className].whiteBackground ? RGB(255, 255, 255) : 0);
  }
  window->invalid = 0;
  window->erase = 0;
}

int SetTimer(WindowId window, unsigned id, unsigned milliseconds) {
  if (!FindWindow(window)) return 0;
  // At least 1 ahead: clock 5000 and 0 milliseconds give 5001. Setting a timer again moves its due
  // time but keeps its place among ties.
  uint64_t due = CurrentBackend()->Now() + std::max(1u, milliseconds);
  for (Timer& timer : g_timers)
    if (timer.window == window && timer.id == id) {
      timer.period = milliseconds;
      timer.due = due;
      return 1;
    }
  g_timers.push_back(Timer{window, id, milliseconds, due, g_timerOrder++});
  return 1;
}

int KillTimer(WindowId window, unsigned id) {
  auto found = std::find_if(g_timers.begin(), g_timers.end(), [&](const Timer& timer) {
    return timer.window == window && timer.id == id;
  });
  if (found == g_timers.end()) return 0;
  // WM_TIMER is made when taken, so a killed timer leaves nothing behind.
  g_timers.erase(found);
  return 1;
}

}  // namespace plat
