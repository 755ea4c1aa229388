// Party: its options run from left to right over one selected member and
// a slot register, each from its row in the option groups' tables.
#include <vector>

#include "script/commands/party/party_commands.h"
#include "script/commands/party/party_statement.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"

namespace {

// The three groups as the one table the statement is read by.
std::span<const PartyOption> PartyOptions() {
  static const std::vector<PartyOption> rows = [] {
    std::vector<PartyOption> all;
    for (auto group : {PartySelectOptions(), PartyTestOptions(), PartyChangeOptions()})
      all.insert(all.end(), group.begin(), group.end());
    return all;
  }();
  return rows;
}

}  // namespace

int PartyHeld(const PartyStatement& s) { return s.game->party != nullptr; }

int MemberSelected(const PartyStatement& s) { return s.selected != nullptr; }

int SelectedInParty(const PartyStatement& s) { return PartyHeld(s) && MemberSelected(s); }

int PartyJumpIf(PartyStatement& s, const CScriptOption& option, int holds, int tagIndex, int endAfterJump) {
  const char* tag = s.call.Text(tagIndex);
  const int inverted = tag[0] == '!';
  if (holds == inverted) return kOptionNext;
  if (!s.call.engine || !s.call.engine->Goto(tag + inverted))
    return s.call.FailOption(option.word, "Invalid tag %s", tag + inverted);
  return endAfterJump ? kOptionDone : kOptionNext;
}

int ScriptParty(CScriptCall& call) {
  PartyStatement s{call, call.game};
  return ReadScriptOptions(call, PartyOptions(), s) ? 1 : 0;
}
