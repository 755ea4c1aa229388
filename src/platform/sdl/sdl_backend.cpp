// The SDL2 backend: a real window, the keyboard, the clipboard and sound.
#include <SDL.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/key_codes.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/timers.h"
#include "platform/window_events.h"

namespace plat {
namespace {

// Time the caret stays in one state, so a full on-and-off cycle takes 1060 ms.
constexpr uint64_t kCaretBlinkMs = 530;

// The displays the environment names ("DISPLAY=:0"), or nothing.
std::string NamedDisplays() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = getenv(variable);
    // A variable set to an empty string counts as not set. With both set the result reads like
    // "DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0".
    if (!value || !*value) continue;
    if (!named.empty()) named += " and ";
    named += std::string(variable) + "=" + value;
  }
  return named;
}

struct KeyPair {
  SDL_Keycode key;
  int vk;
};

// The other keys by SDL's key code, which follows the keyboard layout.
const KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},      {SDLK_TAB, VK_TAB},           {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},     {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},       {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},           {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},        {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},           {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},         {SDLK_DOWN, VK_DOWN},         {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},       {SDLK_SEMICOLON, VK_OEM_1},   {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_PLUS, VK_OEM_PLUS},       {SDLK_COMMA, VK_OEM_COMMA},   {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},   {SDLK_SLASH, VK_OEM_2},       {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},   {SDLK_BACKSLASH, VK_OEM_5},   {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},         {SDLK_KP_8, VK_UP},           {SDLK_KP_2, VK_DOWN},
    {SDLK_KP_4, VK_LEFT},           {SDLK_KP_6, VK_RIGHT},
};

// Virtual keys as the system gives them on any layout: the digit row gives
// its digits by place (an AZERTY 1 types '&' but is still the key 1); a
// letter is the one the layout puts there (an AZERTY A is A), and where the
// layout has no Latin letter (Cyrillic, Greek) the letter of the key's place.
int VirtualKey(const SDL_Keysym& keysym) {
  SDL_Scancode place = keysym.scancode;
  SDL_Keycode key = keysym.sym;
  // SDL numbers the digit row 1 to 9 and then 0, so 0 needs its own test. The place of 3 is two
  // after that of 1 and gives '1' + 2 = '3'.
  if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) return '1' + (place - SDL_SCANCODE_1);
  if (place == SDL_SCANCODE_0) return '0';
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  // Keeps punctuation that a layout puts on a letter's place: on Dvorak the Z place types ';',
  // which must reach the table as VK_OEM_1 and not become Z. A Cyrillic letter has a key code
  // above 127 and takes the letter of its place.
  int typesAscii = key > 0 && key < 128;
  if (!typesAscii && place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return 'A' + (place - SDL_SCANCODE_A);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  for (const KeyPair& pair : kKeys)
    if (pair.key == key) return pair.vk;
  // No virtual key: Handle posts nothing for such a key.
  return 0;
}

// Turns SDL's events into the program's messages and shows its pixels in a window. WaitEvents
// pulls events and passes them to Handle, which posts messages; Present and the caret blink inside
// WaitEvents both draw through Show. The caret state is shared by these three, and sound goes
// straight to sdl_audio.
class SdlBackend : public Backend {
 public:
  // Sound ends first, while the backend still exists, because closing the voices runs the
  // done-callbacks of buffers still queued. The window's objects must go before the video
  // subsystem that made them.
  ~SdlBackend() override {
    sdl_audio::ShutdownAll();
    CloseWindow();
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  int Start(const LaunchOptions&) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      const std::string named = NamedDisplays();
      fprintf(stderr, "tarquell: no window can be opened%s%s: %s\n", named.empty() ? "" : " on ", named.c_str(),
              SDL_GetError());
      return 0;
    }
    // Set before the driver check below, so that the destructor also quits the subsystems when
    // Start refuses an unseen driver.
    started_ = 1;
    // Without a display SDL falls back to a window nobody sees, and the game
    // would wait for keys that cannot come. Only a driver asked for by name
    // (SDL_VIDEODRIVER) may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
    if (unseen && !getenv("SDL_VIDEODRIVER")) {
      // A display that is named but cannot be reached (a server gone, a
      // forwarded display closed) says which one failed.
      const std::string named = NamedDisplays();
      if (named.empty())
        fprintf(stderr,
                "tarquell: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                "--headless plays a key script without one\n");
      else
        fprintf(stderr,
                "tarquell: no window can be opened: the display (%s) cannot be reached; "
                "--headless plays a key script without one\n",
                named.c_str());
      return 0;
    }
    return 1;
  }

  uint64_t Now() override { return SDL_GetTicks64(); }

  // Returns once an event became a message or the deadline is reached; events that Handle ignores
  // only start another round. A deadline of UINT64_MAX means none. The caret blinks from here,
  // redrawing the current framebuffer, since nobody calls Present while the program waits.
  int WaitEvents(uint64_t deadline) override {
    for (;;) {
      uint64_t now = Now();
      if (caret_.visible && now >= nextBlink_) {
        blinkOn_ = !blinkOn_;
        // Counted from now, not from the missed time: after a long pause the caret toggles once
        // instead of catching up on every missed blink.
        nextBlink_ = now + kCaretBlinkMs;
        int width, height;
        const uint32_t* pixels = FramebufferPixels(&width, &height);
        if (pixels) Show(pixels, width, height);
      }
      uint64_t until = deadline;
      if (caret_.visible) until = std::min(until, nextBlink_);
      // With now 1000, deadline 5000 and the next blink at 1200 the wait is 200 ms. A time already
      // past gives 0, which still polls for one event. The cap keeps the value within int; a
      // longer wait just goes round the loop again. -1 waits without limit, when there is neither
      // a deadline nor a visible caret.
      int timeout = until == UINT64_MAX ? -1 : static_cast<int>(until > now ? std::min<uint64_t>(until - now, 1000000) : 0);
      SDL_Event event;
      int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
      if (got && Handle(event)) return 1;
      if (Now() >= deadline) return 1;
    }
  }

  void Sleep(unsigned milliseconds) override { SDL_Delay(milliseconds); }

  void LocalTimeAt(LocalTime* out) override {
    timeval now;
    gettimeofday(&now, nullptr);
    tm local;
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0: March 2024 is held as 124 and 2.
    out->year = local.tm_year + 1900;
    out->month = local.tm_mon + 1;
    out->day = local.tm_mday;
    out->hour = local.tm_hour;
    out->minute = local.tm_min;
    out->second = local.tm_sec;
    out->millisecond = static_cast<int>(now.tv_usec / 1000);
  }

  void ScreenSize(int* width, int* height) override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      *width = mode.w;
      *height = mode.h;
    } else {
      *width = 1024;
      *height = 768;
    }
  }

  // Width and height go in as the size wanted and come back as the size the window really got.
  // Full screen is a borderless window at the origin, in the size the caller gives, not a change
  // of display mode.
  int OpenWindow(const char* title, int fullScreen, int* width, int* height) override {
    Uint32 flags = SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE);
    window_ = SDL_CreateWindow(title, 0, 0, *width, *height, flags);
    if (!window_) return 0;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // Where no default renderer can be made, the software one is tried before giving up.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      CloseWindow();
      return 0;
    }
    SDL_GetWindowSize(window_, width, height);
    // SDL sends SDL_TEXTINPUT events only while text input is on; without them keys would arrive
    // with no characters.
    SDL_StartTextInput();
    return 1;
  }

  // The texture belongs to the renderer and the renderer to the window, so they go in that order.
  // The cleared pointers make a second call harmless, such as the destructor's, and make Show
  // return early.
  void CloseWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void Present(const uint32_t* pixels, int width, int height, const CaretView& caret) override {
    // A caret that stays where it was keeps its blink phase, so frequent repaints do not hold it
    // lit.
    if (caret.visible && (!caret_.visible || caret.x != caret_.x || caret.y != caret_.y)) {
      blinkOn_ = 1;  // a moved caret shows at once
      nextBlink_ = Now() + kCaretBlinkMs;
    }
    caret_ = caret;
    Show(pixels, width, height);
  }

  int MessageBox(const char* text, const char* title) override {
    // If the box cannot be shown the text goes to the standard error, and the caller gets 1 either
    // way.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, nullptr) != 0)
      fprintf(stderr, "%s: %s\n", title, text);
    return 1;
  }

  int GetClipboard(std::string* out) override {
    // SDL allocates this text, so it is converted into the caller's string before SDL_free. On
    // failure the caller's string is left alone.
    char* text = SDL_GetClipboardText();
    if (!text) return 0;
    *out = Utf8ToCp1252(text);
    SDL_free(text);
    return 1;
  }

  int SetClipboard(const std::string& text) override {
    return SDL_SetClipboardText(Cp1252ToUtf8(text).c_str()) == 0 ? 1 : 0;
  }

  int WaveDeviceCount() override { return sdl_audio::DeviceCount(); }
  // The callback normally runs on the delivery thread of sdl_audio, but buffers still queued at
  // WaveReset or WaveClose are reported on the thread that makes that call.
  WaveDevice WaveOpen(const WaveFormat& format, WaveDoneCallback callback, void* context) override {
    return sdl_audio::Open(format, callback, context);
  }
  int WaveWrite(WaveDevice device, WaveBuffer* buffer) override { return sdl_audio::Write(device, buffer); }
  int WaveReset(WaveDevice device) override { return sdl_audio::Reset(device); }
  int WaveClose(WaveDevice device) override { return sdl_audio::Close(device); }

 private:
  // 1 when the event became a message.
  int Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: {
        Message close;
        close.message = WM_CLOSE;
        PostInput(close);
        return 1;
      }
      case SDL_WINDOWEVENT:
        return HandleWindowEvent(event.window);
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int vk = VirtualKey(event.key.keysym);
        if (!vk) return 0;  // its character, if any, comes alone
        SDL_Keymod mods = SDL_GetModState();
        int shift = (mods & KMOD_SHIFT) ? 1 : 0, ctrl = (mods & KMOD_CTRL) ? 1 : 0;
        std::string typed;
        if (event.type == SDL_KEYDOWN) typed = TakeTypedText();
        // The first character travels with its key and the others follow as WM_CHAR. The cast
        // keeps characters above 127 positive: 0xE9 is passed as 233, not -23.
        PostKey(vk, event.type == SDL_KEYDOWN, typed.empty() ? 0 : static_cast<unsigned char>(typed[0]), shift,
                ctrl, event.key.repeat);
        // The test for empty is needed, as substr(1) throws on an empty string.
        PostCharacters(typed.empty() ? typed : typed.substr(1));
        return 1;
      }
      case SDL_TEXTINPUT: {
        // A character without its key (composed or from an input method).
        std::string text = Utf8ToCp1252(event.text.text);
        PostCharacters(text);
        // Text of which the conversion leaves nothing posts no message, so the wait goes on.
        return !text.empty();
      }
      default:
        return 0;
    }
  }

  int HandleWindowEvent(const SDL_WindowEvent& event) {
    Message message;
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        message.message = WM_CLOSE;
        PostInput(message);
        return 1;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        ResizeClient(event.data1, event.data2);
        return 1;
      case SDL_WINDOWEVENT_EXPOSED:
        InvalidateMain();
        return 1;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        message.message = WM_SETFOCUS;
        PostInput(message);
        return 1;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        message.message = WM_KILLFOCUS;
        PostInput(message);
        return 1;
      default:
        return 0;
    }
  }

  // What a key types, SDL queues as the event right after its key-down. Only
  // that one is the key's: a text event further on belongs to a key typed
  // later, and a key that types nothing (Home) must not take it.
  std::string TakeTypedText() {
    SDL_Event next;
    SDL_PumpEvents();
    // Peeking over all event types shows the head of the queue, whatever it is. Once that is known
    // to be text, the filtered get below removes that same event, so Handle does not post it a
    // second time.
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
      return "";
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return Utf8ToCp1252(next.text.text);
  }

  static void PostCharacters(const std::string& text) {
    // Read as unsigned so that characters above 127 do not reach wParam sign-extended.
    for (unsigned char ch : text) {
      Message character;
      character.message = WM_CHAR;
      character.wParam = ch;
      PostInput(character);
    }
  }

  void Show(const uint32_t* pixels, int width, int height) {
    if (!renderer_) return;
    // The texture is kept between frames and remade only when the frame's size changes. If making
    // it fails, the null pointer makes the next call try again.
    if (!texture_ || textureWidth_ != width || textureHeight_ != height) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
      textureWidth_ = width;
      textureHeight_ = height;
      if (!texture_) return;
    }
    void* target;
    int pitch;
    if (SDL_LockTexture(texture_, nullptr, &target, &pitch) != 0) return;
    // Copied row by row because the texture's pitch may be wider than the four bytes per pixel of
    // the frame.
    for (int y = 0; y < height; ++y)
      memcpy(static_cast<char*>(target) + y * pitch, pixels + static_cast<size_t>(y) * width, width * 4u);
    if (caret_.visible && blinkOn_) {
      // The caret is drawn into the texture only, so the caller's pixels stay untouched and the
      // next Show starts clean. It is clipped to the frame: x = -1 with width 2 draws column 0
      // alone. The XOR inverts the colour, white to black and black to white, so the caret stands
      // out on either.
      for (int y = std::max(0, caret_.y); y < std::min(height, caret_.y + caret_.height); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<char*>(target) + y * pitch);
        for (int x = std::max(0, caret_.x); x < std::min(width, caret_.x + caret_.width); ++x) row[x] ^= 0x00FFFFFF;
      }
    }
    SDL_UnlockTexture(texture_);
    SDL_RenderClear(renderer_);
    // Null rectangles stretch the whole texture over the whole window, whatever their two sizes.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  int started_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  // The caret as last given to Present; blinks between two calls redraw it from here.
  CaretView caret_;
  int blinkOn_ = 1;
  uint64_t nextBlink_ = 0;
};

}  // namespace

// Making the object does not touch SDL yet; Start does that and can fail.
std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace plat
