// The current map's object lists as a whole.
#include "world/objects/map_objects.h"

#include "framework/text/text_console.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/objects/item_list.h"
#include "world/objects/location_list.h"
#include "world/objects/vehicle_list.h"

namespace {

struct ListStep {
  int (*run)(CGame* game);
  const char* name;  // in the messages
};

// Loading stops at the first failure, and lists loaded before it stay with the game.
const ListStep kLoads[] = {
    {LoadCreatureList, "creature"},
    {LoadLocationList, "location"},
    {LoadVehicleList, "vehicle"},
    {LoadItemList, "item"},
};

struct ApplyStep {
  int (*run)(CGame* game);
  // Lets ApplyMapObjectLists test the list itself, as ApplyItemList and ApplyLocationList return 1
  // whatever happens to single objects.
  CVPList* CGame::* list;
  const char* name;
};

// The order is the stacking order: what is applied later lies on top, so moving a row changes
// which object a cell shows.
const ApplyStep kApplies[] = {
    {ApplyLocationList, &CGame::locations, "location"},
    {ApplyItemList, &CGame::items, "item"},
    {ApplyVehicleList, &CGame::vehicles, "vehicle"},
    {ApplyCreatureList, &CGame::creatures, "creature"},
};

}  // namespace

int LoadMapObjectLists(CGame* game) {
  if (!game || !game->map) return 0;
  for (const ListStep& step : kLoads) {
    if (!step.run(game)) {
      TDPrintLine("ERROR: Could not create %s list", step.name);
      return 0;
    }
  }
  return 1;
}

int ApplyMapObjectLists(CGame* game) {
  if (!game) return 0;
  for (const ApplyStep& step : kApplies) {
    // A missing list ends the run before its step is called; the steps already done are not
    // undone.
    if (!(game->*step.list) || !step.run(game)) {
      TDPrintLine("ERROR: Could not apply %s list", step.name);
      return 0;
    }
  }
  return 1;
}
