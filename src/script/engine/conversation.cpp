// The engine's conversation keywords and the conversation input loop.
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/scripts/script_keywords.h"
#include "script/engine/script_engine.h"

int CScriptEngine::InitKWList(int size) {
  // Only the limit is set here; keyWords_ grows as keywords are added, up to this count.
  keyWordSlots_ = size < 1 ? kDefaultKeyWordSlots : size;
  keyWords_.clear();
  keyWords_.shrink_to_fit();
  return 1;
}

int CScriptEngine::AddKeyWord(const char* keyword, uint16_t tag) {
  if (!keyword) return 0;
  // Zero slots means no list was made since Reset, so the first keyword makes one.
  if (keyWordSlots_ == 0 && !InitKWList(kDefaultKeyWordSlots)) {
    TDPrintLine("ERROR (AddKeyWord): Init failed");
    return 0;
  }
  // Slots fill from the front and empty only all together, so a keyword
  // already held stands before the first empty slot.
  for (KeyWord& held : keyWords_) {
    if (StrEqualNoCase(held.text.c_str(), keyword, 0)) {
      held.tag = tag;
      return 1;
    }
  }
  // Tested after the search, so a full list can still change the tag of a keyword it holds.
  if (static_cast<int>(keyWords_.size()) >= keyWordSlots_) {
    TDPrintLine("ERROR (AddKeyWord): List full, could not add keyword");
    return 0;
  }
  keyWords_.push_back({keyword, tag});
  return 1;
}

// The first match in order of adding wins. A keyword held under tag 0 stops the search too, and
// callers read it as no match.
uint16_t CScriptEngine::FindKeyWord(const char* text) const {
  if (!text) return 0;
  for (const KeyWord& held : keyWords_)
    if (MatchKeyWord(text, held.text.c_str())) return held.tag;
  return 0;
}

const char* CScriptEngine::GetKeyWord(int slot) const {
  return slot >= 0 && slot < GetKeyWordCount() ? keyWords_[slot].text.c_str() : nullptr;
}

uint16_t CScriptEngine::GetKeyWordTag(int slot) const {
  return slot >= 0 && slot < GetKeyWordCount() ? keyWords_[slot].tag : 0;
}

void CScriptEngine::SetReply(const char* reply) {
  if (reply) reply_ = reply;
}

int CScriptEngine::ConvInput() {
  ResetSteps();
  for (;;) {
    // A quit gives an empty line, which leaves the loop.
    TDPrint("%s", prompt_.c_str());
    const char* text = TDInputStringMode(kConsoleLineLimit, 0);
    if (!text || !*text) return 1;
    // Compared exactly and ahead of the keywords, so a keyword with this text is not reached from
    // here.
    if (strcmp(text, "!EXIT") == 0) {
      End();
      return 1;
    }
    // A line that starts with an underscore gets neither a jump nor the reply, only a new prompt.
    if (*text == '_') continue;
    uint16_t tag = FindKeyWord(text);
    if (tag != 0) {
      // The jump only sets which line runs next, so the loop must return for it to take effect. A
      // tag that no line holds is reported and the player is asked again; the command itself does
      // not fail.
      if (JumpToTag(tag)) return 1;
      TDPrintLine("SCRIPT ERROR (ConvInput): Invalid tag %d", tag);
      continue;
    }
    TDPrintLineRaw(reply_.c_str());
  }
}
