// The tile-change revert list: what scripts added to or replaced in the
// scenario's sets while the party is on a map (frames, tiles, sounds,
// creature and NPC definitions, vector frames, vector tiles), kept as undo
// entries. The next map set-up undoes them from the last entry to the
// first: an added object is deleted, a replaced one put back in its slot.
// The list is never saved.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/containers/vp_list.h"

class CBArraySet;
class CGame;
class CTileSet;
class CVPIList;

// CTCRevEntry::kind
inline constexpr uint8_t kTCRevFrame = 1;
inline constexpr uint8_t kTCRevTile = 2;
inline constexpr uint8_t kTCRevSound = 3;
inline constexpr uint8_t kTCRevCreatureDef = 4;
inline constexpr uint8_t kTCRevNPCDef = 5;
inline constexpr uint8_t kTCRevVFrame = 6;
inline constexpr uint8_t kTCRevVTile = 7;
// CTCRevEntry::revertType
inline constexpr uint8_t kTCRevDelete = 1;   // a script added the object
inline constexpr uint8_t kTCRevRestore = 2;  // a script replaced it: the kept one goes back
// The revert-hold bit of the game object's flag byte: the next map set-up
// leaves the list alone (a zoom-map encounter's entry and return).
inline constexpr uint8_t kTCRevHold = 1;

class CTCRevEntry {
 public:
  CTCRevEntry() = default;
  ~CTCRevEntry() { DiscardKept(); }
  CTCRevEntry(const CTCRevEntry&) = delete;
  CTCRevEntry& operator=(const CTCRevEntry&) = delete;

  // Frees the kept object as its kind's type: a frame's cell buffer, a
  // CTile, a CWaveSound, a CGCreatureDef, a CGNPCDef, a VFrame, a CVTile.
  void DiscardKept();
  void* ReleaseKept();  // the caller takes it over

  uint8_t kind = 0;
  uint16_t id = 0;  // the object's ID; for definitions also its list position
  uint8_t revertType = 0;
  void* kept = nullptr;  // owned; restore entries only
};

// The sets the undo works on, none owned; a null set is absent, and its
// entries wait in the list for a later processing.
struct CTCRevParams {
  CTileSet* tiles = nullptr;         // the overhead tile set
  CBArraySet* frames = nullptr;      // the overhead frame set
  CVPIList* sounds = nullptr;        // the sound set (CWaveSound)
  CVPList* creatureDefs = nullptr;   // CGCreatureDef by definition ID
  CVPList* npcDefs = nullptr;        // CGNPCDef by definition ID
  CVPIList* vframes = nullptr;       // the first-person vector frames
  CVPIList* vtiles = nullptr;        // the first-person vector tiles (CVTile)
  // When given, its creatures and its overhead display's cells are bound
  // again to what the sets hold once the processing is over.
  CGame* game = nullptr;
};

// The entries in 1-based slots; a new entry takes the first empty slot, and
// a full list grows by 10. The list owns its entries.
class CTCRevList {
 public:
  CTCRevList() = default;
  ~CTCRevList();
  CTCRevList(const CTCRevList&) = delete;
  CTCRevList& operator=(const CTCRevList&) = delete;

  int Init();  // 10 empty slots. 1 / 0
  // 0 when the memory cannot be had (the entry is then freed).
  int Add(std::unique_ptr<CTCRevEntry> entry);
  int GetSize() const { return slots_.GetSize(); }
  CTCRevEntry* Get(int position) const;  // null for an empty slot or outside
  std::unique_ptr<CTCRevEntry> Take(int position);
  int CountUsed() const { return slots_.CountUsed(); }

 private:
  CVPList slots_;
};

using TCRevListPtr = std::unique_ptr<CTCRevList>;

// 1 when the list exists or was made; 0 after "ERROR (CreateTCRevList):
// Could not create list", *list then none.
int CreateTCRevList(TCRevListPtr* list);
// A Create command's entry, after its new object stands in its set: kind,
// ID and, for a replacement, the replaced object (taken over: kept by the
// entry, or discarded when recording fails). The command's name goes into
// its three failure messages. 1 / 0.
int RecordTCRevChange(TCRevListPtr* list, const char* command, uint8_t kind, uint16_t id, void* replaced);

// Undoes the entries from the last slot to the first. An entry whose set is
// absent stays; every other one is taken out and freed, undone or not.
// 1 when every entry was undone.
int ProcessTCRevList(CTCRevList* list, const CTCRevParams& params);
// 1 for no list, or when every entry was undone (the list is then freed);
// 0 when the frame set is absent, or the vector frame set while a
// first-person display exists (nothing processed), or an entry failed (the
// list stays).
int CGProcessTCRevList(TCRevListPtr* list, const CTCRevParams& params, int hasFirstPerson);
// At a map set-up: with the revert-hold bit set in *flags, clears it and
// gives 1 without touching the list; otherwise CGProcessTCRevList.
int CheckProcessTCRevList(TCRevListPtr* list, uint8_t* flags, const CTCRevParams& params, int hasFirstPerson);
