// Party: its options run from left to right over one selected member and
// a slot register, each from its row in the option groups' tables.
#include <cstring>

#include "script/commands/party/party_commands.h"
#include "script/commands/party/party_statement.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"

namespace {

const PartyOption* FindPartyOption(const char* word) {
  for (auto group : {PartySelectOptions(), PartyTestOptions(), PartyChangeOptions()})
    for (const PartyOption& option : group)
      if (strcmp(word, option.word) == 0) return &option;
  return nullptr;
}

}  // namespace

int PartyJumpIf(PartyStatement& s, int holds, int tagIndex, int endAfterJump) {
  const char* tag = s.call.Text(tagIndex);
  const int inverted = tag[0] == '!';
  if (holds == inverted) return kPartyGoOn;
  if (!s.call.engine || !s.call.engine->Goto(tag + inverted))
    return s.call.FailOption(s.option, "Invalid tag %s", tag + inverted);
  return endAfterJump ? kPartyEnd : kPartyGoOn;
}

int ScriptParty(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  PartyStatement s{call, game};
  for (int index = 0; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    const PartyOption* option = FindPartyOption(word);
    if (!option) return call.InvalidOption(word);
    s.option = option->word;
    if ((option->needs & kNeedsParty) && !game->party) return 1;
    if ((option->needs & kNeedsSelection) && !s.selected) return 1;
    const int first = index + 1;
    const char* underrunWord = option->underrunWord ? option->underrunWord : option->word;
    if (!call.TakeOptionValues(&index, underrunWord, option->values)) return 0;
    s.extraValues = 0;
    const int result = option->run(s, first);
    if (result == kPartyFail) return 0;
    if (result == kPartyEnd) return 1;
    index += s.extraValues;
  }
  return 1;
}
