// MakeMapObj: a new creature, vehicle, location or item on the current map.
#include <cstring>
#include <memory>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/treasure_ex.h"
#include "script/commands/objects/map_object_args.h"
#include "script/commands/objects/map_object_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/item_list.h"
#include "world/objects/location_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/vehicle_list.h"

namespace {


// What the makers share: the definition and the cell, filled in by ScriptMakeMapObj before it
// picks one of them.
struct CNewObject {
  uint16_t defID = 0;
  int16_t x = 0, y = 0;
};

// ---- Blocked cells ----

int IsBlockedFor(const CGame* game, uint16_t kind, int x, int y) {
  const CGQMapEntry* top = GetQMapObject(game, x, y, 0, 0);
  // Only the top entry of the cell decides. A creature is stopped by another creature alone, a
  // vehicle or location needs an empty cell, and an item is stopped by a creature or location but
  // may lie on a vehicle or another item.
  switch (kind) {
    case kQMapCreature:
      return top && top->kind == kQMapCreature;
    case kQMapVehicle:
    case kQMapLocation:
      return top != nullptr;
    default:
      return top && (top->kind == kQMapCreature || top->kind == kQMapLocation);
  }
}

const char* KindWordOf(uint16_t kind) {
  // Indexed by the object kind, so the words must stay in the order of the kQMap values, with the
  // empty word for kind 0.
  static const char* const kWords[] = {"", "Creature", "Vehicle", "Location", "Item"};
  return kind <= kQMapItem ? kWords[kind] : "";
}

// ---- Creatures ----

// The options of a new creature; its list position from -ID to slot.
struct NewCreature {
  // Borrowed: MakeCreature's unique_ptr owns the object while the options are read. A slot of 0
  // means none was asked for, and the list then picks the position.
  CGCreature* creature = nullptr;
  uint16_t slot = 0;
};

int DelayCreature(NewCreature& made, CScriptOption&) {
  // Adds one each time it is given, so "-D -D" delays by two.
  ++made.creature->delay;
  return kOptionNext;
}

int MakeEnemy(NewCreature& made, CScriptOption&) {
  made.creature->aiMode = ai_mode::kAttack;
  made.creature->attackTargets |= kTargetsParty;
  return kOptionNext;
}

int SetCreatureGroup(NewCreature& made, CScriptOption& option) {
  made.creature->groupID = option.Byte(0);
  return kOptionNext;
}

int MakeTemporary(NewCreature& made, CScriptOption&) {
  made.creature->flags2 |= kCreatureTempDef;
  return kOptionNext;
}

// A named array is needed because a string literal cannot itself be a template argument, as
// SetOptionName takes it.
constexpr char kSlotWord[] = "slot";
constexpr char kScriptWord[] = "script";

constexpr ScriptOptionRow<NewCreature> kCreatureOptions[] = {
    {"-D", DelayCreature, 0},
    {"-DELAY", DelayCreature, 0},
    {"-ENEMY", MakeEnemy, 0},
    {"-ID", SetOptionName<&NewCreature::slot, kSlotWord>, 1},
    {"-GROUP", SetCreatureGroup, 1},
    {"-TEMPDEF", MakeTemporary, 0},
};

// Slot n for the new creature. A creature standing there leaves the map and
// is deleted first, so the slot's old object is never left owned by nothing
// (nor its cell naming the newcomer); a character's own body is never
// taken, and a slot beyond the list is refused. 1 / 0.
int ClearSlotFor(CGame* game, uint16_t slot) {
  CVPList* list = game->creatures;
  // Positions count from 1, so a slot equal to the list's size is its last valid one.
  if (!list || slot > list->GetSize()) return 0;
  auto* old = ObjectAt<CGCreature>(list, slot);
  if (!old) return 1;
  // Both the definition's mode and the creature's current one are tested, since SetCreature can
  // change the current mode alone.
  if ((old->def && old->def->aiMode == ai_mode::kBody) || old->aiMode == ai_mode::kBody) return 0;
  // An emptied slot is enough: even if the removal reports failure, the slot may be used once
  // nothing stands in it.
  return RemoveCreature(game, old) || ObjectAt<CGCreature>(list, slot) == nullptr;
}

int MakeCreature(CScriptCall& call, const CNewObject& made) {
  CGame* game = call.game;
  int first = 4;
  uint16_t npcID = 0;
  // The fifth argument is an NPC ID unless it begins with "-". With one, the options start at
  // argument 5, otherwise at 4, right after the letter, definition, x and y.
  if (call.Count() >= 5 && call.Text(4)[0] != '-') {
    if (!call.Name(4, &npcID, "NPC ID")) return 0;
    first = 5;
  }
  // Owned here until the creature is both in the list and on the map, so each early return below
  // deletes it.
  std::unique_ptr<CGCreature> creature(CreateCreature(game, made.defID, npcID));
  if (!creature) return call.FailOption("Creature", "Failed to create object");
  SetCreaturePos(creature.get(), made.x, made.y);
  NewCreature options;
  options.creature = creature.get();
  // Read before the slot is cleared, so a bad option cannot cost the map the creature standing
  // there.
  if (!ReadScriptOptions(call, kCreatureOptions, options, {.first = first, .scope = "Creature"})) return 0;
  const uint16_t slot = options.slot;
  int position = slot;
  if (slot != 0) {
    if (!ClearSlotFor(game, slot) || !game->creatures->Set(slot, creature.get()))
      return call.FailOption("Creature", "Could not add to list at %d", slot);
  } else if (!game->creatures || !game->creatures->AddGrow(&position, creature.get(), kCreatureListGrowth)) {
    return call.FailOption("Creature", "Could not add to list");
  }
  // The position is final only now, whether asked for or chosen by AddGrow. It must be stored
  // before the push, because map entries name a creature by this id.
  creature->head.id = FitCode<uint16_t>(position);
  if (!PushCreatureToMap(game, creature.get())) {
    // Not on the map, it leaves the list again: a creature in the list
    // without its cell entry would be drawn nowhere yet block and act.
    game->creatures->Set(position, nullptr);
    return call.FailOption("Creature", "Could not push to map at %d %d", made.x, made.y);
  }
  // From here the list holds the creature; without the release it would be deleted on return and
  // leave the list a dangling pointer.
  creature.release();
  return 1;
}

// ---- Vehicles and locations ----

int MakeVehicle(CScriptCall& call, const CNewObject& made) {
  if (!CreateApplyVehicle(call.game, made.defID, made.x, made.y))
    return call.FailOption("Vehicle", "Failed to apply vehicle to map");
  return 1;
}

int MakeLocation(CScriptCall& call, const CNewObject& made) {
  CGLocation* location = CreateApplyLocation(call.game, made.defID, made.x, made.y);
  if (!location) return call.FailOption("Location", "Failed to apply location to map");
  // The link's map, x and y are each optional and are written straight into the location, which is
  // already on the map by now.
  if (call.Count() >= 5) {
    if (!call.Name(4, &location->linkMap, "map")) return 0;
    // Only reported: a link map of 0 without both coordinates prints the error, but the command
    // goes on and can still succeed.
    if (location->linkMap == 0 && call.Count() < 7)
      TDPrintLine("SCRIPT ERROR (%s Location): Argument underrun", call.Name());
  }
  if (call.Count() >= 6 && !call.Name(5, &location->linkX, "position")) return 0;
  if (call.Count() >= 7 && !call.Name(6, &location->linkY, "position")) return 0;
  return 1;
}

// ---- Items ----

// "A" id n into the next slot of the table.
int AddAmountEntry(CScriptCall& call, CGTreasureExTable* table, int* index, int* slot) {
  if (*index + 2 >= call.Count()) return call.FailOption("Item TRTAB A", "Argument underrun");
  auto entry = std::make_unique<CGTreasureExEntry>();
  entry->kind = kTreasureEntryAmount;
  // FitName refuses an id that does not fit the field, where a plain cast would cut it down to
  // some other id.
  if (!FitName(call.Int(*index + 1), &entry->id))
    return call.FailOption("Item TRTAB A", "Invalid ID %s", call.Text(*index + 1));
  entry->amount = call.Int(*index + 2);
  *index += 2;
  // Copied out because the error message below needs it after the table may have taken the entry
  // over.
  const uint16_t id = entry->id;
  CGTreasureExEntry* held = entry.get();
  const int added = table->Add(*slot, held);
  // The table owns an entry it stored, even one it then refused.
  if (table->GetEntry(*slot) == held) entry.release();
  ++*slot;
  if (!added) return call.FailOption("Item TRTAB A", "Could not add entry object for ID %d", id);
  return 1;
}

struct NewItem {
  CGItem* item = nullptr;
  int32_t quantity = 1;
};

// -TRTAB size [TYPE t] [A id n ...]: the item's own treasure table; its row
// asks for the room of the size and one entry.
int ReadTreasureTable(NewItem& made, CScriptOption& option) {
  CScriptCall& call = option.call;
  CGItem* item = made.item;
  if (item->HasAttached()) return call.FailOption("Item TRTAB", "Object reference already in use");
  int index = option.At(0);
  const int16_t size = call.ShortAmount(index);
  if (size < 1) return call.FailOption("Item TRTAB", "Invalid size %d", size);
  auto table = std::make_unique<CGTreasureExTable>();
  if (!table->Init(size)) return call.FailOption("Item TRTAB", "Could not init table");
  CGTreasureExTable* held = table.release();
  // Attached before it is filled, so a failure in a later entry leaves the table with the item and
  // nothing leaks.
  item->Attach(held);
  int slot = 0;
  // index stands on the last argument used, and the next word starting with "-" ends the table. A
  // negative amount does not, as AddAmountEntry has stepped over it by then.
  while (index + 1 < call.Count() && call.Text(index + 1)[0] != '-') {
    const char* word = call.Text(index + 1);
    if (strcmp(word, "TYPE") == 0) {
      if (index + 2 >= call.Count()) return call.FailOption("Item TRTAB TYPE", "Argument underrun");
      held->type = FitCode<uint8_t>(ParseTreasureTableType(call.Text(index + 2)));
      index += 2;
    } else if (strcmp(word, "A") == 0) {
      ++index;
      if (!AddAmountEntry(call, held, &index, &slot)) return 0;
    } else {
      break;  // the option loop takes it, as an invalid option
    }
  }
  // Counts the arguments used beyond the three the row asks for. In "5 A 12 3 A 14 1" the row
  // covers 5, A and 12, and the second 3, A, 14 and 1 give an extra of 4.
  option.extra = index - option.At(2);
  return kOptionNext;
}

int SetItemReference(NewItem& made, CScriptOption& option) {
  return option.Name(0, &made.item->refID, "ID") ? kOptionNext : kOptionFailed;
}

int SetItemParameter(NewItem& made, CScriptOption& option) {
  made.item->param = option.Byte(0);
  return kOptionNext;
}

// -TRAP and -CONSCRIPT: the script the item runs, and when.
template <uint8_t RefType>
int SetItemScript(NewItem& made, CScriptOption& option) {
  if (!option.Name(0, &made.item->refID2, kScriptWord)) return kOptionFailed;
  // Set only once the script number was read, so a bad number leaves the item's type as it was.
  made.item->refType = RefType;
  return kOptionNext;
}

constexpr ScriptOptionRow<NewItem> kItemOptions[] = {
    {"-TRTAB", ReadTreasureTable, 3, nullptr, "TRTAB"},
    {"-Q", SetOptionNumber<&NewItem::quantity>, 1},
    {"-REF", SetItemReference, 1},
    {"-BPARAM", SetItemParameter, 1},
    {"-TRAP", SetItemScript<1>, 1},
    {"-CONSCRIPT", SetItemScript<3>, 1},
};

int MakeItem(CScriptCall& call, const CNewObject& made) {
  CGItem* item = CreateApplyItem(call.game, made.defID, made.x, made.y);
  if (!item) return call.FailOption("Item", "Failed to apply item to map");
  NewItem options;
  options.item = item;
  const int read = ReadScriptOptions(call, kItemOptions, options, {.first = 4, .scope = "Item"});
  // Stored whether or not the options were read through, since the item is on the map either way;
  // without -Q it gets the default of 1.
  item->quantity = options.quantity;
  return read ? 1 : 0;
}

}  // namespace

int ScriptMakeMapObj(CScriptCall& call) {
  if (!call.Need(4)) return 0;
  CGame* game = call.game;
  const uint16_t kind = ObjectKindOfLetter(call.Arg(0));
  CNewObject made;
  if (!call.Name(1, &made.defID, "definition ID")) return 0;
  made.x = game->scriptTargetX;
  made.y = game->scriptTargetY;
  // A word starting with "T" keeps the script target's coordinate set above, for x and y
  // separately, so "T 5" takes the target's column and row 5.
  if (call.Text(2)[0] != 'T' && !call.Name(2, &made.x, "position")) return 0;
  if (call.Text(3)[0] != 'T' && !call.Name(3, &made.y, "position")) return 0;
  if (kind == 0) return call.Fail("Invalid type: %s", call.Text(0));
  // A blocked cell is no failure: the command leaves a debug message, sets the engine's state and
  // returns 1 without making anything.
  if (IsBlockedFor(game, kind, made.x, made.y)) {
    DebugMsgRaw("DBG (%s %s): Could not complete operation, %d %d not empty", call.Name(), KindWordOf(kind), made.x,
                made.y);
    if (call.engine) call.engine->SetState(kScriptInc);
    return 1;
  }
  int done = 0;
  switch (kind) {
    case kQMapCreature: done = MakeCreature(call, made); break;
    case kQMapVehicle: done = MakeVehicle(call, made); break;
    case kQMapLocation: done = MakeLocation(call, made); break;
    // Kind 0 was turned away above, so what is left here is an item.
    default: done = MakeItem(call, made); break;
  }
  if (!done) return 0;
  RequestRedraw(game);
  return 1;
}
