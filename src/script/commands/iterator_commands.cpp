#include "script/commands/iterator_commands.h"

#include <cstring>
#include <new>

#include "framework/utilities/checked_numbers.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/combat/area_iterators.h"
#include "world/game/game.h"
#include "world/turns/terrain_beyond.h"

namespace {

// Cells off the map that one SetTargetCircleIterator passes over at most.
constexpr int kMaxSkippedCells = 255;
constexpr int kMaxScriptCircleRange = 5;

// PC or TARGET at argument 0; 0 for another word.
int ReadPlace(const CScriptCall& call, int16_t* x, int16_t* y) {
  const CGame* game = call.game;
  if (strcmp(call.Text(0), "PC") == 0) {
    *x = FitCode<int16_t>(game->partyColumn);
    *y = FitCode<int16_t>(game->partyRow);
    return 1;
  }
  if (strcmp(call.Text(0), "TARGET") == 0) {
    *x = game->scriptTargetX;
    *y = game->scriptTargetY;
    return 1;
  }
  return 0;
}

// The cell itself when it is on the map, else the cell a wrapping edge
// carries it to; 0 when it lies beyond an edge that does not wrap.
int OntoMap(const CGame* game, int16_t* x, int16_t* y) {
  if (*x >= 0 && *y >= 0 && *x < game->mapWidth && *y < game->mapHeight) return 1;
  return GetTerrainBeyondShort(game, x, y, nullptr) == 0;
}

void SetTarget(CGame* game, int16_t x, int16_t y) {
  game->scriptTargetX = x;
  game->scriptTargetY = y;
}

// Frees the game's iterator of that kind and takes it out of the script
// object if it stands there. An object someone else made is never freed.
template <class T>
void FreeIterator(CGame* game, T** owned) {
  if (!*owned) return;
  if (game->scriptObject.Get<T>() == *owned) game->scriptObject.Clear();
  delete *owned;
  *owned = nullptr;
}

}  // namespace

int ScriptStartCircleIterator(CScriptCall& call) {
  CGame* game = call.game;
  int16_t x = 0, y = 0;
  if (!ReadPlace(call, &x, &y)) return call.Fail("Invalid position %s", call.Text(0));
  const int range = FitAmount<int8_t>(call.Int(1));
  if (range < 1 || range > kMaxScriptCircleRange) return call.Fail("Invalid range %d", range);
  CCircleIterator* iterator = new (std::nothrow) CCircleIterator();
  if (!iterator) return call.Fail("Could not create iterator object");
  if (!iterator->Init(1, range)) {
    delete iterator;
    return call.Fail("Could not init iterator");
  }
  iterator->SetCentre(x, y);
  // The one it replaces, finished or not, is not lost.
  FreeIterator(game, &game->circleIterator);
  game->circleIterator = iterator;
  game->scriptObject.Set(iterator);
  return 1;
}

int ScriptSetTargetCircleIterator(CScriptCall& call) {
  CGame* game = call.game;
  CCircleIterator* iterator = nullptr;
  if (!call.TakeScriptObject(&iterator)) return 0;
  if (!iterator) return call.Fail("Iterator not created");
  for (int skipped = 0; skipped < kMaxSkippedCells; ++skipped) {
    int16_t x = 0, y = 0;
    const CircleStep result = iterator->Next(&x, &y);
    if (result == CircleStep::kDone) {
      if (iterator == game->circleIterator) FreeIterator(game, &game->circleIterator);
      else game->scriptObject.Clear();
      return call.JumpToTag(call.Int(0));
    }
    if (result != CircleStep::kCell) return call.Fail("Error in iterator");
    if (OntoMap(game, &x, &y)) {
      SetTarget(game, x, y);
      return 1;
    }
  }
  return 1;
}

int ScriptEndCircleIterator(CScriptCall& call) {
  CGame* game = call.game;
  // Only an iterator these commands made is freed; any other script object
  // is someone else's and stays.
  if (game->scriptObject.Get<CCircleIterator>() == game->circleIterator)
    FreeIterator(game, &game->circleIterator);
  if (game->scriptObject.Get<CSLineIterator>() == game->lineIterator) FreeIterator(game, &game->lineIterator);
  return 1;
}

namespace {

// Where a line iterator starts and the way it runs.
struct LineStart {
  int16_t x, y;
  uint8_t direction;
};

// Each -NOSTART moves the start one cell along the line.
int SkipStart(LineStart& start, CScriptOption&) {
  static const int kStepX[] = {0, 1, 0, -1}, kStepY[] = {-1, 0, 1, 0};
  AddToField(start.x, kStepX[start.direction]);
  AddToField(start.y, kStepY[start.direction]);
  return kOptionNext;
}

constexpr ScriptOptionRow<LineStart> kLineOptions[] = {{"-NOSTART", SkipStart, 0}};

}  // namespace

int ScriptStartSLineIterator(CScriptCall& call) {
  CGame* game = call.game;
  int16_t x = 0, y = 0;
  if (!ReadPlace(call, &x, &y)) return call.Fail("Invalid position %s", call.Text(0));
  static const char kLetters[] = "NESW";
  const char letter = call.Text(1)[0];
  const char* at = letter ? strchr(kLetters, letter) : nullptr;
  if (!at) return call.Fail("Invalid direction %s", call.Text(1));
  const uint8_t direction = FitCode<uint8_t>(at - kLetters);
  int distance = 0;
  if (strcmp(call.Text(2), "MAP") == 0) distance = direction % 2 == 0 ? game->mapHeight : game->mapWidth;
  else distance = call.Int(2);
  if (distance < 1) return call.Fail("Invalid distance %d", distance);
  LineStart start{x, y, direction};
  if (!ReadScriptOptions(call, kLineOptions, start, 3)) return 0;
  x = start.x;
  y = start.y;
  CSLineIterator* iterator = new (std::nothrow) CSLineIterator();
  if (!iterator) return call.Fail("Could not create iterator object");
  if (!iterator->Init(direction, FitAmount<int16_t>(distance))) {
    delete iterator;
    return call.Fail("Could not init iterator");
  }
  iterator->SetStart(x, y);
  FreeIterator(game, &game->lineIterator);
  game->lineIterator = iterator;
  game->scriptObject.Set(iterator);
  return 1;
}

int ScriptSetTargetSLineIterator(CScriptCall& call) {
  CGame* game = call.game;
  CSLineIterator* iterator = nullptr;
  if (!call.TakeScriptObject(&iterator)) return 0;
  if (!iterator) return call.Fail("Iterator not created");
  int16_t x = 0, y = 0;
  const LineStep result = iterator->Next(&x, &y);
  if (result == LineStep::kCell && OntoMap(game, &x, &y)) {
    SetTarget(game, x, y);
    return 1;
  }
  if (result == LineStep::kFailed) return call.Fail("Error in iterator");
  // Used up, or run into an edge that does not wrap.
  if (iterator == game->lineIterator) FreeIterator(game, &game->lineIterator);
  else game->scriptObject.Clear();
  return call.JumpToTag(call.Int(0));
}
