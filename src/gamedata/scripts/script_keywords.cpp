/*
 * Turns words of script text into numbers and matches conversation keywords. The keyword rows are
 * expanded by a macro into a constant table; a search by ID walks it, while a search by word uses
 * a hash index built from it on first use.
 */
#include "gamedata/scripts/script_keywords.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "framework/utilities/checked_numbers.h"

namespace {

// The macro quotes the keyword and pastes the kind onto a k, so a row of kind Game becomes
// ScriptCommandKind::kGame.
constexpr ScriptKeywordInfo kScriptKeywords[] = {
#define TQ_SCRIPT_KEYWORD(keyword, id, messageName, minArgs, kind, handler) \
  {#keyword, id, messageName, minArgs, ScriptCommandKind::k##kind},
#include "gamedata/scripts/script_keyword_list.h"
#undef TQ_SCRIPT_KEYWORD
};

struct StateName {
  const char* name;
  uint8_t state;
};

constexpr StateName kScriptStates[] = {{"NORM", kScriptNorm}, {"ERROR", kScriptError}, {"ABORT", kScriptAbort},
                                       {"INC", kScriptInc},   {"TRM", kScriptTrm},     {"RESTART", kScriptRestart},
                                       {"END", kScriptEnd}};

int FoldLetter(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

std::span<const ScriptKeywordInfo> GetScriptKeywordTable() { return kScriptKeywords; }

const ScriptKeywordInfo* FindScriptKeyword(uint16_t id) {
  for (const ScriptKeywordInfo& entry : kScriptKeywords)
    if (entry.id == id) return &entry;
  return nullptr;
}

uint16_t GetScriptCommandID(const char* keyword) {
  if (!keyword) return 0;
  // Every line of every script is looked up here: the table's first entry of each keyword, by name.
  static const std::unordered_map<std::string_view, uint16_t> byKeyword = [] {
    // The keys are views of the table's string literals, which live as long as the program, so no
    // word is copied.
    std::unordered_map<std::string_view, uint16_t> index;
    for (const ScriptKeywordInfo& entry : kScriptKeywords) index.try_emplace(entry.keyword, entry.id);
    return index;
  }();
  auto found = byKeyword.find(keyword);
  return found == byKeyword.end() ? 0 : found->second;
}

uint8_t GetScriptStateID(const char* text) {
  if (!text) return 0;
  for (const StateName& entry : kScriptStates)
    if (strcmp(text, entry.name) == 0) return entry.state;
  // Only the low byte survives: "258" gives 2, the same state as ABORT.
  return LowByte(ParseInt64(text));
}

int MatchKeyWord(const char* input, const char* keyword) {
  if (!input || !keyword) return 0;
  for (;; ++input, ++keyword) {
    // Tested before the end of the input, so "GOLD*" matches "gold" as well as "golden", while
    // plain "GOLD" does not match "golden".
    if (*keyword == '*') return 1;
    if (!*input) return *keyword ? 0 : 1;
    if (!*keyword) return 0;
    if (FoldLetter(static_cast<unsigned char>(*input)) != FoldLetter(static_cast<unsigned char>(*keyword)))  // narrow: a character of a text
      return 0;
  }
}
