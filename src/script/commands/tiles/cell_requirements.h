// The -NB and -EMPTY rows that the position and tile checks share: a cell
// off the map, or one not empty, ends the statement as incomplete. Cell is
// the option state of its command, with the cell in x and y.
#pragma once

#include "script/commands/tiles/map_cells.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"

template <typename Cell>
int RequireCellOnMap(Cell& cell, CScriptOption& option) {
  if (IsOnMap(option.call.game, cell.x, cell.y)) return kOptionNext;
  EndIncomplete(option.call);
  return kOptionDone;
}

template <typename Cell>
int RequireCellEmpty(Cell& cell, CScriptOption& option) {
  if (IsCellEmpty(option.call.game, cell.x, cell.y)) return kOptionNext;
  EndIncomplete(option.call);
  return kOptionDone;
}
