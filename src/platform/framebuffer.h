// The retained picture of the client area, what draws on it, the caret over
// it and its screenshot.
#pragma once

#include <cstdint>

#include "platform/colours.h"

namespace plat {

// Pixels of the client area, 4 bytes each: blue, green, red, spare; top row first.
uint32_t* Framebuffer(int* width, int* height);
// Its size alone, which draws nothing.
void FramebufferSize(int* width, int* height);
void FillRect(int x, int y, int width, int height, COLORREF colour);
// Draws a bottom-up 32-bit picture (first row in memory = bottom row) at
// integer factors, nearest neighbour, clipped to the client area. 1 / 0.
int BlitScaled(const void* pixels, int width, int height, int x, int y, int fx, int fy);
// Moves the pixels inside a rectangle by dy rows (negative: up); what moves
// past its edge is dropped, the rows left behind keep their pixels. Only a
// rectangle wholly inside the client area is moved. 1 / 0.
int ScrollRect(int x, int y, int width, int height, int dy);
// A drawer that remembers what it drew on a rectangle takes a keep on it after
// drawing, and later redraws only what it changed while the keep holds. Any
// other drawing on the rectangle, a new or resized picture, handing out the
// picture's pointer or another keep ends it. A token, never 0.
int KeepArea(int x, int y, int width, int height);
int IsAreaKept(int token);  // 1 while that keep holds

// A block caret over the picture; hidden on creation, Win32's counted hide/show.
int CreateCaret(int width, int height);
int DestroyCaret();
int ShowCaret();
int HideCaret();
int SetCaretPos(int x, int y);

// Writes the framebuffer (with the caret) as a PNG file. 1 / 0.
int SaveScreenshot(const char* path);

}  // namespace plat
