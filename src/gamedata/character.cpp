/*
 * Builds and tears down what a character owns. InitNew prepares a body, its definition and an
 * empty inventory, then swaps them in; the destructor frees these with the other lists and the
 * vehicle. Both release a body through DeleteBody.
 */
#include "gamedata/character.h"

#include <memory>
#include <new>

#include "framework/counted_array.h"
#include "framework/vp_list.h"
#include "gamedata/byte_lists.h"
#include "gamedata/definitions.h"
#include "gamedata/inventory.h"
#include "gamedata/objects.h"
#include "gamedata/pc_resistances.h"
#include "gamedata/point_counters.h"
#include "gamedata/word_lists.h"

namespace {

// The body goes with its private definition, which the body itself may also
// claim (instance flag 64): it is deleted once, here.
void DeleteBody(CGCreature* body) {
  if (!body) return;
  CGCreatureDef* def = body->def;
  // Cleared before either delete, so the body's destructor cannot reach a freed definition.
  body->def = nullptr;
  delete def;
  delete body;
}

}  // namespace

CGPC::~CGPC() {
  delete knownSpells;
  delete inventory;
  delete moraleCategories;
  delete pointMods;
  delete resistances;
  DeleteBody(body);
  delete vehicle;
  delete flags;
}

int CGPC::InitNew(int inventorySlots) {
  auto def = std::unique_ptr<CGCreatureDef>(new (std::nothrow) CGCreatureDef);
  auto creature = std::unique_ptr<CGCreature>(new (std::nothrow) CGCreature);
  auto items = std::unique_ptr<CGInventory>(new (std::nothrow) CGInventory);
  auto slots = std::unique_ptr<CVPList>(new (std::nothrow) CVPList);
  // Until here the character is untouched, so a 0 leaves its old body and inventory in place.
  if (!def || !creature || !items || !slots || !slots->Init(inventorySlots < 0 ? 0 : inventorySlots)) return 0;
  def->aiMode = kAIModeCharacterBody;
  creature->SetDef(0, def.release());
  items->items = slots.release();
  DeleteBody(body);
  body = creature.release();
  delete inventory;
  inventory = items.release();
  return 1;
}
