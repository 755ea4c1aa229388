/*
 * Gives the frame commands their shared steps: reaching the overhead frame set, reading a frame ID
 * and loading a frame file that fits the set.
 */
#include "script/commands/assets/frame_command_support.h"

#include <cstring>
#include <string>
#include <utility>

#include "display/overhead/map_display.h"
#include "framework/containers/array_set.h"
#include "framework/files/image_array.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"

CBArraySet* OverheadFrameSet(const CGame* game) {
  if (!game || !game->overhead) return nullptr;
  // Taken to change frames: cells showing the same frame may show new pixels.
  game->overhead->ForgetDrawn();
  return game->overhead->GetFrameSet();
}

int FrameIDArg(CScriptCall& call, int index, uint16_t* id) {
  // The match is exact and case matters; other text goes through the ordinary name lookup.
  if (strcmp(call.Text(index), "PC") != 0) return call.Name(index, id, "frame");
  *id = FitCode<uint16_t>(call.game->partyIcon);
  return 1;
}

FrameFileResult LoadFrameFile(const CScriptCall& call, const char* name, const CBArraySet& frames, CBArray* frame,
                              int size[3]) {
  std::string path;
  CBArray loaded;
  // The path check comes first, so a refused name is never opened.
  if (!DataSetFilePath(call.game->dataSet, name, &path) || !loaded.Load(path.c_str()))
    return FrameFileResult::kUnreadable;
  int width = 0, height = 0, bytes = 0, setWidth = 0, setHeight = 0, setBytes = 0;
  loaded.GetSize(&width, &height, &bytes);
  frames.GetSize(&setWidth, &setHeight, &setBytes);
  // All three sizes must agree. A file 16 wide and 32 high with 1 byte per cell reports 32, 16, 1,
  // and the caller's frame stays untouched.
  if (width != setWidth || height != setHeight || bytes != setBytes) {
    size[0] = height, size[1] = width, size[2] = bytes;
    return FrameFileResult::kWrongSize;
  }
  *frame = std::move(loaded);
  return FrameFileResult::kLoaded;
}
