/*
 * Keeps point modifiers in a singly linked list that owns its nodes. Set appends a group's
 * modifier or decides whether a newcomer may overwrite it, Apply pays out points per roll and
 * drops what is used up, and RemoveOne and RemoveSign delete by value. Unlinking goes through
 * RemoveAfter, which takes the predecessor, so the scans that delete carry a trailing pointer that
 * is null while the head is current.
 */
#include "gamedata/character/point_counters.h"

#include <cstdlib>
#include <new>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"

namespace {

const char* TargetName(uint8_t target) {
  const char* name = ModifierTargetName(target);
  return name ? name : "UNDEF";
}

}  // namespace

CPointCounterModList::~CPointCounterModList() {
  while (head_) RemoveAfter(nullptr);
}

CPointCounterMod* CPointCounterModList::AddAfter(CPointCounterMod* node) {
  CPointCounterMod* added = new (std::nothrow) CPointCounterMod;
  if (!added) {
    TDPrintLine("ERROR (CPointCounterModList::AddAfter): Could not allocate new element");
    return nullptr;
  }
  CPointCounterMod*& link = node ? node->next : head_;
  added->next = link;
  link = added;
  return added;
}

void CPointCounterModList::RemoveAfter(CPointCounterMod* node) {
  // A reference to the link itself, so the head and inner nodes unlink alike; the node is saved
  // first because writing link overwrites the list's pointer to it.
  CPointCounterMod*& link = node ? node->next : head_;
  CPointCounterMod* removed = link;
  if (!removed) return;
  link = removed->next;
  delete removed;
}

PointModSet CPointCounterModList::Set(uint8_t target, uint16_t group, int16_t points, uint8_t useMax) {
  CPointCounterMod* tail = nullptr;
  for (CPointCounterMod* node = head_; node; node = node->next) {
    tail = node;
    if (node->group != group) continue;
    // The use maximum decides first and absolute points only break a tie: against a stored -4 with
    // maximum 2, a new 3 with maximum 2 is refused, but 3 with maximum 3 overwrites it, target
    // included.
    if (node->useMax > useMax || (node->useMax == useMax && std::abs(node->points) >= std::abs(points))) return PointModSet::kKept;
    node->target = target;
    node->points = points;
    node->useMax = useMax;
    return PointModSet::kOverwritten;
  }
  CPointCounterMod* added = AddAfter(tail);
  if (!added) return PointModSet::kFailed;
  added->target = target;
  added->group = group;
  added->points = points;
  added->useMax = useMax;
  return PointModSet::kAdded;
}

int CPointCounterModList::Apply(uint8_t target) {
  int64_t total = 0;
  for (CPointCounterMod* node = head_; node; node = node->next) {
    if (node->target != target && !(node->target == kModTargetAll && target != kModTargetAC)) continue;
    int p = node->points;
    int u = node->useMax;
    int given = p;
    // With 7 points and a maximum of 3, successive rolls get 3, 3 and 1, and the last one empties
    // the modifier. A maximum of 0 gives nothing, so the points stay.
    if (p > 0 && u < p) given = u;
    if (p < 0 && u < -p) given = -u;
    node->points = FitAmount<int16_t>(p - given);
    total += given;
  }
  // Many counters on one target are summed wide; the bonus is held to an int.
  CPointCounterMod* previous = nullptr;
  for (CPointCounterMod* node = head_; node;) {
    // Read before RemoveAfter can free the node.
    CPointCounterMod* next = node->next;
    if (node->points == 0)
      RemoveAfter(previous);
    else
      previous = node;
    node = next;
  }
  return ClampToInt32(total);
}

bool CPointCounterModList::RemoveOne(int bound) {
  if (bound == 0) return false;
  CPointCounterMod* previous = nullptr;
  for (CPointCounterMod* node = head_; node; previous = node, node = node->next) {
    int p = node->points;
    // Takes a whole modifier or none: a bound of 3 passes over one of 5 points instead of reducing
    // it.
    if ((bound < 0 && p >= bound && p <= -1) || (bound > 0 && p >= 1 && p <= bound)) {
      RemoveAfter(previous);
      return true;
    }
  }
  return false;
}

bool CPointCounterModList::RemoveSign(int sign) {
  if (sign == 0) return false;
  bool removed = false;
  CPointCounterMod* previous = nullptr;
  for (CPointCounterMod* node = head_; node;) {
    CPointCounterMod* next = node->next;
    if ((sign < 0 && node->points < 0) || (sign > 0 && node->points > 0)) {
      RemoveAfter(previous);
      removed = true;
    } else {
      previous = node;
    }
    node = next;
  }
  return removed;
}

// The group's own modifier is left out since Set would overwrite it rather than add to it. With
// limit 10 and 7 points held by others, an amount of 5 gets 3; once the others reach 10, a
// positive amount gets 0.
int16_t CPointCounterModList::CalcRoom(int amount, int limit, uint16_t group) const {
  int64_t sum = 0;
  for (const CPointCounterMod* node = head_; node; node = node->next)
    if (group == 0 || node->group != group) sum += std::abs(node->points);
  if (amount + sum <= limit) return ClampShort(amount);
  if (sum < limit) return ClampShort(limit - sum);
  return 0;
}

CPointCounterMod* CPointCounterModList::FindNegative() const {
  for (CPointCounterMod* node = head_; node; node = node->next)
    if (node->points < 0) return node;
  return nullptr;
}

void CPointCounterModList::Display() const {
  if (!head_) return;
  TDPrintLine("Point modifiers:");
  for (const CPointCounterMod* node = head_; node; node = node->next)
    TDPrintLine(" Type: %s  Points: %d  Use Max: %d", TargetName(node->target), node->points, node->useMax);
}

void CPointCounterModList::Dump() const {
  int index = 0;
  for (const CPointCounterMod* node = head_; node; node = node->next, ++index)
    TDPrintLine("%d: MT: %s  GR: %d  PTS: %d  UM: %d", index, TargetName(node->target), node->group, node->points,
                node->useMax);
}

int CheckCreatePointCMList(CPointCounterModList** slot) {
  if (!slot) {
    TDPrintLine("ERROR (CheckCreatePointCMList): Missing param(s)");
    return 0;
  }
  if (*slot) return 1;
  *slot = new (std::nothrow) CPointCounterModList;
  if (!*slot) {
    TDPrintLine("ERROR (CheckCreatePointCMList): Could not create list");
    return 0;
  }
  return 1;
}
