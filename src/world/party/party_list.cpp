/*
 * Answers questions about the members of a party list and changes their shared state, such as
 * delays, waiting bits and presence on the map. The list owns its characters and may have empty
 * slots, so the loops here pass over null entries. Slots count from 1. Most searches build on two
 * tests, on the map and alive, which also cover a missing member or body. Death is settled in one
 * place: CheckPartyDeaths finds the fallen and LayDownFallenMember takes them off the map, so each
 * is reported once.
 */
#include "world/party/party_list.h"

#include <utility>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"

namespace {

// GetAt counts from 0 while slots count from 1. The slot is not checked here; callers keep it
// between 1 and the list's size.
CGPC* MemberAt(const CVPList* party, int slot) { return static_cast<CGPC*>(party->GetAt(slot - 1)); }

int IsWaiting(const CGPC* member) { return (member->pcFlags & kPCWaiting) != 0; }

// Looks at the conditions alone, so a dead member or one off the map also matches while one of
// them is set.
int IsHindered(const CGPC* member) {
  const CGCreature* body = member->body;
  return body && (body->delay != 0 || body->legsParalysed != 0 || body->asleep != 0);
}

int MatchesFindMode(const CGPC* member, int mode, int value) {
  switch (mode) {
    case kFindOffMap: return member->body && !IsMemberOnMap(member);
    case kFindClass: return member->classID == value;
    case kFindAble: return IsMemberAble(member);
    case kFindHindered: return IsHindered(member);
    case kFindDead: return member->body && member->body->hp <= 0;
    case kFindSkill: {
      uint16_t skill = 0;  // past 16 bits the number names no skill
      return FitName(value, &skill) && GetPMSkillValue(skill, member) > 0;
    }
    // Any mode not listed means alive and on the map, and the value is ignored.
    default: return IsMemberOnMap(member) && IsMemberAlive(member);
  }
}

int MatchesCountMode(const CGPC* member, int mode) {
  switch (mode) {
    case kCountPresent: return 1;
    case kCountAlive: return IsMemberAlive(member);
    case kCountReady: return IsMemberOnMap(member) && IsMemberAlive(member) && !IsWaiting(member);
    default: return IsMemberOnMap(member) && IsMemberAlive(member);
  }
}

}  // namespace

int IsMemberOnMap(const CGPC* member) { return member && member->body && member->body->head.state != kObjectOffMap; }

int IsMemberAlive(const CGPC* member) { return member && member->body && member->body->hp > 0; }

const char* BodyName(const CGCreature* body) {
  const char* name = body && body->def ? body->def->head.name : nullptr;
  return name ? name : "";
}

const char* MemberName(const CGPC* member) { return BodyName(member ? member->body : nullptr); }

// Asks the body itself for its name, where MemberName reads the definition's; the two need not
// agree.
const char* MemberBodyName(const CGPC* member) {
  const char* name = member && member->body ? member->body->GetName() : nullptr;
  return name ? name : "";
}

int IsMemberAble(const CGPC* member) {
  return IsMemberOnMap(member) && IsMemberAlive(member) && member->body->asleep == 0;
}

void FreeParty(CVPList* party) {
  if (!party) return;
  // The list owns its members, so pointers to them, such as the active character, are invalid
  // afterwards. Deleting an empty slot's null has no effect.
  for (int slot = 1; slot <= party->GetSize(); ++slot) delete MemberAt(party, slot);
  delete party;
}

// Searches from startSlot onwards for a living member on the map and tries each slot once. With 4
// slots and a start at 3 the order is 3, 4, 1, 2. The result 1 means the search was possible, not
// that somebody was found: then member is null and slot 0.
int GetPartyMember(const CVPList* party, int startSlot, CGPC** member, int* slot, int* wrapped) {
  if (member) *member = nullptr;
  if (slot) *slot = 0;
  if (!party) {
    TDPrintLine("ERROR (GetPartyMember): Missing param(s)");
    return 0;
  }
  if (startSlot == 0) {
    TDPrintLine("ERROR (GetPartyMember): Invalid party position %d", startSlot);
    return 0;
  }
  const int size = party->GetSize();
  if (size < 1) {
    TDPrintLine("ERROR (GetPartyMember): Invalid party size %d", size);
    return 0;
  }
  int current = startSlot;
  for (int tries = 0; tries < size; ++tries, ++current) {
    if (current > size || current < 1) {
      current = 1;
      // Only ever set, never cleared, so the caller must preset it to 0. A negative start or one
      // past the size counts as a wrap as well.
      if (wrapped) *wrapped = 1;
    }
    CGPC* candidate = MemberAt(party, current);
    if (IsMemberOnMap(candidate) && IsMemberAlive(candidate)) {
      if (member) *member = candidate;
      if (slot) *slot = current;
      return 1;
    }
  }
  return 1;
}

StackCheck CheckStackedPM(const CVPList* party, int slot) {
  if (!party) {
    TDPrintLine("ERROR (CheckStackedPM): Missing param(s)");
    return StackCheck::kFailed;
  }
  const int size = party->GetSize();
  if (size < 1) {
    TDPrintLine("ERROR (CheckStackedPM): Invalid party size %d", size);
    return StackCheck::kFailed;
  }
  if (slot > size) {
    TDPrintLine("ERROR (CheckStackedPM): Invalid pos %d greater than list size %d", slot, size);
    return StackCheck::kFailed;
  }
  // Slot 1 has no earlier slot to share a cell with.
  if (slot < 2) return StackCheck::kAlone;
  const CGPC* member = MemberAt(party, slot);
  if (!member || !member->body) {
    TDPrintLine("ERROR (CheckStackedPM): Could not get char %d", slot);
    return StackCheck::kFailed;
  }
  // Only earlier slots are compared, so of several members on one cell the first able one counts
  // as alone and the later ones as stacked. Sleeping, dead or absent members do not hold a cell.
  for (int earlier = 1; earlier < slot; ++earlier) {
    const CGPC* other = MemberAt(party, earlier);
    if (!IsMemberAble(other)) continue;
    if (other->body->head.x == member->body->head.x && other->body->head.y == member->body->head.y) return StackCheck::kStacked;
  }
  return StackCheck::kAlone;
}

int GetPartyPosition(const CVPList* party, const CGPC* member) {
  if (!party || !member) return 0;
  for (int slot = 1; slot <= party->GetSize(); ++slot)
    if (MemberAt(party, slot) == member) return slot;
  return 0;
}

int CountPartyMembers(const CVPList* party, int mode) {
  if (!party) return 0;
  int count = 0;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    const CGPC* member = MemberAt(party, slot);
    if (member && MatchesCountMode(member, mode)) ++count;
  }
  return count;
}

CGPC* FindPartyMember(const CVPList* party, int mode, int value) {
  if (!party) return nullptr;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    CGPC* member = MemberAt(party, slot);
    if (member && MatchesFindMode(member, mode, value)) return member;
  }
  return nullptr;
}

CGPC* FindPartyMemberByID(const CVPList* party, uint16_t id) {
  if (!party) return nullptr;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    CGPC* member = MemberAt(party, slot);
    if (member && member->id == id) return member;
  }
  return nullptr;
}

// A member with id 0 goes before any other; among equals in this the higher level wins, and a tie
// keeps the earlier slot. Levels 3, 5, 5 without an id 0 give slot 2.
CGPC* FindTopPartyMember(const CVPList* party) {
  if (!party) return nullptr;
  CGPC* top = nullptr;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    CGPC* member = MemberAt(party, slot);
    if (!member) continue;
    if (!top) {
      top = member;
      continue;
    }
    const bool memberMain = member->id == 0;
    const bool topMain = top->id == 0;
    if (memberMain != topMain) {
      if (memberMain) top = member;
      continue;
    }
    if (member->level > top->level) top = member;
  }
  return top;
}

CGPC* GetPartyMemberByPos(const CVPList* party, int slot) {
  if (!party || slot < 1 || slot > party->GetSize()) return nullptr;
  return MemberAt(party, slot);
}

// Finds the nearest slot from startSlot up or down whose member has a named body definition.
// Unlike GetPartyMember it does not wrap and does not ask for life or presence on the map. It
// gives 1 with slot 0 when none is found.
int GetCheckPMNW(const CVPList* party, int startSlot, int downward, CGPC** member, int* slot) {
  if (!party || !member || !slot) {
    TDPrintLine("ERROR (GetCheckPMNW): Missing param(s)");
    return 0;
  }
  *member = nullptr;
  const int size = party->GetSize();
  // A start past the end is handed back unchanged with no member, which tells it apart from the
  // slot 0 of a vain search.
  if (startSlot > size) {
    *slot = startSlot;
    return 1;
  }
  *slot = 0;
  int current = startSlot;
  // A start below 1 means the end the search sets out from: the last slot going down, the first
  // going up.
  if (current < 1) current = downward ? size : 1;
  const int step = downward ? -1 : 1;
  for (; current >= 1 && current <= size; current += step) {
    CGPC* candidate = MemberAt(party, current);
    if (candidate && candidate->body && candidate->body->def && candidate->body->def->head.name) {
      *member = candidate;
      *slot = current;
      return 1;
    }
  }
  return 1;
}

// The off-map state set here is what keeps CheckPartyDeaths from announcing the same death again.
void LayDownFallenMember(CGPC* member) {
  if (!member || !member->body) return;
  CGCreature* body = member->body;
  body->hp = 0;
  body->head.state = kObjectOffMap;
  ClearConditions(body);
}

int CheckPartyDeaths(CVPList* party) {
  if (!party) return kPartyAllDead;
  int alive = 0;
  int aliveOnMap = 0;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    CGPC* member = MemberAt(party, slot);
    if (!member || !member->body) continue;
    CGCreature* body = member->body;
    // The dead already off the map were dealt with earlier and fall through both tests, counted
    // nowhere.
    if (IsMemberOnMap(member) && body->hp <= 0) {
      LayDownFallenMember(member);
      TDPrintLine("%s is dead!", MemberBodyName(member));
      continue;
    }
    if (body->hp > 0) {
      ++alive;
      if (IsMemberOnMap(member)) ++aliveOnMap;
    }
  }
  if (alive == 0) return kPartyAllDead;
  // Living members who have all left the map are told apart from a dead party: with one alive off
  // the map and the rest dead the result is kPartyAllLeft.
  return aliveOnMap == 0 ? kPartyAllLeft : kPartySomeoneHere;
}

void ClearPartyDelays(CVPList* party) {
  if (!party) return;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    CGPC* member = MemberAt(party, slot);
    if (!member) continue;
    if (member->body) member->body->delay = 0;
    member->pcFlags &= static_cast<uint8_t>(~kPCWaiting);  // narrow: a mask of the record's own bits
  }
}

void ReturnLivingMembers(CVPList* party) {
  if (!party) return;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    CGPC* member = MemberAt(party, slot);
    // The dead stay off the map; only those who left it alive come back.
    if (IsMemberAlive(member) && !IsMemberOnMap(member)) member->body->head.state = kObjectOnMap;
  }
}

void SetPartyWaiting(CVPList* party, const CGPC* member, int mode) {
  if (!party) return;
  for (int slot = 1; slot <= party->GetSize(); ++slot) {
    CGPC* other = MemberAt(party, slot);
    if (!other) continue;
    // kWaitingAllButOne only sets bits: a waiting bit the excepted member already has stays. Any
    // other mode changes nothing.
    if (mode == kWaitingClearAll) other->pcFlags &= static_cast<uint8_t>(~kPCWaiting);  // narrow: a mask of the record's own bits
    else if (mode == kWaitingAllButOne && other != member) other->pcFlags |= kPCWaiting;
  }
}

// Moves the run of members right behind an empty index down by one and stops at the next empty
// slot. A, empty, C, D, empty, F with index 1 becomes A, C, D, empty, empty, F. An occupied or
// invalid index changes nothing.
void ClosePartyGap(CVPList* party, int index) {
  if (!party || index < 0 || index >= party->GetSize() || party->GetAt(index)) return;
  int to = index;
  for (int from = index + 1; from < party->GetSize() && party->GetAt(from); ++from, ++to) {
    // Set takes a slot counted from 1 and GetAt an index counted from 0, hence the + 1 on the
    // writes alone.
    party->Set(to + 1, party->GetAt(from));
    party->Set(from + 1, nullptr);
  }
}

int CanReceiveItems(const CGCreature* body, int flag) {
  // Any flag other than 1 refuses, whatever the body's condition.
  if (flag != 1 || !body) return 0;
  return body->head.state != kObjectOffMap && body->hp > 0 && body->delay == 0 && body->asleep == 0;
}

void ClearConditions(CGCreature* creature) {
  if (!creature) return;
  creature->delay = 0;
  creature->asleep = 0;
  creature->poisoned = 0;
  creature->armsParalysed = 0;
  creature->legsParalysed = 0;
}

int GetPMRating(const CGPC* member) {
  if (!member) return 0;
  const int factor = member->classDef ? member->classDef->traps : 0;
  // Both attribute parts are divided as integers before they are added. A factor of 2 at level 5
  // with intelligence 14 and agility 17 gives 10 + 1 + 3 = 14. Without a class only the attributes
  // count.
  return ClampToInt32(AddWide(MultiplyWide(factor, member->level),
                              member->attributes[kAttrIntelligence] / 10 + member->attributes[kAttrAgility] / 5));
}

int GetPMSkillValue(uint16_t skillID, const CGPC* member) {
  if (!member || !member->classDef || !member->classDef->skills) return 0;
  const CGClassDef* classDef = member->classDef;
  const uint8_t* table = classDef->skills.get();
  // The table holds triples of skill number, value and level divisor, and the first match decides.
  // Its entries are bytes, so a skill number above 255 never matches.
  for (int at = 0; at < classDef->skillBytes; at += 3) {
    if (table[at] != skillID) continue;
    if (at + 2 >= classDef->skillBytes) return 0;  // the triple is cut short
    const int value = table[at + 1];
    const int divisor = table[at + 2];
    // A divisor of 0 gives the value at every level. Otherwise the value counts once per full
    // divisor of levels: value 5 and divisor 3 at level 7 give 5 * 2 = 10, and below level 3 the
    // result is 0.
    return divisor == 0 ? value : ClampToInt32(MultiplyWide(value, member->level / divisor));
  }
  return 0;
}

void SwapPMData(CGPC* a, CGPC* b) {
  if (!a || !b || a == b) return;
  // Only the flags change hands; a second call with the same two characters restores them.
  std::swap(a->flags, b->flags);
}
