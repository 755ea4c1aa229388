// CreateFrame and DeleteFrame: a frame added to the overhead frame set or put
// in the place of one, and a frame taken out of it.
#include <cstdint>
#include <cstdlib>

#include "framework/containers/array_set.h"
#include "framework/files/image_array.h"
#include "framework/utilities/checked_numbers.h"
#include "script/commands/assets/create_options.h"
#include "script/commands/assets/frame_command_support.h"
#include "script/commands/assets/frame_tile_sound_commands.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"
#include "world/maps/set_changes.h"

namespace {

// The new frame's cells: a copy, a file, or black. 1 / 0 (error path taken).
int FillNewFrame(CScriptCall& call, const AssetCreateOptions& options, const CBArraySet& frames, CBArray* frame) {
  int width = 0, height = 0, bytes = 0;
  frames.GetSize(&width, &height, &bytes);
  if (options.copyID != 0) {
    const void* source = frames.Get(FitCode<int16_t>(options.copyID));
    if (!source) return call.Fail("Could not get copy frame %d", options.copyID);
    if (!frame->Create(width, height, bytes) || !frame->CopyFromBytes(source))
      return call.Fail("Could not copy frame %d", options.copyID);
    return 1;
  }
  if (options.file) {
    int size[3] = {};
    switch (LoadFrameFile(call, options.file, frames, frame, size)) {
      case FrameFileResult::kLoaded: return 1;
      case FrameFileResult::kUnreadable: return call.Fail("Could not load %s", options.file);
      case FrameFileResult::kWrongSize:
        return call.Fail("Load dims %d %d %d do not match %d %d %d", size[0], size[1], size[2], height, width, bytes);
    }
  }
  if (!frame->Create(width, height, bytes)) return call.Fail("Could not init frame");
  frame->Fill(0);
  return 1;
}

// The new frame in the slot of the one it replaces, whose cells go to
// *replaced; on failure the old cells stay in their slot.
int ReplaceFrame(CScriptCall& call, CBArraySet* frames, uint16_t id, CBArray* frame, void** replaced) {
  const auto setID = FitCode<int16_t>(id);
  int slot = 0;
  if (!frames->FindId(setID, &slot)) return call.Fail("Could not find replace frame %d", id);
  void* old = frames->GetAt(slot);
  if (!old) return call.Fail("Could not get replace frame %d", id);
  if (!frames->RemoveAt(slot, 0)) return call.Fail("Could not remove replace frame %d", id);
  if (!frames->SetArrayAt(slot, setID, frame)) {
    frames->SetAt(slot, setID, old);
    return call.Fail("Could not add frame %d to frameset", id);
  }
  *replaced = old;
  return 1;
}

}  // namespace

int ScriptCreateFrame(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  AssetCreateOptions options;
  if (!ReadAssetCreateOptions(call, 1, &options)) return 0;
  CBArraySet* frames = OverheadFrameSet(call.game);
  if (!frames) return call.Fail("Could not get frameset");
  CBArray frame;  // frees the cells unless the set took them
  if (!FillNewFrame(call, options, *frames, &frame)) return 0;
  void* replaced = nullptr;
  if (options.replace) {
    if (!ReplaceFrame(call, frames, id, &frame, &replaced)) return 0;
    RefreshOverheadCells(call.game);  // no cell may show the old cells once they go
  } else if (!frames->AddArray(FitCode<int16_t>(id), &frame, 0)) {
    return call.Fail("Could not add frame %d to frameset", id);
  }
  if (options.noRevert) {
    std::free(replaced);
    return 1;
  }
  if (!RecordTCRevChange(&call.game->tcRevList, call.Name(), kTCRevFrame, id, replaced)) return call.FailQuiet();
  return 1;
}

int ScriptDeleteFrame(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  CBArraySet* frames = OverheadFrameSet(call.game);
  if (!frames) return call.Fail("Could not get frameset");
  if (!frames->Remove(FitCode<int16_t>(id), 1)) return call.Fail("Could not delete ID %d", id);
  RefreshOverheadCells(call.game);
  return 1;
}
