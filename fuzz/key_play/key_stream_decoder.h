// An input of the key-stream target as key-script lines: pairs of bytes,
// each a kind and a value. The kinds draw from the game's own key table
// (every built-in command key with the modifiers its row asks for), the
// moves, the keys that menus and prompts take, words and numbers typed at a
// prompt (with the field edges), waits of the virtual clock, and any key
// of the keyboard with any modifiers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "key_play/key_play.h"
#include "ui/key_table.h"
#include "ui/keymap.h"

namespace key_stream {

// The most keys an input gives: a run stays well under a second or two.
inline constexpr size_t kMostActions = 96;

// What menus, prompts and questions take.
inline const char* const kAnswerKeys[] = {"RETURN", "ESCAPE", "Y", "N", "SPACE", "1", "2", "3", "4", "5",
                                          "6",      "7",      "8", "9", "0",     "UP", "DOWN", "LEFT", "RIGHT",
                                          "BACKSPACE", "A", "B", "C", "D", "E", "H", "L", "M", "P", "Q", "R",
                                          "S", "T", "V", "X"};
// Words typed at a prompt: the demo's conversation keywords, save names,
// and a name no file system takes.
inline const char* const kWords[] = {"JOIN",  "HELP",  "BYE",   "MAREN", "WOLF",  "MINE",   "ELDER",
                                     "BOAT",  "HORSE", "TRADE", "NAME",  "JOB",   "AMULET", "start",
                                     "alpha", "",      "x",     "..\\..\\out", "a\\b", "*?<>|",
                                     "a very long name that goes on past every field the game has for one"};
// Numbers typed at a prompt, with the edges of every field.
inline const char* const kNumbers[] = {"0",     "1",     "2",          "3",           "9",          "10",
                                       "-1",    "99",    "100",        "127",         "128",        "255",
                                       "256",   "32767", "32768",      "-32768",      "-32769",     "65535",
                                       "65536", "99999", "2147483647", "2147483648",  "-2147483648", "4294967296",
                                       "99999999999999999999", "1e5", "+5", "5x"};
// Every key a key script names.
inline const char* const kAnyKeys[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "F1", "F2", "F3", "F4",
    "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "BACKSPACE", "TAB", "RETURN", "ESCAPE", "SPACE",
    "PRIOR", "NEXT", "END", "HOME", "LEFT", "UP", "RIGHT", "DOWN", "INSERT", "DELETE", "SEMICOLON", "EQUALS",
    "COMMA", "MINUS", "PERIOD", "SLASH", "BACKQUOTE", "LBRACKET", "BACKSLASH", "RBRACKET", "QUOTE"};
inline const char* const kMoves[] = {"UP", "DOWN", "LEFT", "RIGHT"};

enum Kind : uint8_t { kCommand, kMove, kAnswer, kWord, kNumber, kWait, kAnyKey, kKindCount };
// Of every 16 kind bytes: command keys 5, moves 4, answers 3, and one each.
inline constexpr Kind kKindOf[16] = {kCommand, kCommand, kCommand, kCommand, kCommand, kMove, kMove, kMove,
                                     kMove,    kAnswer,  kAnswer,  kAnswer,  kWord,    kNumber, kWait, kAnyKey};

// One action for a pair of bytes.
inline std::string Action(uint8_t kindByte, uint8_t value) {
  switch (kKindOf[kindByte % 16]) {
    case kCommand: {
      const std::span<const CBuiltInKey> keys = BuiltInKeys();
      const CBuiltInKey& row = keys[value % keys.size()];
      const std::string name =
          key_play::KeyName(row.key, (row.modifiers & kKeyModCtrl) != 0, (row.modifiers & kKeyModShift) != 0);
      return name.empty() ? "" : "key " + name + "\n";
    }
    case kMove:
      return "key " + std::string(kMoves[value % std::size(kMoves)]) + "\n";
    case kAnswer:
      return "key " + std::string(kAnswerKeys[value % std::size(kAnswerKeys)]) + "\n";
    case kWord: {
      const std::string word = kWords[value % std::size(kWords)];
      return (word.empty() ? "" : "text " + word + "\n") + "key RETURN\n";
    }
    case kNumber:
      return "text " + std::string(kNumbers[value % std::size(kNumbers)]) + "\nkey RETURN\n";
    case kWait:
      return "wait " + std::to_string(100 + 20 * value) + "\n";
    case kAnyKey: {
      const char* modifiers[] = {"", "", "CTRL+", "SHIFT+", "CTRL+SHIFT+"};
      return "key " + std::string(modifiers[(kindByte >> 4) % std::size(modifiers)]) +
             kAnyKeys[value % std::size(kAnyKeys)] + "\n";
    }
    case kKindCount:
      break;
  }
  return "";
}

inline std::string DecodeKeys(const uint8_t* data, size_t size) {
  std::string keys;
  size_t actions = 0;
  for (size_t at = 0; at + 1 < size && actions < kMostActions; at += 2, ++actions) keys += Action(data[at], data[at + 1]);
  return keys;
}

// A seed for a start point: waits and a pass, no step: the places a step
// or two away are the search's to find.
inline std::vector<uint8_t> EncodeSeed(uint8_t start) { return {start, 14, 0, 14, 0, 9, 4, 14, 0}; }

// A key script as an input from a start point: each of its lines (a text
// with the RETURN after it as one) the first pair of bytes that decodes to
// it, a wait the nearest the decoder gives. Comments and lines no pair
// gives are left out. Long seeds made of the end-to-end tests' scripts
// take the search where a few random actions never go.
inline std::vector<uint8_t> EncodeScript(uint8_t start, const std::string& script) {
  std::vector<std::pair<std::string, std::pair<uint8_t, uint8_t>>> actions;
  for (int kind = 0; kind < 16; ++kind)
    for (int value = 0; value < 256; ++value)
      if (kKindOf[kind] != kWait) {
        const std::string action = Action(static_cast<uint8_t>(kind), static_cast<uint8_t>(value));
        bool known = false;
        for (const auto& [text, pair] : actions) known = known || text == action;
        if (!known && !action.empty())
          actions.push_back({action, {static_cast<uint8_t>(kind), static_cast<uint8_t>(value)}});
      }
  std::vector<std::string> lines;
  for (size_t at = 0; at < script.size();) {
    const size_t end = script.find('\n', at);
    const std::string line = script.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? script.size() : end + 1;
    if (!line.empty() && line[0] != '#' && line.rfind("shot ", 0) != 0) lines.push_back(line);
  }
  std::vector<uint8_t> seed = {start};
  for (size_t i = 0; i < lines.size() && seed.size() < 1 + 2 * kMostActions; ++i) {
    if (lines[i].rfind("wait ", 0) == 0) {
      const long wait = std::strtol(lines[i].c_str() + 5, nullptr, 10);
      const long value = (wait - 100) / 20;
      seed.push_back(14);
      seed.push_back(static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value));
      continue;
    }
    std::string action = lines[i] + "\n";
    if (lines[i].rfind("text ", 0) == 0 && i + 1 < lines.size() && lines[i + 1] == "key RETURN") {
      action += "key RETURN\n";
      ++i;
    }
    for (const auto& [text, pair] : actions)
      if (text == action) {
        seed.push_back(pair.first);
        seed.push_back(pair.second);
        break;
      }
  }
  return seed;
}

}  // namespace key_stream
