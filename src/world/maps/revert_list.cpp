#include "world/maps/revert_list.h"

#include <cstdlib>
#include <functional>
#include <iterator>
#include <new>

#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/containers/vpi_list.h"
#include "framework/sound/sound_set.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/definitions.h"
#include "world/game/game.h"
#include "world/maps/set_changes.h"
#include "world/objects/definition_binding.h"

namespace {

constexpr int kListGrowth = 10;

// ---- Discarding a kept object ----------------------------------------------

void DiscardFrame(void* kept) { std::free(kept); }
void DiscardTile(void* kept) { delete static_cast<CTile*>(kept); }
void DiscardSound(void* kept) { FreeSound(static_cast<CWaveSound*>(kept)); }
void DiscardCreatureDef(void* kept) { delete static_cast<CGCreatureDef*>(kept); }
void DiscardNPCDef(void* kept) { delete static_cast<CGNPCDef*>(kept); }
void DiscardVFrame(void* kept) { FreeVFrame(static_cast<VFrame*>(kept)); }
void DiscardVTile(void* kept) { delete static_cast<CVTile*>(kept); }

// ---- Deleting what a script added (revert type 1) ----------------------------

int DeleteFrame(const CTCRevParams& sets, uint16_t id) {
  if (sets.frames->Remove(FitCode<int16_t>(id), 1)) return 1;
  TDPrintLine("ERROR (ProcessTCRevList): Could not delete frame %d", id);
  return 0;
}

int DeleteTile(const CTCRevParams& sets, uint16_t id) {
  if (sets.tiles->Remove(id, 1)) return 1;
  TDPrintLine("ERROR (ProcessTCRevList): Could not delete tile %d", id);
  return 0;
}

// These deletes count as done whatever they find.
int DeleteSound(const CTCRevParams& sets, uint16_t id) {
  if (DeleteSetSound(sets.sounds, id)) return 1;
  // A sound entered without a file holds its ID and no sound: the ID goes.
  int slot = 0;
  if (sets.sounds->FindPos(FitCode<int16_t>(id), &slot) && !sets.sounds->GetAt(slot)) sets.sounds->RemoveAt(slot);
  return 1;
}
// With a game, a definition is retired rather than freed: a creature of a
// map record no list reaches yet may still refer to it.
int DeleteCreature(const CTCRevParams& sets, uint16_t id) {
  if (sets.game && sets.creatureDefs == sets.game->creatureDefs) RetireCreatureDef(sets.game, id);
  else DeleteCreatureDef(sets.creatureDefs, id);
  return 1;
}
int DeleteNPC(const CTCRevParams& sets, uint16_t id) {
  if (sets.game && sets.npcDefs == sets.game->npcDefs) RetireNPCDef(sets.game, id);
  else DeleteNPCDef(sets.npcDefs, id);
  return 1;
}
int DeleteVectorFrame(const CTCRevParams& sets, uint16_t id) {
  DeleteVFrame(sets.vframes, id);
  return 1;
}
int DeleteVectorTile(const CTCRevParams& sets, uint16_t id) {
  DeleteVTile(sets.vtiles, id);
  return 1;
}

// ---- Putting a replaced object back (revert type 2) --------------------------
// On success the entry no longer holds the kept object; on failure it still
// does, and is discarded with the entry.

// The entry owns the slot of its ID: a script that deleted its own object
// there (DeleteFrame and the like after -REPLACE) leaves the kept object to
// come back into a free slot.

int RestoreFrame(const CTCRevParams& sets, CTCRevEntry* entry) {
  int slot = 0;
  auto id = FitCode<int16_t>(entry->id);
  if (!sets.frames->FindId(id, &slot)) {
    if (!sets.frames->AddAuto(id, entry->kept)) {
      TDPrintLine("ERROR (ProcessTCRevList): Could not find frame ID %d", entry->id);
      return 0;
    }
    entry->ReleaseKept();
    return 1;
  }
  if (!sets.frames->RemoveAt(slot, 1)) {
    TDPrintLine("ERROR (ProcessTCRevList): Could not delete frame %d", entry->id);
    return 0;
  }
  if (!sets.frames->SetAt(slot, id, entry->kept)) {
    TDPrintLine("ERROR (ProcessTCRevList): Could not replace frame %d", entry->id);
    return 0;
  }
  entry->ReleaseKept();
  return 1;
}

int RestoreTile(const CTCRevParams& sets, CTCRevEntry* entry) {
  int slot = sets.tiles->FindSlot(entry->id);
  if (slot < 0) {
    if (!sets.tiles->AddInFreeSlot(entry->id, static_cast<CTile*>(entry->kept))) {
      TDPrintLine("ERROR (ProcessTCRevList): Could not find tile ID %d", entry->id);
      return 0;
    }
    entry->ReleaseKept();
    return 1;
  }
  if (!sets.tiles->RemoveAt(slot, 1)) {
    TDPrintLine("ERROR (ProcessTCRevList): Could not delete tile %d", entry->id);
    return 0;
  }
  if (!sets.tiles->SetAt(slot, entry->id, static_cast<CTile*>(entry->kept))) {
    TDPrintLine("ERROR (ProcessTCRevList): Could not replace tile %d", entry->id);
    return 0;
  }
  entry->ReleaseKept();
  return 1;
}

// The steps shared by the sets held in a CVPIList: find the ID's slot, take
// the script's object out and free it, put the kept one into the slot.
struct IListWords {
  const char* find;
  const char* get;
  const char* remove;
  const char* replace;
};

// The sound set differs in two ways: a sound may stand in several slots, and
// a slot may hold an ID without a sound.
int RestoreInIList(CVPIList* set, CTCRevEntry* entry, const IListWords& words, void (*freeScript)(void*),
                   int isSoundSet) {
  int slot = 0;
  auto id = FitCode<int16_t>(entry->id);
  if (!set->FindPos(id, &slot)) {
    if (!set->AddAuto(id, entry->kept)) {
      TDPrintLine(words.find, entry->id);
      return 0;
    }
    entry->ReleaseKept();
    return 1;
  }
  void* script = set->GetAt(slot);
  // A sound entered without a file holds no sound: there is nothing to free.
  if (!script && !isSoundSet) {
    TDPrintLine(words.get, entry->id);
    return 0;
  }
  if (!set->RemoveAt(slot)) {
    TDPrintLine(words.remove, entry->id);
    return 0;
  }
  // A sound may stand in several slots: each lets go of its hold on it.
  if (isSoundSet && script)
    for (int other = 0; other < set->GetSize(); ++other)
      if (set->GetAt(other) == script && set->RemoveAt(other)) freeScript(script);
  if (script) freeScript(script);
  if (!set->SetAt(slot, id, entry->kept)) {
    TDPrintLine(words.replace, entry->id);
    return 0;
  }
  entry->ReleaseKept();
  return 1;
}

int RestoreSound(const CTCRevParams& sets, CTCRevEntry* entry) {
  static const IListWords words = {"ERROR (ProcessTCRevList): Could not find sound ID %d",
                                   "ERROR (ProcessTCRevList): Could not get sound %d",
                                   "ERROR (ProcessTCRevList): Could not remove sound %d",
                                   "ERROR (ProcessTCRevList): Could not replace sound %d"};
  return RestoreInIList(sets.sounds, entry, words, DiscardSound, 1);
}

int RestoreVFrame(const CTCRevParams& sets, CTCRevEntry* entry) {
  static const IListWords words = {"ERROR (ProcessTCRevList): Could not find vector frame ID %d",
                                   "ERROR (ProcessTCRevList): Could not get vector frame %d",
                                   "ERROR (ProcessTCRevList): Could not remove vector frame %d",
                                   "ERROR (ProcessTCRevList): Could not replace vector frame %d"};
  return RestoreInIList(sets.vframes, entry, words, DiscardVFrame, 0);
}

int RestoreVTile(const CTCRevParams& sets, CTCRevEntry* entry) {
  static const IListWords words = {"ERROR (ProcessTCRevList): Could not find vector tile ID %d",
                                   "ERROR (ProcessTCRevList): Could not get vector tile %d",
                                   "ERROR (ProcessTCRevList): Could not remove vector tile %d",
                                   "ERROR (ProcessTCRevList): Could not replace vector tile %d"};
  return RestoreInIList(sets.vtiles, entry, words, DiscardVTile, 0);
}

// Definitions stand at the position of their ID. The script's definition
// goes by freeScript.
int RestoreDefinition(CVPList* list, CTCRevEntry* entry, const char* getFailed, const char* replaceFailed,
                      const std::function<void(void*)>& freeScript) {
  // A position the script emptied since (DeleteCreatureDef) takes the kept
  // definition back all the same.
  void* script = list->Get(entry->id);
  if (!script && (entry->id < 1 || entry->id > list->GetSize())) {
    TDPrintLine(getFailed, entry->id);
    return 0;
  }
  if (!list->Set(entry->id, entry->kept)) {
    TDPrintLine(replaceFailed, entry->id);
    return 0;
  }
  entry->ReleaseKept();
  if (script) freeScript(script);
  return 1;
}

int RestoreCreatureDef(const CTCRevParams& sets, CTCRevEntry* entry) {
  return RestoreDefinition(sets.creatureDefs, entry, "ERROR (ProcessTCRevList): Could not get creature def %d",
                           "ERROR (ProcessTCRevList): Could not replace creature def %d", [&sets](void* script) {
                             if (sets.game) sets.game->retiredDefs.Add(static_cast<CGCreatureDef*>(script));
                             else DiscardCreatureDef(script);
                           });
}

int RestoreNPCDef(const CTCRevParams& sets, CTCRevEntry* entry) {
  return RestoreDefinition(sets.npcDefs, entry, "ERROR (ProcessTCRevList): Could not get NPC def %d",
                           "ERROR (ProcessTCRevList): Could not replace NPC def %d", [&sets](void* script) {
                             if (sets.game) sets.game->retiredDefs.Add(static_cast<CGNPCDef*>(script));
                             else DiscardNPCDef(script);
                           });
}

// A kept definition the undo could not put back is retired like the others:
// creatures a script left on it may still refer to it.
void RetireKeptDefinition(const CTCRevParams& sets, CTCRevEntry* entry) {
  if (!sets.game || !entry->kept) return;
  if (entry->kind == kTCRevCreatureDef)
    sets.game->retiredDefs.Add(static_cast<CGCreatureDef*>(entry->ReleaseKept()));
  else if (entry->kind == kTCRevNPCDef)
    sets.game->retiredDefs.Add(static_cast<CGNPCDef*>(entry->ReleaseKept()));
}

// ---- The kinds -------------------------------------------------------------------

struct KindRow {
  uint8_t kind;
  const char* word;  // in the unsupported-reverse-type message
  const char* missingSet;
  int (*hasSet)(const CTCRevParams&);
  int (*remove)(const CTCRevParams&, uint16_t id);
  int (*restore)(const CTCRevParams&, CTCRevEntry* entry);
  void (*discard)(void* kept);
};

// Indexed by kind - 1.
constexpr KindRow kKinds[] = {
    {kTCRevFrame, "frame", "ERROR (ProcessTCRevList): Missing frameset param",
     [](const CTCRevParams& s) { return s.frames ? 1 : 0; }, DeleteFrame, RestoreFrame, DiscardFrame},
    {kTCRevTile, "tile", "ERROR (ProcessTCRevList): Missing tileset param",
     [](const CTCRevParams& s) { return s.tiles ? 1 : 0; }, DeleteTile, RestoreTile, DiscardTile},
    {kTCRevSound, "sound", "ERROR (ProcessTCRevList): Missing soundset param",
     [](const CTCRevParams& s) { return s.sounds ? 1 : 0; }, DeleteSound, RestoreSound, DiscardSound},
    {kTCRevCreatureDef, "creature def", "ERROR (ProcessTCRevList): Missing creature defs param",
     [](const CTCRevParams& s) { return s.creatureDefs ? 1 : 0; }, DeleteCreature, RestoreCreatureDef,
     DiscardCreatureDef},
    {kTCRevNPCDef, "NPC def", "ERROR (ProcessTCRevList): Missing NPC defs param",
     [](const CTCRevParams& s) { return s.npcDefs ? 1 : 0; }, DeleteNPC, RestoreNPCDef, DiscardNPCDef},
    {kTCRevVFrame, "vector frame", "ERROR (ProcessTCRevList): Missing vector frameset param",
     [](const CTCRevParams& s) { return s.vframes ? 1 : 0; }, DeleteVectorFrame, RestoreVFrame, DiscardVFrame},
    {kTCRevVTile, "vector tile", "ERROR (ProcessTCRevList): Missing vector tileset param",
     [](const CTCRevParams& s) { return s.vtiles ? 1 : 0; }, DeleteVectorTile, RestoreVTile, DiscardVTile},
};

constexpr bool KindsAtTheirPositions() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i].kind != i + 1) return false;
  return true;
}
static_assert(std::size(kKinds) == kTCRevVTile && KindsAtTheirPositions(),
              "one row per revert kind (revert_list.h), in the order of the kinds, to the last of them");

const KindRow* FindKind(uint8_t kind) {
  return kind >= 1 && kind <= sizeof(kKinds) / sizeof(kKinds[0]) ? &kKinds[kind - 1] : nullptr;
}

// Undoes one entry; the entry is freed by the caller either way.
int UndoEntry(const KindRow& row, const CTCRevParams& sets, CTCRevEntry* entry) {
  if (entry->revertType == kTCRevDelete) return row.remove(sets, entry->id);
  if (entry->revertType == kTCRevRestore) return row.restore(sets, entry);
  TDPrintLine("ERROR (ProcessTCRevList): Unsupported reverse type %d for %s %d", entry->revertType, row.word,
              entry->id);
  return 0;
}

}  // namespace

// ---- Entries and the list ------------------------------------------------------------

void CTCRevEntry::DiscardKept() {
  if (!kept) return;
  // A kind outside the table cannot be recorded, so it never holds an object.
  if (const KindRow* row = FindKind(kind)) row->discard(kept);
  kept = nullptr;
}

void* CTCRevEntry::ReleaseKept() {
  void* object = kept;
  kept = nullptr;
  return object;
}

CTCRevList::~CTCRevList() {
  for (int position = 1; position <= slots_.GetSize(); ++position) delete Get(position);
}

int CTCRevList::Init() { return slots_.Init(kListGrowth); }

int CTCRevList::Add(std::unique_ptr<CTCRevEntry> entry) {
  if (!slots_.AddGrow(nullptr, entry.get(), kListGrowth)) return 0;
  entry.release();
  return 1;
}

CTCRevEntry* CTCRevList::Get(int position) const {
  if (position < 1 || position > slots_.GetSize()) return nullptr;
  return static_cast<CTCRevEntry*>(slots_.GetAt(position - 1));
}

std::unique_ptr<CTCRevEntry> CTCRevList::Take(int position) {
  std::unique_ptr<CTCRevEntry> entry(Get(position));
  if (entry) slots_.Set(position, nullptr);
  return entry;
}

// ---- Operations -------------------------------------------------------------------------

int CreateTCRevList(TCRevListPtr* list) {
  if (*list) return 1;
  TCRevListPtr made(new (std::nothrow) CTCRevList);
  if (!made || !made->Init()) {
    TDPrintLine("ERROR (CreateTCRevList): Could not create list");
    return 0;
  }
  *list = std::move(made);
  return 1;
}

int RecordTCRevChange(TCRevListPtr* list, const char* command, uint8_t kind, uint16_t id, void* replaced) {
  const KindRow* row = FindKind(kind);
  if (!row) {
    TDPrintLine("ERROR (ProcessTCRevList): Unsupported type %d for ID %d", kind, id);
    return 0;  // a replaced object of no known kind cannot be freed either
  }
  if (!CreateTCRevList(list)) {
    TDPrintLine("SCRIPT ERROR (%s): Could not initialize reverse list", command);
    if (replaced) row->discard(replaced);
    return 0;
  }
  std::unique_ptr<CTCRevEntry> entry(new (std::nothrow) CTCRevEntry);
  if (!entry) {
    TDPrintLine("SCRIPT ERROR (%s): Could not create reversal record", command);
    if (replaced) row->discard(replaced);
    return 0;
  }
  entry->kind = kind;
  entry->id = id;
  entry->revertType = replaced ? kTCRevRestore : kTCRevDelete;
  entry->kept = replaced;  // from here on the entry frees it
  if (!(*list)->Add(std::move(entry))) {
    TDPrintLine("SCRIPT ERROR (%s): Could not add reverse record to list", command);
    return 0;
  }
  return 1;
}

int ProcessTCRevList(CTCRevList* list, const CTCRevParams& params) {
  if (!list) {
    TDPrintLine("ERROR (ProcessTCRevList): Missing list parameter");
    return 0;
  }
  int result = 1;
  for (int position = list->GetSize(); position >= 1; --position) {
    CTCRevEntry* entry = list->Get(position);
    if (!entry) continue;
    const KindRow* row = FindKind(entry->kind);
    if (!row) {
      TDPrintLine("ERROR (ProcessTCRevList): Unsupported type %d for ID %d", entry->kind, entry->id);
      result = 0;
    } else if (!row->hasSet(params)) {
      TDPrintLine("%s", row->missingSet);
      result = 0;
      continue;  // kept for a processing that has the set
    } else if (!UndoEntry(*row, params, entry)) {
      result = 0;
    }
    RetireKeptDefinition(params, entry);
    list->Take(position);  // freed here, with a kept object the undo did not put back
  }
  return result;
}

int CGProcessTCRevList(TCRevListPtr* list, const CTCRevParams& params, int hasFirstPerson) {
  // What the last processing and the commands since retired is no creature's now.
  FreeRetiredDefinitions(params.game);
  if (!*list) return 1;
  if (!params.frames) {
    TDPrintLine("ERROR (CGProcessTCRevList): Could not get frameset");
    return 0;
  }
  CTCRevParams sets = params;
  if (!hasFirstPerson) {
    sets.vframes = nullptr;
    sets.vtiles = nullptr;
  } else if (!sets.vframes) {
    TDPrintLine("ERROR (CGProcessTCRevList): Could not get vector frameset");
    return 0;
  }
  const int undone = ProcessTCRevList(list->get(), sets);
  if (undone) list->reset();
  // Whatever was undone, nothing may go on pointing at what it freed.
  AfterScenarioSetsChanged(params.game);
  return undone;
}

int CheckProcessTCRevList(TCRevListPtr* list, uint8_t* flags, const CTCRevParams& params, int hasFirstPerson) {
  if (flags && (*flags & kTCRevHold)) {
    *flags = FitCode<uint8_t>(*flags & ~kTCRevHold);
    return 1;
  }
  return CGProcessTCRevList(list, params, hasFirstPerson);
}
