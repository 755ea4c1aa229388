// The party list and its members: the helpers every part of the game uses to
// find, count, test and change party members. The list is a CVPList of CGPC
// with 1-based slots; an empty slot holds no pointer. The list owns its
// members (FreeParty deletes them with it).
//
// A member is on the map when its body's state is not 1, alive when its
// body's hit points are above 0, awake when its body's asleep counter is 0,
// and able when it is all three. A member without a body is none of these.
#pragma once

#include <cstdint>

class CVPList;
struct CGCreature;
struct CGPC;

// CountPartyMembers modes (any other mode counts members on the map and alive).
inline constexpr int kCountPresent = 1;
inline constexpr int kCountAlive = 2;
inline constexpr int kCountReady = 3;  // on the map, alive, not waiting
inline constexpr int kCountOnMap = 4;
inline constexpr int kCountOnMapAlive = 0;  // any mode not above

// FindPartyMember modes (any other mode finds a member on the map and alive).
inline constexpr int kFindOffMap = 1;
inline constexpr int kFindClass = 2;     // class ID equal to the value
inline constexpr int kFindAble = 3;
inline constexpr int kFindHindered = 4;  // delayed, unable to move or asleep
inline constexpr int kFindDead = 5;
inline constexpr int kFindSkill = 6;     // GetPMSkillValue of skill (value) above 0
inline constexpr int kFindOnMap = 7;

// SetPartyWaiting modes.
inline constexpr int kWaitingClearAll = 1;
inline constexpr int kWaitingAllButOne = 2;

// CheckPartyDeaths results.
inline constexpr int kPartySomeoneHere = 0;
inline constexpr int kPartyAllDead = 1;
inline constexpr int kPartyAllLeft = 2;  // every living member is off the map

int IsMemberOnMap(const CGPC* member);
int IsMemberAlive(const CGPC* member);
int IsMemberAble(const CGPC* member);
// The name of a body (its definition's) or of a member's body; "" when
// there is none, so it can go straight into a message.
const char* BodyName(const CGCreature* body);
const char* MemberName(const CGPC* member);
// The name the member's body goes by now (its own when it has one), "" for none.
const char* MemberBodyName(const CGPC* member);

// Deletes every member (CGPC and what it owns) and the list. Null is allowed.
void FreeParty(CVPList* party);

// From startSlot upward, wrapping to slot 1 past the end (*wrapped set), the
// first member on the map and alive; after as many tries as there are slots,
// *member is none and *slot 0. Each out is optional. 1; 0 after an error line
// (no list, slot 0, a list without slots).
int GetPartyMember(const CVPList* party, int startSlot, CGPC** member, int* slot, int* wrapped);
// kStacked when an able member of an earlier slot stands on this slot's
// member's cell (the later one has no turn of its own); kAlone otherwise,
// also for slots below 2; kFailed after an error line.
enum class [[nodiscard]] StackCheck { kFailed = 0, kAlone = 1, kStacked = 2 };
[[nodiscard]] StackCheck CheckStackedPM(const CVPList* party, int slot);
int GetPartyPosition(const CVPList* party, const CGPC* member);  // its slot, 0 when not a member
int CountPartyMembers(const CVPList* party, int mode);
CGPC* FindPartyMember(const CVPList* party, int mode, int value);
CGPC* FindPartyMemberByID(const CVPList* party, uint16_t id);
// The highest level; members with ID word 0 (the game's own characters)
// before all others; the first in slot order wins a tie.
CGPC* FindTopPartyMember(const CVPList* party);
CGPC* GetPartyMemberByPos(const CVPList* party, int slot);  // none for 0 or above the size
// From startSlot (0: the first slot upward, the last downward) one slot at a
// time, the first member whose body's definition has a name, into *member
// and *slot; none and slot 0 when there is none; a start above the size gives
// none and the start back. 1; 0 after an error line.
int GetCheckPMNW(const CVPList* party, int startSlot, int downward, CGPC** member, int* slot);
// A fallen member as the party's death check leaves it: hit points 0, taken
// off the map, conditions cleared (its death named by the caller).
void LayDownFallenMember(CGPC* member);
// Members on the map with hit points 0 or less are marked dead: hit points 0,
// taken off the map, conditions cleared, "%s is dead!". kParty* result; no
// list or no member counts as all dead.
int CheckPartyDeaths(CVPList* party);
void ClearPartyDelays(CVPList* party);     // body delays 0, waiting bits cleared
void ReturnLivingMembers(CVPList* party);  // living members off the map back on it
void SetPartyWaiting(CVPList* party, const CGPC* member, int mode);
// When the 0-based index is below the size and its slot is empty, the run of
// members right after it moves down one slot.
void ClosePartyGap(CVPList* party, int index);

// 1 only when the flag is 1 and the body is on the map, alive, not delayed
// and awake.
int CanReceiveItems(const CGCreature* body, int flag);
// Delay, asleep, poisoned and both paralysis counters 0.
void ClearConditions(CGCreature* creature);
// Class rating factor x level + INTEL. / 10 + AGILITY / 5.
int GetPMRating(const CGPC* member);
// The first (skill, value, divisor) triple of the skill in the class's table:
// value x (level / divisor), or the value for divisor 0. 0 when the member,
// class, table or skill is missing, or when the search reaches a triple cut
// short at the table's end.
int GetPMSkillValue(uint16_t skillID, const CGPC* member);
// The two exchange their flags lists: the list in use goes with the active role.
void SwapPMData(CGPC* a, CGPC* b);
