// What a backend gives the platform core: time, input, showing the picture,
// and the few services that differ between a real window and a headless run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/launch_options.h"
#include "platform/timers.h"
#include "platform/window_events.h"

namespace plat {

struct CaretView {
  int visible = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int Start(const LaunchOptions& options) = 0;
  virtual uint64_t Now() = 0;
  // Waits until input arrives (posted through PostInput) or the clock reaches
  // the deadline (UINT64_MAX: none). 0 when nothing can ever arrive again.
  virtual int WaitEvents(uint64_t deadline) = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
  // How long a blocking sleep may go between two looks for a close.
  virtual unsigned CloseCheckSlice() const { return 100; }
  virtual void LocalTimeAt(LocalTime* out) = 0;
  virtual void ScreenSize(int* width, int* height) = 0;
  virtual int OpenWindow(const char* title, int fullScreen, int* width, int* height) = 0;
  virtual void CloseWindow() = 0;
  virtual void Present(const uint32_t* pixels, int width, int height, const CaretView& caret) = 0;
  virtual int MessageBox(const char* text, const char* title) = 0;
  virtual int GetClipboard(std::string* out) = 0;
  virtual int SetClipboard(const std::string& text) = 0;
  virtual int WaveDeviceCount() = 0;
  virtual WaveDevice WaveOpen(const WaveFormat& format, WaveDoneCallback callback, void* context) = 0;
  virtual int WaveWrite(WaveDevice device, WaveBuffer* buffer) = 0;
  virtual int WaveReset(WaveDevice device) = 0;
  virtual int WaveClose(WaveDevice device) = 0;
  virtual std::vector<PlayedSound> PlayedSounds() { return {}; }
  // The key script, headless only.
  virtual int AppendScript(const char*) { return 0; }
};

std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeSdlBackend();
Backend* CurrentBackend();

// Input from a backend: a key-down or key-up with what it types, or a close.
void PostInput(const Message& message);
void PostKey(int vk, int down, unsigned char typed, int shift, int ctrl, int repeat);
// The main window's client area changed size (the framebuffer follows).
void ResizeClient(int width, int height);
void InvalidateMain();

// Platform-core pieces used across its files.
// 1, or 0 with the old picture kept when the memory cannot be had.
int FramebufferReset(int width, int height, uint32_t background);
void FramebufferFree();
// The picture to show or save, for reading only (plat::Framebuffer is for
// drawing anywhere).
const uint32_t* FramebufferPixels(int* width, int* height);
// The picture for drawing on rows top to bottom - 1 only.
uint32_t* FramebufferRows(int top, int bottom);
// The same for columns left to right - 1 of those rows only.
uint32_t* FramebufferArea(int left, int top, int right, int bottom);
// Columns left to right - 1 of rows top to bottom - 1 were just painted with
// this pixel alone (after FramebufferArea, which forgets what it hands out):
// a scroll then copies only the rest of those rows, and blank text over them
// paints nothing.
void NoteUniform(int left, int top, int right, int bottom, uint32_t pixel);
// The columns [*left, *right) that every row top to bottom - 1 is known to
// hold only this pixel in; empty (*left == *right) when none.
void UniformSpan(int top, int bottom, uint32_t pixel, int* left, int* right);
CaretView CurrentCaret();
// No path: no transcript, 1. 0 when the file cannot be made (errno says why).
int TranscriptOpen(const char* path);
// 0 when what was written did not all reach the file (after its message).
int TranscriptClose();
void FontsShutdown();
void QueueReset();

// Key names of the key script and their virtual keys; what a key types on a
// US layout.
int KeyNameToVk(const std::string& name);
unsigned char UsLayoutChar(int vk, int shift);
int UsLayoutKeyFor(unsigned char ch, int* vk, int* shift);

// CP1252 <-> Unicode.
uint32_t Cp1252ToUnicode(unsigned char ch);
unsigned char UnicodeToCp1252(uint32_t codepoint);  // 0 when it has none
std::string Cp1252ToUtf8(const std::string& text);
std::string Utf8ToCp1252(const std::string& text);

int WritePng(const char* path, const uint32_t* pixels, int width, int height);

}  // namespace plat
