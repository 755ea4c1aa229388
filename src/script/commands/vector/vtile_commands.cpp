// CreateVTile and DeleteVTile: a vector tile added to or replaced in the
// game's vector tile set, and one taken out of it. CreateVTile reads its
// options twice: sizes and flags first, to make the tile; then, with the
// tile in its set, its frames, name, view, terrain and conditions.
#include <cstdint>
#include <new>

#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "script/commands/vector/vector_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"

namespace {

// What CreateVTile reads: sizes and flags on the first pass, which makes
// the tile; the rest on the second, with the tile in its set.
struct CreateOptions {
  uint16_t id = 0;
  uint16_t copyID = 0;
  int rows = 1, columns = 1;
  bool replace = false;
  bool noRevert = false;
  CVTile* tile = nullptr;  // none on the first pass
};

int IsOptionWord(const CScriptCall& call, int index) { return call.Text(index)[0] == '-'; }

// The index of the last argument before the next option word (or the end).
int LastBeforeOption(const CScriptCall& call, int index) {
  while (index + 1 < call.Count() && !IsOptionWord(call, index + 1)) ++index;
  return index;
}

// A second-pass option of a list that runs up to the next option word, on
// the first pass: its values passed over, and the list after them, with
// nothing checked; values missing are reported on the second pass, where
// they are read. Its row counts no values for that reason. (The options of
// a fixed count are SecondPassOption rows.)
int PassOver(CScriptOption& option, int values, int thenList) {
  int index = option.index + values;
  if (thenList) index = LastBeforeOption(option.call, index);
  option.extra = index - option.index;
  return kOptionNext;
}

int MakeTile(CScriptCall& call, CVPIList* set, const CreateOptions& options, CVTile* tile) {
  if (int64_t{options.rows} * options.columns > kVMaxCount)
    return call.Fail("Frame table of %d x %d too large (at most %d frames)", options.rows, options.columns,
                     kVMaxCount);
  if (options.copyID != 0) {
    auto* source = static_cast<CVTile*>(set->GetByID(FitCode<int16_t>(options.copyID)));
    if (!source) return call.Fail("Could not get copy tile %d", options.copyID);
    if (!tile->InitByCopy(*source, options.rows, options.columns)) return call.Fail("Could not init tile by copy");
    return 1;
  }
  if (tile->Create(options.rows, options.columns)) return 1;
  TDPrintLine("SCRIPT ERROR (CreateTile): Could not init tile");
  return call.FailQuiet();
}

int PlaceTile(CScriptCall& call, CVPIList* set, uint16_t id, bool replace, CVTile* tile, CVTile** replaced) {
  const auto key = FitCode<int16_t>(id);
  if (!replace) return set->AddAuto(key, tile) ? 1 : call.Fail("Could not add tile %d to tileset", id);
  int slot = 0;
  if (!set->FindPos(key, &slot)) return call.Fail("Could not find replace tile %d", id);
  auto* old = static_cast<CVTile*>(set->GetAt(slot));
  if (!old) return call.Fail("Could not get replace tile %d", id);
  if (!set->RemoveAt(slot)) return call.Fail("Could not remove replace tile %d", id);
  if (!set->SetAt(slot, key, tile)) {
    delete old;
    return call.Fail("Could not add tile %d to tileset", id);
  }
  *replaced = old;
  return 1;
}

// ---- The second pass ----

int SetFrameCell(CreateOptions& o, CScriptOption& option) {
  CScriptCall& call = option.call;
  uint16_t frameID = 0;
  if (!option.Name(2, &frameID, "frame")) return kOptionFailed;
  if (o.tile->SetFrame(option.Int(0), option.Int(1), frameID)) return kOptionNext;
  return call.FailOption(option.word, "Could not add frame %d to tile %d", frameID, o.id);
}

// A row filled column by column; past the listed IDs the last one repeats.
// A row with no ID listed is refused: there is nothing to fill it with.
int SetFrameRow(CreateOptions& o, CScriptOption& option) {
  if (!o.tile) return PassOver(option, 0, 1);
  CScriptCall& call = option.call;
  const int index = option.index;
  if (index + 2 >= call.Count() || IsOptionWord(call, index + 1) || IsOptionWord(call, index + 2))
    return call.Underrun(option.word);
  const int row = call.Int(index + 1);
  uint16_t frame = 0;
  const int first = index + 2;
  const int last = LastBeforeOption(call, first);
  option.extra = last - index;
  if (row < 0 || row >= o.tile->GetRows())
    return call.FailOption(option.word, "Could not add frame %d to tile %d", call.UShort(first), o.id);
  for (int at = first; at <= last; ++at)
    if (!call.Names(at, &frame)) return call.RefuseNameOption(option.word, at, "frame");
  for (int column = 0; column < o.tile->GetColumns(); ++column) {
    const int at = first + column <= last ? first + column : last;
    o.tile->SetFrame(row, column, call.UShort(at));
  }
  return kOptionNext;
}

int SetName(CreateOptions& o, CScriptOption& option) {
  const char* name = option.Text(0);
  return o.tile->SetName(name) ? kOptionNext : option.call.FailOption(option.word, "Could not set name \"%s\"", name);
}

int SetView(CreateOptions& o, CScriptOption& option) {
  o.tile->blockState = FitCode<uint8_t>(ParseBlockState(option.Text(0)));
  return kOptionNext;
}

int SetTerrain(CreateOptions& o, CScriptOption& option) {
  o.tile->terrain = FitCode<uint16_t>(ParseTerrainType(option.Text(0)));
  return kOptionNext;
}

int SetValue(CreateOptions& o, CScriptOption& option) {
  o.tile->value = option.UShort(0);
  return kOptionNext;
}

int SetConditionCount(CreateOptions& o, CScriptOption& option) {
  const int count = FitAmount<int8_t>(option.Int(0));
  if (!o.tile->ResetConds(count)) return option.call.FailOption(option.word, "Could not init/reinit to size %d", count);
  return kOptionNext;
}

int SetConditionDefault(CreateOptions& o, CScriptOption& option) {
  if (!o.tile) return PassOver(option, 1, 0);
  if (option.At(0) >= option.call.Count()) return option.call.Underrun("-CONDEFAULT");
  option.extra = 1;
  const char* word = option.Text(0);
  if (ParseCondDefault(word, &o.tile->condDefault)) return kOptionNext;
  return option.call.FailOption(option.word, "Invalid type: %s", word);
}

int SetConditionFacing(CreateOptions& o, CScriptOption& option) {
  if (!o.tile) return PassOver(option, 3, 1);
  CScriptCall& call = option.call;
  if (option.At(2) >= call.Count()) return call.Underrun(option.word);
  // index, row, then the first direction.
  const int number = option.Int(0);
  CVTileCond* condition = o.tile->GetCond(number);
  if (!condition) return call.FailOption(option.word, "Could not get condition %d", number);
  condition->row = option.Byte(1);
  const int last = LastBeforeOption(call, option.At(2));
  for (int at = option.At(2); at <= last; ++at)
    if (!ParseDirFlag(call.Text(at), &condition->facingMask))
      return call.FailOption(option.word, "Invalid dir: %s", call.Text(at));
  option.extra = last - option.index;
  return kOptionNext;
}

// The first-pass options are read on both passes: the second only passes them over again.
constexpr ScriptOptionRow<CreateOptions> kOptions[] = {
    {"-COPY", SetOptionName<&CreateOptions::copyID, kNamedID>, 1},
    {"-FPCOUNT", SetOptionNumber<&CreateOptions::rows>, 1},
    {"-FCOUNT", SetOptionNumber<&CreateOptions::columns>, 1},
    {"-REPLACE", SetOptionFlag<&CreateOptions::replace, true>, 0},
    {"-NOREV", SetOptionFlag<&CreateOptions::noRevert, true>, 0},
    {"-FRAME", SecondPassOption<&CreateOptions::tile, 3, SetFrameCell>, 0},
    {"-FRAMES", SetFrameRow, 0},
    {"-NAME", SecondPassOption<&CreateOptions::tile, 1, SetName>, 0},
    {"-VIEW", SecondPassOption<&CreateOptions::tile, 1, SetView>, 0},
    {"-TERRAIN", SecondPassOption<&CreateOptions::tile, 1, SetTerrain>, 0},
    {"-GID", SecondPassOption<&CreateOptions::tile, 1, SetValue>, 0},
    {"-CONARRAY", SecondPassOption<&CreateOptions::tile, 1, SetConditionCount>, 0},
    {"-CONDF", SetConditionDefault, 0},
    {"-CONDIR", SetConditionFacing, 0},
};

}  // namespace

int ScriptCreateVTile(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  CreateOptions options;
  options.id = id;
  if (!ReadScriptOptions(call, kOptions, options, 1)) return 0;
  CVPIList* set = call.game->firstPersonTiles;
  if (!set) return call.Fail("Could not get tileset");
  auto* tile = new (std::nothrow) CVTile;
  if (!tile) return call.Fail("Could not create tile object");
  CVTile* replaced = nullptr;
  if (!MakeTile(call, set, options, tile) || !PlaceTile(call, set, id, options.replace, tile, &replaced)) {
    delete tile;
    return 0;
  }
  if (options.noRevert) {
    delete replaced;
  } else if (!RecordTCRevChange(&call.game->tcRevList, "CreateVTile", kTCRevVTile, id, replaced)) {
    return call.FailQuiet();
  }
  options.tile = tile;
  return ReadScriptOptions(call, kOptions, options, 1) ? 1 : 0;
}

int ScriptDeleteVTile(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  if (!DeleteVTile(call.game->firstPersonTiles, id))
    return call.Fail("Could not delete ID %d", id);
  return 1;
}
