// The Party options that select a member or hand the active character,
// the selected member or its body on to the game and to later commands.
#include <algorithm>
#include <cstring>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "script/commands/party/party_statement.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"

namespace {

// When no member is found the selection becomes none, and a later option that needs a selected
// member ends the statement.
int GetPPC(PartyStatement& s, CScriptOption&) {
  s.selected = FindTopPartyMember(s.game->party);
  return kOptionNext;
}

// Replaces the selection even when nobody stands on the script's target cell.
int GetTargetPosPC(PartyStatement& s, CScriptOption&) {
  s.selected = GetPartyMemberAt(s.game, s.game->scriptTargetX, s.game->scriptTargetY);
  return kOptionNext;
}

// Tests for the party itself, with the same outcome as PartyHeld: the statement ends with success.
// An unknown class name fails it.
int GetClassPC(PartyStatement& s, CScriptOption& option) {
  if (!s.game->party) return kOptionDone;
  uint16_t id = 0;
  if (!option.Name(0, &id, "class ID")) return kOptionFailed;
  s.selected = FindPartyMember(s.game->party, kFindClass, id);
  return kOptionNext;
}

int GetAChar(PartyStatement& s, CScriptOption&) {
  s.selected = s.game->activeChar;
  return kOptionNext;
}

// The first living member on the map from the slot that was active when
// the party split; none when the search has to wrap round.
int GetOAChar(PartyStatement& s, CScriptOption& option) {
  CGPC* member = nullptr;
  int wrapped = 0;
  // Slots count from 1, so a stored 0 is raised to the first slot.
  const int start = std::max<int>(1, s.game->activeSlotAtSplit);
  if (!GetPartyMember(s.game->party, start, &member, nullptr, &wrapped))
    return s.call.FailOption(option.word, "Get party member failed");
  // With a start at slot 3 and the only fit member in slot 1, the search wraps and the selection
  // becomes none.
  s.selected = wrapped ? nullptr : member;
  return kOptionNext;
}

// DEAD is the one type known. Another word prints an error, but the selection stays as it was and
// the statement goes on.
int GetPCType(PartyStatement& s, CScriptOption& option) {
  const char* type = option.Text(0);
  if (strcmp(type, "DEAD") == 0) s.selected = FindPartyMember(s.game->party, kFindDead, 0);
  else TDPrintLine("SCRIPT ERROR (Party -GETPCTYPE): Invalid option: %s", type);
  return kOptionNext;
}

int GetSkillPC(PartyStatement& s, CScriptOption& option) {
  uint16_t id = 0;
  if (!option.Name(0, &id, "skill ID")) return kOptionFailed;
  s.selected = FindPartyMember(s.game->party, kFindSkill, id);
  return kOptionNext;
}

// Changes who is active and nothing else here. The icon, delay and cell are handled by
// -UPDATEACHAR before it and -SETUPACHAR after it.
int SetAChar(PartyStatement& s, CScriptOption&) {
  SetActiveCharacter(s.game, s.selected);
  return kOptionNext;
}

// Puts the active character in the script object, from which -TARGETTOACHAR can take it back in a
// later statement.
int ACharToTarget(PartyStatement& s, CScriptOption&) {
  s.game->scriptObject.Set(s.game->activeChar);
  return kOptionNext;
}

int TargetToAChar(PartyStatement& s, CScriptOption&) {
  CGPC* held = nullptr;
  // A failed take is an error, while an empty object only ends the statement with success.
  if (!s.call.TakeScriptObject(&held)) return kOptionFailed;
  if (!held) return kOptionDone;
  SetActiveCharacter(s.game, held);
  return kOptionNext;
}

int SetCreature(PartyStatement& s, CScriptOption&) {
  s.game->scriptCreature = s.selected->body;
  return kOptionNext;
}

int SetTarget(PartyStatement& s, CScriptOption&) {
  s.game->scriptObject.Set(s.selected);
  return kOptionNext;
}

// The slot of a slot key: 1-9, then A-F for 10-15; 0 for another key.
int SlotOfKey(int key) {
  if (key >= '1' && key <= '9') return key - '0';
  // Letters go on after the nine digits: C is 2 past A, which gives slot 12.
  if (key >= 'A' && key <= 'F') return key - 'A' + 10;
  if (key >= 'a' && key <= 'f') return key - 'a' + 10;
  return 0;
}

// Reads one key. 0 prints the party and asks for a number, a slot key picks at once, and another
// printable key is looked up as a script keyword to jump to. The digits and the letters A to F are
// taken as slots first, so keywords of those single characters can't be reached from here.
int Select(PartyStatement& s, CScriptOption& option) {
  const int key = TDGetKey();
  int slot = 0;
  if (key == '0') {
    TDNewLine();
    PrintPartyList(s.game->party, 0);
    TDPrint("Which? ");
    uint8_t chosen = 0;
    // Giving up the input ends the statement and leaves the earlier selection in place.
    if (!TDInputByte(&chosen)) return kOptionDone;
    slot = chosen;
  } else if ((slot = SlotOfKey(key)) != 0) {
    TDPrintLine("%d", slot);
  } else {
    // Space, control keys and codes past the printable range name no keyword; the statement goes
    // on with the selection unchanged.
    if (key <= ' ' || key > '~' || !s.call.engine) return kOptionNext;
    const char text[2] = {static_cast<char>(key), '\0'};  // narrow: a character of a text
    const uint16_t tag = s.call.engine->FindKeyWord(text);
    if (tag == 0) return kOptionNext;
    // After the jump the script continues elsewhere, so the remaining options must not run.
    return s.call.JumpToTag(tag, option.word) ? kOptionDone : kOptionFailed;
  }
  // A slot beyond the party's members can leave the selection empty, so options after this one
  // need their own check.
  s.selected = GetPartyMemberByPos(s.game->party, slot);
  return kOptionNext;
}

// Goes by slot through SetActiveChar, where -SETACHAR passes the character itself. Position 0
// means the selected character is not in the party, and the statement ends quietly.
int UISetAChar(PartyStatement& s, CScriptOption& option) {
  const int slot = GetPartyPosition(s.game->party, s.selected);
  if (slot == 0) return kOptionDone;
  if (!SetActiveChar(s.game, slot)) return s.call.FailOption(option.word, "SetActiveChar failed for %d", slot);
  return kOptionNext;
}

// Prints the active character's name, not the selected member's.
int PName(PartyStatement& s, CScriptOption&) {
  TDPrintLine("%s:", MemberName(s.game->activeChar));
  return kOptionNext;
}

int SetAmount(PartyStatement& s, CScriptOption&) {
  s.game->scriptAmount = CountPartyMembers(s.game->party, 0);
  return kOptionNext;
}

// PartyHeld stands on the rows whose handlers pass the party on without a test. -SETCREATURE and
// -SETTARGET need only a selected member.
constexpr PartyOption kSelectOptions[] = {
    {"-GETPPC", GetPPC, 0, PartyHeld},
    {"-GETTARGETPOSPC", GetTargetPosPC, 0, PartyHeld},
    {"-GETCLASSPC", GetClassPC, 1},
    {"-GETACHAR", GetAChar, 0},
    {"-GETOACHAR", GetOAChar, 0, PartyHeld},
    {"-GETPCTYPE", GetPCType, 1, PartyHeld},
    {"-GETSKILLPC", GetSkillPC, 1, PartyHeld},
    {"-SETACHAR", SetAChar, 0, SelectedInParty},
    {"-ACHARTOTARGET", ACharToTarget, 0, PartyHeld},
    {"-TARGETTOACHAR", TargetToAChar, 0, PartyHeld},
    {"-SETCREATURE", SetCreature, 0, MemberSelected},
    {"-SETTARGET", SetTarget, 0, MemberSelected},
    {"-SELECT", Select, 0, PartyHeld},
    {"-UISETACHAR", UISetAChar, 0, SelectedInParty},
    {"-PNAME", PName, 0, PartyHeld},
    {"-SETAMOUNT", SetAmount, 0, PartyHeld},
};

}  // namespace

std::span<const PartyOption> PartySelectOptions() { return kSelectOptions; }
