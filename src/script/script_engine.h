// CScriptEngine: one engine instance of the script runner. The game object
// holds the level-0 engine by value and may own a second one for the turn
// script; nested runs make their own.
//
// Only the state the game and the plug-in accessors read is here yet; the
// statement stepping, the Def arguments and the conversation keywords grow
// into this class with the script runner.
#pragma once

#include <cstdint>

// Result states of a script run.
inline constexpr uint8_t kScriptNorm = 0;
inline constexpr uint8_t kScriptError = 1;
inline constexpr uint8_t kScriptAbort = 2;
inline constexpr uint8_t kScriptInc = 3;
inline constexpr uint8_t kScriptTrm = 4;
inline constexpr uint8_t kScriptRestart = 5;
inline constexpr uint8_t kScriptEnd = 6;

class CScriptEngine {
 public:
  CScriptEngine() = default;
  CScriptEngine(const CScriptEngine&) = delete;
  CScriptEngine& operator=(const CScriptEngine&) = delete;

  uint8_t state = kScriptNorm;  // result state of the last statement run
  uint16_t pendingTag = 0;      // tag the engine goes on at (0: the next line)
};
