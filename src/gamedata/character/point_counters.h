// CPointCounterModList: a character's point-counter modifiers, bonus or
// penalty points for one kind of roll. Each gives at most its use maximum per
// roll and goes when its points are used up; one modifier per group.
#pragma once

#include <cstdint>

// Modifier targets.
inline constexpr uint8_t kModTargetNone = 0;
inline constexpr uint8_t kModTargetAll = 1;  // every roll but AC
inline constexpr uint8_t kModTargetAC = 2;
inline constexpr uint8_t kModTargetAB = 3;
inline constexpr uint8_t kModTargetFort = 4;
inline constexpr uint8_t kModTargetRef = 5;
inline constexpr uint8_t kModTargetWill = 6;

struct CPointCounterMod {
  uint8_t target = 0;
  uint16_t group = 0;
  int16_t points = 0;  // positive bonus, negative penalty
  uint8_t useMax = 0;  // points given per roll at most
  CPointCounterMod* next = nullptr;
};

// What CPointCounterModList::Set did.
enum class [[nodiscard]] PointModSet { kFailed = 0, kAdded = 1, kOverwritten = 2, kKept = 3 };

class CPointCounterModList {
 public:
  CPointCounterModList() = default;
  ~CPointCounterModList();
  CPointCounterModList(const CPointCounterModList&) = delete;
  CPointCounterModList& operator=(const CPointCounterModList&) = delete;

  CPointCounterMod* GetHead() const { return head_; }
  // A zeroed node after the given one, or at the head for null.
  CPointCounterMod* AddAfter(CPointCounterMod* node);
  // Frees the node after the given one, or the head for null.
  void RemoveAfter(CPointCounterMod* node);
  // Appended, the group's modifier overwritten, it was kept (at least as
  // strong), or failed.
  [[nodiscard]] PointModSet Set(uint8_t target, uint16_t group, int16_t points, uint8_t useMax);
  // The points one roll of the target gets; spent modifiers are removed.
  int Apply(uint8_t target);
  // Removes the first modifier with points in bound..-1 (negative bound) or
  // 1..bound (positive). Whether one was removed.
  bool RemoveOne(int bound);
  // Removes every modifier of the sign's sign. Whether any was removed.
  bool RemoveSign(int sign);
  // How much of amount fits under limit beside the absolute points of every
  // modifier not of the group (all for group 0).
  int16_t CalcRoom(int amount, int limit, uint16_t group) const;
  CPointCounterMod* FindNegative() const;
  void Display() const;  // the stats listing
  void Dump() const;     // the cheat listing

 private:
  CPointCounterMod* head_ = nullptr;
};

// An empty list in the slot when it holds none. 1 / 0.
int CheckCreatePointCMList(CPointCounterModList** slot);
