// The game object's set-up and its release, in the order the rest of the
// game relies on: the party before the lists its bodies refer to, the maps
// before the definitions, the data last and the held script engine after it.
#include "world/game/game.h"

#include <cstdlib>

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/image_array.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/tables/encounter_table.h"
#include "world/combat/area_iterators.h"
#include "world/game/game_data.h"
#include "world/maps/map_memory.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/zoom/zm_enc_info.h"

namespace {

template <class T>
void DeleteRecord(T*& record) {
  delete record;
  record = nullptr;
}

void FreeText(char*& text) {
  free(text);
  text = nullptr;
}

}  // namespace

CGame::~CGame() {
  // 1. The party and then a single character: never the active one twice.
  // The party list owns its members, the active character among them.
  if (party) {
    FreeParty(party);
    party = nullptr;
    activeChar = nullptr;
  }
  DeleteRecord(activeChar);

  // 2. The current map's objects and triggers.
  FreeCreatureList(creatures);
  creatures = nullptr;
  FreeLocationList(locations);
  locations = nullptr;
  FreeVehicleList(vehicles);
  vehicles = nullptr;
  FreeItemList(items);
  items = nullptr;
  FreeTriggerList(triggers);
  triggers = nullptr;
  FreeZoneTriggerList(zoneTriggers);
  zoneTriggers = nullptr;
  DeleteRecord(encounters);

  // 3. The map and what hangs on it, the map memory, texts and lists.
  DeleteRecord(map);
  mapCells = nullptr;
  mapTiles = nullptr;
  DeleteRecord(objectMap);
  DeleteRecord(mapGameData);
  CScriptEngineDelete()(turnScriptEngine);
  turnScriptEngine = nullptr;
  DeleteMapBufferList(this);
  FreeZMEncList(zmEncounters);
  zmEncounters = nullptr;
  DeleteRecord(parkedVehicle);
  DeleteRecord(pictureImage);
  DeleteRecord(circleIterator);
  DeleteRecord(lineIterator);
  DeleteRecord(partyIterator);
  // The plug-in manager; its libraries stay loaded until the process ends.
  DeletePlugInManager(this);
  FreeText(saveName);
  FreeText(loadedSaveName);
  FreeText(saveVersion);
  DeleteRecord(invOrder);
  FreeText(scenarioID);

  // 4. What scripts changed in the sets is undone while the sets still stand.
  CGProcessTCRevList(&tcRevList, TCRevParams(), firstPerson != nullptr);
  tcRevList.reset();

  // 5. The scenario data; the held script engine goes with the object.
  FreeGameData(this);
}

CTCRevParams CGame::TCRevParams() {
  CTCRevParams params;
  params.game = this;
  params.tiles = overheadTiles;
  if (overhead) overhead->ForgetDrawn();  // a revert may change frames in place
  params.frames = overhead ? overhead->GetFrameSet() : nullptr;
  params.sounds = soundSet;
  params.creatureDefs = creatureDefs;
  params.npcDefs = npcDefs;
  params.vframes = firstPerson ? firstPerson->GetVFrameSet() : nullptr;
  params.vtiles = firstPersonTiles;
  return params;
}

int CGame::Init(CGameUIControl* uiRecord, CMDisplay* overheadDisplay, uint16_t dataSetNumber) {
  ui = uiRecord;
  overhead = overheadDisplay;
  dataSet = dataSetNumber;
  overheadTiles = overhead ? overhead->GetTileSet() : nullptr;
  CreateMapBufferList(this);
  return LoadGameData(this);
}
