// PartyIterator: -INIT starts a loop; each later statement makes the next
// living member on the map the active character, so the script's body that
// follows runs for it, and at the end the character active at -INIT takes
// the role back and the script jumps on.
#include <algorithm>
#include <new>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "script/commands/party/party_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/turns/turn_timers.h"

namespace {

struct IteratorOptions {
  int init = 0;
  int tagIndex = -1;
  int checkSplit = 0;
  int printName = 0;
};

constexpr ScriptOptionRow<IteratorOptions> kOptions[] = {
    {"-INIT", SetOptionFlag<&IteratorOptions::init>, 0},
    {"-ETAG", SetOptionIndex<&IteratorOptions::tagIndex>, 1, nullptr, "-TAG"},
    {"-CHECKSPLIT", SetOptionFlag<&IteratorOptions::checkSplit>, 0},
    {"-PNAME", SetOptionFlag<&IteratorOptions::printName>, 0},
};


// The member acts for the loop: the outgoing body keeps the party icon,
// position and delay turns, the member's body gives its own (its delay is
// then cleared), and a split party stands where the member stands. The
// flags lists stay where they are.
void ActForLoop(CGame* game, CGPC* member) {
  KeepActiveTurnInBody(game);
  SetActiveCharacter(game, member);
  CGCreature* body = member->body;
  if (!body) return;
  ShowActiveBodyAsPartyIcon(game);
  SetAutoTurns(game, body->delay);
  body->delay = 0;
  if (IsSplit(game)) SetPartyCellToBody(game, body);
}

void FreeIterator(CGame* game) {
  if (game->scriptObject.Get<CPartyIterator>() == game->partyIterator) game->scriptObject.Clear();
  delete game->partyIterator;
  game->partyIterator = nullptr;
}

int Init(CScriptCall& call) {
  CGame* game = call.game;
  auto* iterator = new (std::nothrow) CPartyIterator();
  if (!iterator) return call.FailOption("-INIT", "Could not allocate iterator object");
  FreeIterator(game);
  iterator->slot = 1;
  iterator->startActive = game->activeChar;
  iterator->members = PartyMembership(game);
  game->partyIterator = iterator;
  game->scriptObject.Set(iterator);
  return 1;
}

// The character active at -INIT takes the role back, the iterator goes and
// the script jumps to the end tag.
int EndLoop(CScriptCall& call, CPartyIterator* iterator, const IteratorOptions& options) {
  CGame* game = call.game;
  CGPC* start = iterator->startActive;
  const int startSlot = GetPartyPosition(game->party, start);
  if (startSlot != 0) {
    CGPC* member = nullptr;
    GetPartyMember(game->party, startSlot, &member, nullptr, nullptr);
    if (member && member != game->activeChar) {
      ActForLoop(game, member);
      SwapPMData(member, start);
      if (options.printName) TDPrintLine("%s:", MemberName(member));
    }
  }
  if (game->activeChar != start) {
    RequestRedraw(game);
    if (IsSplit(game)) {
      if (startSlot != 0 && game->splitSlot == startSlot)
        game->splitSlot = FitCode<uint8_t>(GetPartyPosition(game->party, game->activeChar));
      if (!MoveViewLocked(game, game->partyColumn, game->partyRow))
        return call.Fail("Could not change display to %d %d", game->partyColumn, game->partyRow);
      TDPrintLine("TURN: %s", MemberName(game->activeChar));
    }
  }
  if (iterator == game->partyIterator) FreeIterator(game);
  else game->scriptObject.Clear();
  return options.tagIndex >= 0 ? call.JumpToText(options.tagIndex) : 1;
}

// The slot the loop goes on from once the membership changed in its body:
// past the members it had passed who are still in the party. A join adds
// a slot at the end and a leave closes its gap, so the members keep their
// order and the loop visits every member still there that it had not
// reached, the new ones too.
int SlotAfterChange(const CPartyMembership& before, const CPartyMembership& now, int slot) {
  int passed = 0;
  for (int at = 1; at < slot && at < static_cast<int>(before.size()); ++at) {
    if (!before[at].first) continue;
    for (size_t held = 1; held < now.size(); ++held)
      if (now[held] == before[at]) {
        ++passed;
        break;
      }
  }
  return passed + 1;
}

int Visit(CScriptCall& call, CPartyIterator* iterator, CGPC* member, const IteratorOptions& options) {
  ++iterator->visits;
  ActForLoop(call.game, member);
  if (options.printName) TDPrintLine("%s:", MemberName(member));
  ++iterator->slot;
  return 1;
}

}  // namespace

int ScriptPartyIterator(CScriptCall& call) {
  CGame* game = call.game;
  IteratorOptions options;
  if (!ReadScriptOptions(call, kOptions, options)) return 0;
  if (options.init) return Init(call);

  CPartyIterator* iterator = nullptr;
  if (!call.TakeScriptObject(&iterator)) return 0;
  if (!iterator) return call.Fail("Could not get iterator object");
  if (!game->party) return EndLoop(call, iterator, options);
  // A join or a leave in the loop's body: the loop goes on over the party
  // as it is now. A new party list is another party's, and ends it. Each
  // pass may add a member, so the visits are held to twice the party's
  // maximum: a body that makes someone join and leave each time ends too.
  const CPartyMembership members = PartyMembership(game);
  if (members != iterator->members) {
    if (members.front() != iterator->members.front()) return EndLoop(call, iterator, options);
    iterator->slot = FitCode<uint8_t>(SlotAfterChange(iterator->members, members, iterator->slot));
    iterator->members = members;
  }
  if (iterator->visits >= 2 * std::max(GetPartyMaxSize(game), game->party->GetSize())) return EndLoop(call, iterator, options);
  if (options.checkSplit && IsSplit(game)) {
    if (iterator->slot != 1 || !iterator->startActive) return EndLoop(call, iterator, options);
    return Visit(call, iterator, iterator->startActive, options);
  }
  CGPC* member = nullptr;
  int found = 0, wrapped = 0;
  if (!GetPartyMember(game->party, iterator->slot, &member, &found, &wrapped))
    return call.Fail("Get party member failed");
  if (!member || wrapped) return EndLoop(call, iterator, options);
  iterator->slot = FitCode<uint8_t>(found);
  return Visit(call, iterator, member, options);
}
