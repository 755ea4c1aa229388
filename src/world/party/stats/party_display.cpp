/*
 * Shows the party in two places: as a sidebar on a text display and as a list on the console. The
 * sidebar functions share one gate, IsDrawn, and quietly do nothing while it is closed, still
 * returning 1. PrintPartyList needs neither the sidebar nor its switch. Both walks go through the
 * slots from 1 and skip empty ones without renumbering the rest.
 */
#include "world/party/stats/party_display.h"

#include <cstdio>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/party/party_list.h"

namespace {

int IsDrawn(const CGame* game) { return game && game->partyText && game->partyDisplayOn; }

// The sidebar's one-character slot mark.
char SlotMark(int slot) {
  if (slot >= 1 && slot <= 9) return static_cast<char>('0' + slot);  // narrow: a character of a text
  if (slot >= 10 && slot <= 15) return static_cast<char>('A' + slot - 10);  // narrow: a character of a text
  return ' ';
}

// The conditions of a living member, each a line, in the order shown.
void PrintConditions(const CGPC* member) {
  // The caller has checked the body. Several conditions can hold at once, and each true entry
  // prints its own line in table order.
  const CGCreature* body = member->body;
  const struct {
    int shown;
    const char* word;
  } kLines[] = {
      {body->head.state == kObjectOffMap, "OFFMAP"},
      {body->delay != 0, "DELAYED"},
      {body->armsParalysed != 0, "CAN'T ATTACK"},
      {body->legsParalysed != 0, "CAN'T MOVE"},
      {body->asleep != 0, "ASLEEP"},
      {body->poisoned != 0, "POISONED"},
      {member->pointMods && member->pointMods->FindNegative() != nullptr, "MOD-"},
      {(member->pcFlags & kPCWaiting) != 0, "WAITING"},
  };
  for (const auto& line : kLines)
    if (line.shown) TDPrintLine("%s", line.word);
}

}  // namespace

int UpdatePartyDisplay(CGame* game) {
  if (!IsDrawn(game) || !game->party || game->party->GetSize() < 1) return 1;
  CTextDisplay* display = game->partyText;
  display->SetCursor(0, 0);
  int first = 1;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    const CGPC* member = GetPartyMemberByPos(game->party, slot);
    // A skipped slot takes no line, but the marks still follow the slots: with members in slots 1
    // and 3, the second line is marked "3".
    if (!member || !member->body || !member->body->def) continue;
    // The line end goes before each member but the first, so none follows the last one.
    if (!first) display->NewLine();
    first = 0;
    char mark[4];
    snprintf(mark, sizeof mark, "%c ", SlotMark(slot));
    display->PrintClipped(mark, 0, 0);
    char name[16];
    // Every name takes 8 characters: "Ann" gets five blanks and "Bartholomew" becomes "Bartholo".
    snprintf(name, sizeof name, "%-8.8s", BodyName(member->body));
    const int active = member == game->activeChar;
    if (active) display->SetAttribute(1);
    display->PrintClipped(name, 0, 0);
    if (active) display->SetAttribute(1);
  }
  return 1;
}

// Only stores the switch; drawing or clearing the sidebar is a separate call.
void SetPartyDisplayOn(CGame* game, int on) {
  if (game) game->partyDisplayOn = FitCode<uint8_t>(on ? 1 : 0);
}

int BlankPartyDisplay(CGame* game) {
  if (IsDrawn(game) && game->party) game->partyText->Blank();
  return 1;
}

int ClearPartyDisplay(CGame* game) {
  if (IsDrawn(game)) game->partyText->Clear();
  return 1;
}

int PrintPartyList(const CVPList* party, int detailed) {
  if (!party) return 0;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    const CGPC* member = GetPartyMemberByPos(party, slot);
    if (!member) continue;
    const CGCreature* body = member->body;
    if (!body || !body->def) {
      TDPrintLine("%d: UNDEFINED", slot);
      continue;
    }
    if (!detailed) {
      TDPrintLine("%d: %s", slot, BodyName(body));
      continue;
    }
    // The line is put together in pieces and ended by TDNewLine, for example "2: Ann  HP 7/12  SP
    // 3/5". The spell part is left out when the maximum is 0.
    TDPrint("%d: %s  HP %d/%d", slot, BodyName(body), body->hp, body->def->hpMax);
    if (member->maxSpellPoints) TDPrint("  SP %d/%d", member->spellPoints, member->maxSpellPoints);
    TDNewLine();
    // A dead member gets this word alone, without the conditions.
    if (body->hp <= 0) TDPrintLine("DEAD");
    else PrintConditions(member);
  }
  return 1;
}
