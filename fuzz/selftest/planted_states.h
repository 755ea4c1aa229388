// The wrong states two planted builds share: the key-stream target's
// (planted_key_faults.cpp) and the state check's (tests/world/checks/
// planted_faults.cpp). Each build wraps the engine function itself and
// chooses when a state is planted; what the state does is written once here.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"

namespace planted {

// One unit of the active character's first held stack taken away, as a load
// that lost it would leave the pack.
inline void DropOneHeldUnit(CGame* game) {
  if (!game || !game->activeChar || !game->activeChar->inventory) return;
  const CVPList* items = game->activeChar->inventory->items;
  for (int index = 0; items && index < items->GetSize(); ++index) {
    auto* item = static_cast<CGItem*>(items->GetAt(index));
    if (item && item->quantity > 0) {
      game->DecInvItem(item, 1);
      return;
    }
  }
}

// The fired ONCE triggers of a list shown as not fired while it is written,
// then fired again: the save leaves their marks out, the game keeps them.
template <class Write>
int WriteWithOnceMarksLeftOut(const CVPIList* triggers, const Write& write) {
  std::vector<CGTrigger*> fired;
  for (int slot = 0; triggers && slot < triggers->GetSize(); ++slot) {
    auto* trigger = static_cast<CGTrigger*>(triggers->GetAt(slot));
    if (trigger && (trigger->flags & kTriggerOnce) && (trigger->flags & kTriggerFired)) {
      trigger->flags = static_cast<uint8_t>(trigger->flags & ~kTriggerFired);
      fired.push_back(trigger);
    }
  }
  const int saved = write();
  for (CGTrigger* trigger : fired) trigger->flags |= kTriggerFired;
  return saved;
}

}  // namespace planted
