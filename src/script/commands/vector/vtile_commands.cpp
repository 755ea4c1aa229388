// CreateVTile and DeleteVTile: a vector tile added to or replaced in the
// game's vector tile set, and one taken out of it. CreateVTile reads its
// options twice: sizes and flags first, to make the tile; then, with the
// tile in its set, its frames, name, view, terrain and conditions.
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "display/first_person/vtile.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "gamedata/definitions/keyword_tables.h"
#include "script/commands/vector/vector_commands.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"

namespace {

struct CreateOptions {
  uint16_t copyID = 0;
  int rows = 1, columns = 1;
  bool replace = false;
  bool noRevert = false;
};

int IsOptionWord(const CScriptCall& call, int index) { return call.Text(index)[0] == '-'; }

// The index of the last argument before the next option word (or the end).
int LastBeforeOption(const CScriptCall& call, int index) {
  while (index + 1 < call.Count() && !IsOptionWord(call, index + 1)) ++index;
  return index;
}

// Options of the second pass passed over in the first: how many values
// each takes, and whether a list up to the next option word follows.
struct SkipRow {
  const char* word;
  int values;
  int thenList;  // a list follows the fixed values
};
constexpr SkipRow kSecondPassOptions[] = {
    {"-FRAME", 3, 0}, {"-FRAMES", 0, 1}, {"-NAME", 1, 0},   {"-VIEW", 1, 0},  {"-TERRAIN", 1, 0},
    {"-GID", 1, 0},   {"-CONARRAY", 1, 0}, {"-CONDF", 1, 0}, {"-CONDIR", 3, 1},
};

const SkipRow* FindSkipRow(const char* word) {
  for (const SkipRow& row : kSecondPassOptions)
    if (std::strcmp(row.word, word) == 0) return &row;
  return nullptr;
}

// The first pass. Values missing for a second-pass option are reported in
// the second pass, where they are read.
int ReadFirstPass(CScriptCall& call, CreateOptions* options) {
  for (int index = 1; index < call.Count(); ++index) {
    const std::string word = call.Text(index);
    if (word == "-COPY") {
      if (!call.TakeOptionValues(&index, "-COPY", 1)) return 0;
      options->copyID = call.UShort(index);
    } else if (word == "-FPCOUNT") {
      if (!call.TakeOptionValues(&index, "-FPCOUNT", 1)) return 0;
      options->rows = call.Int(index);
    } else if (word == "-FCOUNT") {
      if (!call.TakeOptionValues(&index, "-FCOUNT", 1)) return 0;
      options->columns = call.Int(index);
    } else if (word == "-REPLACE") {
      options->replace = true;
    } else if (word == "-NOREV") {
      options->noRevert = true;
    } else if (const SkipRow* row = FindSkipRow(word.c_str())) {
      index += row->values;
      if (row->thenList) index = LastBeforeOption(call, index);
    } else {
      return call.InvalidOption(word.c_str());
    }
  }
  return 1;
}

int MakeTile(CScriptCall& call, CVPIList* set, const CreateOptions& options, CVTile* tile) {
  if (options.copyID != 0) {
    auto* source = static_cast<CVTile*>(set->GetByID(static_cast<int16_t>(options.copyID)));
    if (!source) return call.Fail("Could not get copy tile %d", options.copyID);
    if (!tile->InitByCopy(*source, options.rows, options.columns)) return call.Fail("Could not init tile by copy");
    return 1;
  }
  if (tile->Create(options.rows, options.columns)) return 1;
  TDPrintLine("SCRIPT ERROR (CreateTile): Could not init tile");
  return call.FailQuiet();
}

int PlaceTile(CScriptCall& call, CVPIList* set, uint16_t id, bool replace, CVTile* tile, CVTile** replaced) {
  const auto key = static_cast<int16_t>(id);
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

// ---- The second pass: one option at *index, left on its last value ----

int SetFrameCell(CScriptCall& call, CVTile* tile, uint16_t tileID, int* index) {
  if (!call.TakeOptionValues(index, "-FRAME", 3)) return 0;
  const uint16_t frameID = call.UShort(*index);
  if (tile->SetFrame(call.Int(*index - 2), call.Int(*index - 1), frameID)) return 1;
  return call.FailOption("-FRAME", "Could not add frame %d to tile %d", frameID, tileID);
}

// A row filled column by column; past the listed IDs the last one repeats.
// A row with no ID listed is refused: there is nothing to fill it with.
int SetFrameRow(CScriptCall& call, CVTile* tile, uint16_t tileID, int* index) {
  if (*index + 2 >= call.Count() || IsOptionWord(call, *index + 1) || IsOptionWord(call, *index + 2))
    return call.Underrun("-FRAMES");
  const int row = call.Int(*index + 1);
  const int first = *index + 2;
  const int last = LastBeforeOption(call, first);
  *index = last;
  if (row < 0 || row >= tile->GetRows())
    return call.FailOption("-FRAMES", "Could not add frame %d to tile %d", call.UShort(first), tileID);
  for (int column = 0; column < tile->GetColumns(); ++column) {
    const int at = first + column <= last ? first + column : last;
    tile->SetFrame(row, column, call.UShort(at));
  }
  return 1;
}

int SetName(CScriptCall& call, CVTile* tile, int* index) {
  if (!call.TakeOptionValues(index, "-NAME", 1)) return 0;
  const char* name = call.Text(*index);
  return tile->SetName(name) ? 1 : call.FailOption("-NAME", "Could not set name \"%s\"", name);
}

int SetConditionDefault(CScriptCall& call, CVTile* tile, int* index) {
  if (*index + 1 >= call.Count()) {
    TDPrintLine("SCRIPT ERROR (CreateVTile -CONDEFAULT): Argument underrun");
    return call.FailQuiet();
  }
  const char* word = call.Text(++*index);
  if (ParseCondDefault(word, &tile->condDefault)) return 1;
  return call.FailOption("-CONDF", "Invalid type: %s", word);
}

int SetConditionFacing(CScriptCall& call, CVTile* tile, int* index) {
  if (!call.TakeOptionValues(index, "-CONDIR", 3)) return 0;
  // index, row, then the first direction, where *index stands now.
  const int number = call.Int(*index - 2);
  CVTileCond* condition = tile->GetCond(number);
  if (!condition) return call.FailOption("-CONDIR", "Could not get condition %d", number);
  condition->row = call.Byte(*index - 1);
  const int last = LastBeforeOption(call, *index);
  for (int at = *index; at <= last; ++at)
    if (!ParseDirFlag(call.Text(at), &condition->facingMask))
      return call.FailOption("-CONDIR", "Invalid dir: %s", call.Text(at));
  *index = last;
  return 1;
}

int ApplySecondPass(CScriptCall& call, CVTile* tile, uint16_t tileID) {
  for (int index = 1; index < call.Count(); ++index) {
    const std::string word = call.Text(index);
    if (word == "-COPY" || word == "-FPCOUNT" || word == "-FCOUNT") {
      ++index;
    } else if (word == "-FRAME") {
      if (!SetFrameCell(call, tile, tileID, &index)) return 0;
    } else if (word == "-FRAMES") {
      if (!SetFrameRow(call, tile, tileID, &index)) return 0;
    } else if (word == "-NAME") {
      if (!SetName(call, tile, &index)) return 0;
    } else if (word == "-VIEW") {
      if (!call.TakeOptionValues(&index, "-VIEW", 1)) return 0;
      tile->blockState = static_cast<uint8_t>(ParseBlockState(call.Text(index)));
    } else if (word == "-TERRAIN") {
      if (!call.TakeOptionValues(&index, "-TERRAIN", 1)) return 0;
      tile->terrain = static_cast<uint16_t>(ParseTerrainType(call.Text(index)));
    } else if (word == "-GID") {
      if (!call.TakeOptionValues(&index, "-GID", 1)) return 0;
      tile->value = call.UShort(index);
    } else if (word == "-CONARRAY") {
      if (!call.TakeOptionValues(&index, "-CONARRAY", 1)) return 0;
      const int count = static_cast<int8_t>(call.Int(index));
      if (!tile->ResetConds(count)) return call.FailOption("-CONARRAY", "Could not init/reinit to size %d", count);
    } else if (word == "-CONDF") {
      if (!SetConditionDefault(call, tile, &index)) return 0;
    } else if (word == "-CONDIR") {
      if (!SetConditionFacing(call, tile, &index)) return 0;
    }
    // -REPLACE and -NOREV take no values; the first pass refused every other word.
  }
  return 1;
}

}  // namespace

int ScriptCreateVTile(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  const uint16_t id = call.UShort(0);
  CreateOptions options;
  if (!ReadFirstPass(call, &options)) return 0;
  CVPIList* set = call.game ? call.game->firstPersonTiles : nullptr;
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
  return ApplySecondPass(call, tile, id);
}

int ScriptDeleteVTile(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  const uint16_t id = call.UShort(0);
  if (!DeleteVTile(call.game ? call.game->firstPersonTiles : nullptr, id))
    return call.Fail("Could not delete ID %d", id);
  return 1;
}
