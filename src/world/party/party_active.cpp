#include "world/party/party_active.h"

#include <memory>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/combat/power_subject.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_timers.h"

namespace {

// Why the member cannot take the active role, or null when it can.
const char* ActiveRefusal(const CGPC* member) {
  const CGCreature* body = member->body;
  if (!body || body->hp <= 0) return "INVALID (DEAD)";
  if (body->asleep != 0) return "INVALID (ASLEEP)";
  if (body->delay != 0) return "INVALID (DELAYED)";
  return nullptr;
}

}  // namespace

int IsPartyAllowed(const CGame* game) { return game && game->partySize > 0; }

int GetPartyMaxSize(const CGame* game) { return game ? game->partySize : 0; }

int CreateParty(CGame* game) {
  if (!game) return 0;
  if (game->party || !IsPartyAllowed(game)) return 1;
  auto party = std::unique_ptr<CVPList>(new (std::nothrow) CVPList);
  if (!party) {
    TDPrintLine("ERROR (CreateParty): Failed to create party object");
    return 0;
  }
  if (!party->Init(game->partySize) || !party->Set(1, game->activeChar)) return 0;
  game->party = party.release();
  return 1;
}

void ShowActiveMember(CGame* game) {
  if (!game) return;
  DrawStatusPanel(game);
  if (game->activeChar && game->activeChar->maxSpellPoints == 0) ClearStatusLine(game, kStatusSP);
  UpdatePartyDisplay(game);
}

int SetActiveChar(CGame* game, int slot) {
  if (!game || !game->party) {
    TDPrintLine("ERROR (SetActiveChar): No party");
    return 0;
  }
  const int size = game->party->GetSize();
  if (size <= 0) {
    TDPrintLine("ERROR (SetActiveChar): Invalid party size %d", size);
    return 0;
  }
  CGPC* member = GetPartyMemberByPos(game->party, slot);
  if (!member) {
    TDPrintLine("INVALID");
    return 1;
  }
  if (const char* refusal = ActiveRefusal(member)) {
    TDPrintLine("%s", refusal);
    return 1;
  }
  TDPrintLine("%s", MemberBodyName(member));

  // A vehicle passes from the old active character to the new one; the one
  // already active keeps its seat.
  const ActiveChange changed = ChangeActiveMember(game, member);
  if (changed == ActiveChange::kExitFailed) {
    TDPrintLine("ERROR (SetActiveChar): Exit failed");
    return 0;
  }
  if (changed == ActiveChange::kBoardFailed) TDPrintLine("ERROR (SetActiveChar): Board failed");
  ShowActiveMember(game);
  game->RedrawAll();
  return 1;
}

CGPC* GetLivingPartyMember(const CGame* game, int slot) {
  if (!game) return nullptr;
  CGPC* member = GetPartyMemberByPos(game->party, slot);
  return IsMemberOnMap(member) && IsMemberAlive(member) ? member : nullptr;
}

CGPC* GetPartyMemberAt(const CGame* game, int column, int row) {
  if (!game || !game->party) return nullptr;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    CGPC* member = GetLivingPartyMember(game, slot);
    if (member && member->body->head.x == column && member->body->head.y == row) return member;
  }
  return nullptr;
}

int IsPartyMemberAt(const CGame* game, int column, int row) { return GetPartyMemberAt(game, column, row) != nullptr; }

void MergePartyDelays(CGame* game) {
  if (!game || !game->party) return;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    CGPC* member = GetPartyMemberByPos(game->party, slot);
    if (!member) continue;
    if (member->body) {
      RaiseAutoTurns(game, member->body->delay);
      member->body->delay = 0;
    }
    member->pcFlags &= static_cast<uint8_t>(~kPCWaiting);  // narrow: a mask of the record's own bits
  }
}

int CheckGameOverDead(CGame* game) { return CheckPartyDead(game); }

int DoPowerParty(CGame* game, CGCreaturePower* power, CGCreature* source) {
  if (!game || !game->party) return 0;
  int result = 1;
  // Found again for every member: a power's script may remove the source.
  const CPowerSubject from(game, source);
  // A member's power that took the party away, or split or joined it, ends
  // the power for the others.
  const CPartyLoopWatch watch(game);
  // An area power is one circle about the party's cell (the active body),
  // which reaches every member there once: it is not begun again about
  // each member.
  const int once = power && power->kind == kPowerCircle;
  CGPC* centre = once && IsMemberAlive(game->activeChar) && IsMemberOnMap(game->activeChar) ? game->activeChar : nullptr;
  for (int slot = 1; watch.Holds() && game->party && slot <= game->party->GetSize(); ++slot) {
    CGPC* member = centre ? centre : GetLivingPartyMember(game, slot);
    if (!member) continue;
    // The power finds the character through its body's definition; the
    // member, not the definition, owns the record.
    if (CGCreatureDef* def = member->body->def) {
      def->pc = member;
      def->defFlags &= static_cast<uint8_t>(~kDefOwnsCharacter);  // narrow: a mask of the record's own bits
    }
    if (DoPower(game, power, from.Get(), member->body, nullptr) == PowerResult::kError) result = 0;
    if (once) break;
  }
  return result;
}
