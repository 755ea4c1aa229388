/*
 * Changes the party list for the party options and keeps each character with a single owner while
 * it passes between the list and a creature on the map. Leaving a member behind builds the
 * creature and its private definition first and empties the slot last, so early failures only need
 * the creature removed. A failure at the slot itself is undone by ReturnRemovedMember.
 */
#include "world/party/party_menu_members.h"

#include <memory>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"

int MovePartySlot(CVPList* party, int from, int to) {
  if (!party || !party->GetSlots()) return 0;
  // Slots count from 1 and entries from 0: moving slot 3 to slot 1 passes 2 and 0.
  return MoveEntryPtr(party->GetSlots(), party->GetSize(), from - 1, to - 1);
}

int ReturnRemovedMember(CGame* game, CGCreature* carrier, CGPC* member, int slot) {
  if (!game || !game->party || !member) return 0;
  // The member goes back first: should that fail, the creature keeps the
  // character, so it still has exactly one owner.
  if (GetPartyPosition(game->party, member) == 0) {
    // A slot that has been filled meanwhile is not overwritten, as its member would drop out of
    // the list; Add takes the character in instead.
    const int placed = GetPartyMemberByPos(game->party, slot) ? game->party->Add(nullptr, member)
                                                               : game->party->Set(slot, member);
    if (!placed) {
      TDPrintLine("ERROR: Could not add character back into party");
      return 0;
    }
  }
  if (carrier) {
    // The definition must let go of the character before RemoveCreature, so that removing the
    // creature cannot take the member with it. A definition that names another character is left
    // alone.
    if (CGCreatureDef* def = carrier->def; def && def->pc == member) {
      def->pc = nullptr;
      def->defFlags &= static_cast<uint8_t>(~kDefOwnsCharacter);  // narrow: a mask of the record's own bits
    }
    RemoveCreature(game, carrier);
  }
  return 1;
}

int LeaveMemberOnMap(CGame* game, int slot) {
  CGPC* member = game ? GetPartyMemberByPos(game->party, slot) : nullptr;
  if (!member || !member->body) return 0;
  CGCreature* carrier =
      CreateApplyCreature(game, member->body->defID, game->partyColumn, game->partyRow, member->body->npcID);
  if (!carrier) {
    TDPrintLine("ERROR: Could not add creature to map");
    return 0;
  }
  // Until release() the copy belongs to this pointer, so the early return below frees it.
  std::unique_ptr<CGCreatureDef> own(new (std::nothrow) CGCreatureDef);
  if (!own) {
    TDPrintLine("ERROR: Could not create def object");
    RemoveCreature(game, carrier);
    return 0;
  }
  if (!CopyCreatureDef(carrier->def, own.get())) {
    TDPrintLine("ERROR: Copy def failed");
    RemoveCreature(game, carrier);
    return 0;
  }
  // The creature's private definition now owns the character.
  own->pc = member;
  own->defFlags |= kDefOwnsCharacter;
  carrier->def = own.release();
  carrier->flags2 |= kCreatureOwnsDef | kCreatureSavesPC;
  game->partyOptionBits |= kPartyOptionSaveFiles;

  if (!game->party->Set(slot, nullptr)) {
    TDPrintLine("Could not remove character from party");
    ReturnRemovedMember(game, carrier, member, slot);
    return 0;
  }
  // Takes a 0-based index: emptying slot 2 of 4 passes 1, and the members of slots 3 and 4 move to
  // 2 and 3.
  ClosePartyGap(game->party, slot - 1);
  carrier->flags2 |= kCreatureMet;
  return 1;
}
