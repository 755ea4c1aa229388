#include "world/combat/hostility.h"

#include <cstdint>

#include "gamedata/objects/objects.h"

namespace {
constexpr uint8_t kAIHostile = 3, kAIRetreat = 6, kAIEnraged = 7, kAIAttack = 8, kAIFled = 10, kAICornered = 11;
}

int IsCreaturePeaceful(const CGCreature* creature) {
  if (!creature) return 1;
  switch (creature->aiMode) {
    case kAIHostile:
    case kAIRetreat:
    case kAIEnraged:
    case kAIAttack:
    case kAIFled:
    case kAICornered:
      return 0;
    default:
      return 1;
  }
}
