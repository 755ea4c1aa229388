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
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/party_display.h"
#include "world/party/party_list.h"

namespace {

int GetPPC(PartyStatement& s, int) {
  s.selected = FindTopPartyMember(s.game->party);
  return kPartyGoOn;
}

int GetTargetPosPC(PartyStatement& s, int) {
  s.selected = GetPartyMemberAt(s.game, s.game->scriptTargetX, s.game->scriptTargetY);
  return kPartyGoOn;
}

int GetClassPC(PartyStatement& s, int first) {
  if (!s.game->party) return kPartyEnd;
  s.selected = FindPartyMember(s.game->party, kFindClass, s.call.UShort(first));
  return kPartyGoOn;
}

int GetAChar(PartyStatement& s, int) {
  s.selected = s.game->activeChar;
  return kPartyGoOn;
}

// The first living member on the map from the slot that was active when
// the party split; none when the search has to wrap round.
int GetOAChar(PartyStatement& s, int) {
  CGPC* member = nullptr;
  int wrapped = 0;
  const int start = std::max<int>(1, s.game->activeSlotAtSplit);
  if (!GetPartyMember(s.game->party, start, &member, nullptr, &wrapped)) return s.call.FailOption(s.option, "Get party member failed");
  s.selected = wrapped ? nullptr : member;
  return kPartyGoOn;
}

int GetPCType(PartyStatement& s, int first) {
  const char* type = s.call.Text(first);
  if (strcmp(type, "DEAD") == 0) s.selected = FindPartyMember(s.game->party, kFindDead, 0);
  else TDPrintLine("SCRIPT ERROR (Party -GETPCTYPE): Invalid option: %s", type);
  return kPartyGoOn;
}

int GetSkillPC(PartyStatement& s, int first) {
  s.selected = FindPartyMember(s.game->party, kFindSkill, s.call.UShort(first));
  return kPartyGoOn;
}

int SetAChar(PartyStatement& s, int) {
  s.game->activeChar = s.selected;
  return kPartyGoOn;
}

int ACharToTarget(PartyStatement& s, int) {
  s.game->scriptObject.Set(s.game->activeChar);
  return kPartyGoOn;
}

int TargetToAChar(PartyStatement& s, int) {
  CGPC* held = nullptr;
  if (!s.call.TakeScriptObject(&held)) return kPartyFail;
  if (!held) return kPartyEnd;
  s.game->activeChar = held;
  return kPartyGoOn;
}

int SetCreature(PartyStatement& s, int) {
  s.game->killedCreature = s.selected->body;
  return kPartyGoOn;
}

int SetTarget(PartyStatement& s, int) {
  s.game->scriptObject.Set(s.selected);
  return kPartyGoOn;
}

// The slot of a slot key: 1-9, then A-F for 10-15; 0 for another key.
int SlotOfKey(int key) {
  if (key >= '1' && key <= '9') return key - '0';
  if (key >= 'A' && key <= 'F') return key - 'A' + 10;
  if (key >= 'a' && key <= 'f') return key - 'a' + 10;
  return 0;
}

int Select(PartyStatement& s, int) {
  const int key = TDGetKey();
  int slot = 0;
  if (key == '0') {
    TDNewLine();
    PrintPartyList(s.game->party, 0);
    TDPrint("Which? ");
    uint8_t chosen = 0;
    if (!TDInputByte(&chosen)) return kPartyEnd;
    slot = chosen;
  } else if ((slot = SlotOfKey(key)) != 0) {
    TDPrintLine("%d", slot);
  } else {
    if (key <= ' ' || key > '~' || !s.call.engine) return kPartyGoOn;
    const char text[2] = {static_cast<char>(key), '\0'};
    const uint16_t tag = s.call.engine->FindKeyWord(text);
    if (tag == 0) return kPartyGoOn;
    if (!s.call.engine->JumpToTag(tag)) return s.call.FailOption(s.option, "Invalid tag %d", tag);
    return kPartyEnd;
  }
  s.selected = GetPartyMemberByPos(s.game->party, slot);
  return kPartyGoOn;
}

int UISetAChar(PartyStatement& s, int) {
  const int slot = GetPartyPosition(s.game->party, s.selected);
  if (slot == 0) return kPartyEnd;
  if (!SetActiveChar(s.game, slot)) return s.call.FailOption(s.option, "SetActiveChar failed for %d", slot);
  return kPartyGoOn;
}

int PName(PartyStatement& s, int) {
  TDPrintLine("%s:", MemberName(s.game->activeChar));
  return kPartyGoOn;
}

int SetAmount(PartyStatement& s, int) {
  s.game->scriptAmount = CountPartyMembers(s.game->party, 0);
  return kPartyGoOn;
}

constexpr PartyOption kSelectOptions[] = {
    {"-GETPPC", 0, kNeedsParty, GetPPC},
    {"-GETTARGETPOSPC", 0, kNeedsParty, GetTargetPosPC},
    {"-GETCLASSPC", 1, 0, GetClassPC},
    {"-GETACHAR", 0, 0, GetAChar},
    {"-GETOACHAR", 0, kNeedsParty, GetOAChar},
    {"-GETPCTYPE", 1, kNeedsParty, GetPCType},
    {"-GETSKILLPC", 1, kNeedsParty, GetSkillPC},
    {"-SETACHAR", 0, kNeedsParty | kNeedsSelection, SetAChar},
    {"-ACHARTOTARGET", 0, kNeedsParty, ACharToTarget},
    {"-TARGETTOACHAR", 0, kNeedsParty, TargetToAChar},
    {"-SETCREATURE", 0, kNeedsSelection, SetCreature},
    {"-SETTARGET", 0, kNeedsSelection, SetTarget},
    {"-SELECT", 0, kNeedsParty, Select},
    {"-UISETACHAR", 0, kNeedsParty | kNeedsSelection, UISetAChar},
    {"-PNAME", 0, kNeedsParty, PName},
    {"-SETAMOUNT", 0, kNeedsParty, SetAmount},
};

}  // namespace

std::span<const PartyOption> PartySelectOptions() { return kSelectOptions; }
