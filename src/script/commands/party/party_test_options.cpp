// The Party options that test the party, the selected member or a creature
// and jump by the result.
#include <cstring>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "script/commands/party/party_statement.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/party/party_list.h"
#include "world/party/party_split.h"

namespace {

int Check(PartyStatement& s, int first) { return PartyJumpIf(s, s.game->party != nullptr, first, 0); }

int CheckSplit(PartyStatement& s, int first) {
  const char* tag = s.call.Text(first);
  const int inverted = tag[0] == '!';
  if (strcmp(tag + inverted, "STOP") != 0) return PartyJumpIf(s, IsSplit(s.game), first, 0);
  return IsSplit(s.game) != inverted ? kPartyEnd : kPartyGoOn;
}

int CheckID(PartyStatement& s, int first) {
  const CGPC* member = FindPartyMemberByID(s.game->party, s.call.UShort(first));
  const int holds = member && IsMemberAlive(member) && member->body->asleep == 0;
  return PartyJumpIf(s, holds, first + 1, 0);
}

int CheckPC(PartyStatement& s, int first) { return PartyJumpIf(s, s.selected != nullptr, first, 1); }

int CheckIsAChar(PartyStatement& s, int first) {
  return PartyJumpIf(s, s.selected && s.selected == s.game->activeChar, first, 1);
}

int CheckPCDead(PartyStatement& s, int first) {
  return PartyJumpIf(s, s.selected && s.selected->body && s.selected->body->hp < 1, first, 1);
}

int CheckCreatureIsAChar(PartyStatement& s, int first) {
  const CGPC* active = s.game->activeChar;
  return PartyJumpIf(s, active && active->body && s.game->killedCreature == active->body, first, 1);
}

int CheckItem(PartyStatement& s, int first) {
  const int item = s.call.Int(first);
  int64_t sum = 0;
  for (int slot = 1; slot <= s.game->party->GetSize(); ++slot)
    if (const CGPC* member = GetPartyMemberByPos(s.game->party, slot))
      sum += GetInventoryQuantity(member->inventory, item);
  return PartyJumpIf(s, sum >= s.call.Int(first + 1), first + 2, 1);
}

// The creature of a map ID, 0 for the script creature; none after the
// option's message.
CGCreature* CreatureOf(PartyStatement& s, int id) {
  CGCreature* creature = s.game->killedCreature;
  if (id != 0)
    creature = s.game->creatures ? static_cast<CGCreature*>(s.game->creatures->GetAt(id - 1)) : nullptr;
  if (!creature) s.call.FailOption(s.option, "Could not get creature: %d", id);
  return creature;
}

int CheckSavesPC(PartyStatement& s, int first) {
  const CGCreature* creature = CreatureOf(s, s.call.Int(first));
  if (!creature) return kPartyFail;
  return PartyJumpIf(s, (creature->flags2 & kCreatureSavesPC) != 0, first + 1, 0);
}

constexpr PartyOption kTestOptions[] = {
    {"-CHECK", 1, 0, Check},
    {"-CHECKSPLIT", 1, 0, CheckSplit},
    {"-CHECKID", 2, 0, CheckID},
    {"-CHECKPC", 1, 0, CheckPC},
    {"-CHECKISACHAR", 1, 0, CheckIsAChar},
    {"-CHECKPCDEAD", 1, 0, CheckPCDead},
    {"-CHECKCREATUREISACHAR", 1, 0, CheckCreatureIsAChar},
    {"-CHECKITEM", 3, kNeedsParty, CheckItem},
    {"-CHECKSAVESPC", 2, 0, CheckSavesPC},
};

}  // namespace

std::span<const PartyOption> PartyTestOptions() { return kTestOptions; }

// Shared with the change options: -CTOPC finds its creature the same way.
CGCreature* PartyCreatureOf(PartyStatement& s, int id) { return CreatureOf(s, id); }
