// The script keyword table, the names of the script result states and the
// wildcard match of conversation keywords.
#pragma once

#include <cstdint>
#include <span>

// IDs 1 to 22 are the engine's own control commands, 23 and up the game
// commands; 20 (Def) marks a statement that is data for others; 186 (Test)
// loads but is no command.
inline constexpr uint16_t kScriptCommandDef = 20;
inline constexpr uint16_t kScriptCommandTest = 186;
inline constexpr uint16_t kLastScriptCommandID = 186;

enum class ScriptCommandKind : uint8_t { kEngine, kGame };
// A minimum argument count not known yet: it is set with the command's handler.
inline constexpr int8_t kMinArgsUnstated = -1;

// One row of the keyword table (script_keyword_list.h).
struct ScriptKeywordInfo {
  const char* keyword;
  uint16_t id;
  const char* messageName;  // the word in the command's "SCRIPT ERROR (%s)" lines
  int8_t minArgs;           // positional arguments it needs, or kMinArgsUnstated
  ScriptCommandKind kind;
};

// Every keyword, in ID order.
std::span<const ScriptKeywordInfo> GetScriptKeywordTable();
// The first row with the ID; null for an ID no keyword gives.
const ScriptKeywordInfo* FindScriptKeyword(uint16_t id);

// The command ID of a statement keyword (exact, case-sensitive); 0 for any other text.
uint16_t GetScriptCommandID(const char* keyword);
// Result states of a statement and of a run, the numbers of their names.
inline constexpr uint8_t kScriptNorm = 0;
inline constexpr uint8_t kScriptError = 1;
inline constexpr uint8_t kScriptAbort = 2;
inline constexpr uint8_t kScriptInc = 3;
inline constexpr uint8_t kScriptTrm = 4;
inline constexpr uint8_t kScriptRestart = 5;
inline constexpr uint8_t kScriptEnd = 6;
// NORM 0, ERROR 1, ABORT 2, INC 3, TRM 4, RESTART 5, END 6; any other text is
// read as a number (atoi, low 8 bits).
uint8_t GetScriptStateID(const char* text);
// Walks both texts with the letters a to z folded to upper case: a "*" in
// the keyword matches whatever rest of the input; otherwise both end together. 1 / 0.
int MatchKeyWord(const char* input, const char* keyword);
