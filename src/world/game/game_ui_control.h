// The record the UI and the game object share, and the UI modes it holds.
// It lives below the UI so that the world can read and set it without
// depending on the application object.
#pragma once

#include <cstdint>

// The record the UI and the game object share: the mode that chooses the key
// handler, and the flags through which the game asks for work after a command.
struct CGameUIControl {
  uint8_t uiMode = 0;  // 0 none, 1 title menu, 2 overhead, 3 first person, 4 view map, 5 screen image
  uint8_t requestPending = 0;
  uint8_t gameEnded = 0;
  uint8_t saveOffered = 1;
  uint8_t displayChanged = 0;
};

inline constexpr uint8_t kUIModeNone = 0;
inline constexpr uint8_t kUIModeTitleMenu = 1;
inline constexpr uint8_t kUIModeOverhead = 2;
inline constexpr uint8_t kUIModeFirstPerson = 3;
inline constexpr uint8_t kUIModeViewMap = 4;
inline constexpr uint8_t kUIModeScreenImage = 5;
