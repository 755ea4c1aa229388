// The Party options that test the party, the selected member or a creature
// and jump by the result.
#include <cstring>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "script/commands/party/party_statement.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/party/party_list.h"
#include "world/party/party_split.h"

namespace {


// Having no party is a valid answer here, so the row has no PartyHeld; with it, a tag with "!"
// could never jump. The last 0 lets the options after a jump still run.
int Check(PartyStatement& s, CScriptOption& option) {
  return PartyJumpIf(s, option, s.game->party != nullptr, option.At(0), 0);
}

// STOP is no tag: it ends the statement instead of jumping. While the party is split, STOP ends it
// and !STOP goes on; when it is together, the reverse.
int CheckSplit(PartyStatement& s, CScriptOption& option) {
  const char* tag = option.Text(0);
  const int inverted = tag[0] == '!';
  if (strcmp(tag + inverted, "STOP") != 0) return PartyJumpIf(s, option, IsSplit(s.game), option.At(0), 0);
  return IsSplit(s.game) != inverted ? kOptionDone : kOptionNext;
}

int CheckID(PartyStatement& s, CScriptOption& option) {
  uint16_t id = 0;
  if (!option.Name(0, &id, "ID")) return kOptionFailed;
  const CGPC* member = FindPartyMemberByID(s.game->party, id);
  // Only a living member who is awake counts. A missing, dead or sleeping one gives 0, which makes
  // a tag with "!" jump.
  const int holds = member && IsMemberAlive(member) && member->body->asleep == 0;
  return PartyJumpIf(s, option, holds, option.At(1), 0);
}

// The last 1 ends the statement after a jump, unlike -CHECK, where the later options still run.
int CheckPC(PartyStatement& s, CScriptOption& option) {
  return PartyJumpIf(s, option, s.selected != nullptr, option.At(0), 1);
}

int CheckIsAChar(PartyStatement& s, CScriptOption& option) {
  // The first test matters when nobody is selected and nobody is active: two null pointers are
  // equal and would pass as a match.
  return PartyJumpIf(s, option, s.selected && s.selected == s.game->activeChar, option.At(0), 1);
}

int CheckPCDead(PartyStatement& s, CScriptOption& option) {
  // Having no selected member or no body counts as not dead, so "!" jumps in those cases too.
  return PartyJumpIf(s, option, s.selected && s.selected->body && s.selected->body->hp < 1, option.At(0), 1);
}

int CheckCreatureIsAChar(PartyStatement& s, CScriptOption& option) {
  const CGPC* active = s.game->activeChar;
  return PartyJumpIf(s, option, active && active->body && s.game->scriptCreature.Get() == active->body, option.At(0), 1);
}

// Adds up the item over the whole party. Members holding 2, 0 and 4 give 6, which meets a wanted
// 5. The sum is 64 bits wide so that several large quantities can't overflow it.
int CheckItem(PartyStatement& s, CScriptOption& option) {
  const int item = option.Int(0);
  int64_t sum = 0;
  for (int slot = 1; slot <= s.game->party->GetSize(); ++slot)
    if (const CGPC* member = GetPartyMemberByPos(s.game->party, slot))
      sum += GetInventoryQuantity(member->inventory, item);
  return PartyJumpIf(s, option, sum >= option.Int(1), option.At(2), 1);
}

// The creature of a map ID, 0 for the script creature; none after the
// option's message. A negative ID names none (its position is never worked
// out from it).
CGCreature* CreatureOf(PartyStatement& s, const CScriptOption& option, int id) {
  CGCreature* creature = s.game->scriptCreature.Get();
  // Map IDs count from 1 and list positions from 0, so ID 5 is read at position 4.
  if (id != 0)
    creature = id > 0 && s.game->creatures ? static_cast<CGCreature*>(s.game->creatures->GetAt(id - 1)) : nullptr;
  if (!creature) s.call.FailOption(option.word, "Could not get creature: %d", id);
  return creature;
}

int CheckSavesPC(PartyStatement& s, CScriptOption& option) {
  const CGCreature* creature = CreatureOf(s, option, option.Int(0));
  // CreatureOf has already given the message, so only the failure is passed on.
  if (!creature) return kOptionFailed;
  return PartyJumpIf(s, option, (creature->flags2 & kCreatureSavesPC) != 0, option.At(1), 0);
}

// Most handlers test for missing data themselves and turn it into a result to jump by. -CHECKITEM
// reads the party's size directly and so needs PartyHeld.
constexpr PartyOption kTestOptions[] = {
    {"-CHECK", Check, 1},
    {"-CHECKSPLIT", CheckSplit, 1},
    {"-CHECKID", CheckID, 2},
    {"-CHECKPC", CheckPC, 1},
    {"-CHECKISACHAR", CheckIsAChar, 1},
    {"-CHECKPCDEAD", CheckPCDead, 1},
    {"-CHECKCREATUREISACHAR", CheckCreatureIsAChar, 1},
    {"-CHECKITEM", CheckItem, 3, PartyHeld},
    {"-CHECKSAVESPC", CheckSavesPC, 2},
};

}  // namespace

std::span<const PartyOption> PartyTestOptions() { return kTestOptions; }

// Shared with the change options: -CTOPC finds its creature the same way.
CGCreature* PartyCreatureOf(PartyStatement& s, const CScriptOption& option, int id) {
  return CreatureOf(s, option, id);
}
