#include "world/combat/power_subject.h"

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "world/combat/powers_support.h"
#include "world/game/game.h"

CPowerSubject::CPowerSubject(CGame* game, CGCreature* creature) : game_(game) {
  if (!game || !creature) return;
  // A member by its slot, so that a change of the active character during a
  // script does not turn the subject into another member.
  if (game->party)
    for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
      const CGPC* member = powers::MemberAt(game, slot);
      if (member && member->body == creature) {
        kind_ = kBody;
        slot_ = slot;
        return;
      }
    }
  if (game->activeChar && game->activeChar->body == creature) {
    kind_ = kBody;  // the one character of a game without a party
    return;
  }
  kind_ = kCreature;
  creature_ = creature;
}

CGCreature* CPowerSubject::Get() const {
  if (kind_ == kBody) {
    const CGPC* member = slot_ ? powers::MemberAt(game_, slot_) : game_->activeChar;
    return member ? member->body : nullptr;
  }
  return kind_ == kCreature ? creature_.Get() : nullptr;
}
