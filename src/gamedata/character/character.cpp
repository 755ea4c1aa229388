/*
 * Frees a character's owned parts and gives it a fresh body and inventory. InitNew gathers the new
 * parts in local owners first and replaces the old ones only once all exist, while DeleteBody
 * frees a body together with its definition for both InitNew and the destructor.
 */
#include "gamedata/character/character.h"

#include <memory>
#include <new>

#include "framework/containers/counted_array.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/objects/word_lists.h"

namespace {

// The body goes with its private definition, which the body itself may also
// claim (instance flag 64): it is deleted once, here.
void DeleteBody(CGCreature* body) {
  if (!body) return;
  CGCreatureDef* def = body->def;
  // The body must no longer point at its definition when its own destructor runs, since that
  // definition is already gone.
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
  if (!def || !creature || !items || !slots || !slots->Init(inventorySlots < 0 ? 0 : inventorySlots)) return 0;
  def->aiMode = ai_mode::kBody;
  // From here on the definition is freed through the body.
  creature->SetDef(0, def.release());
  items->items = slots.release();
  DeleteBody(body);
  body = creature.release();
  delete inventory;
  inventory = items.release();
  return 1;
}
