// CreateVFrame and DeleteVFrame: a vector frame added to or replaced in the
// first-person display's frame set, and one taken out of it.
#include <new>
#include <string>

#include "display/first_person/first_person_display.h"
#include "display/first_person/vframe.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "script/commands/vector/vector_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"

namespace {

CVPIList* VFrameSet(const CScriptCall& call) {
  return call.game->firstPerson ? call.game->firstPerson->GetVFrameSet() : nullptr;
}

struct CreateOptions {
  uint16_t copyID = 0;
  int entityCount = 1;
  const char* loadName = nullptr;
  bool replace = false;
  bool noRevert = false;
};

constexpr ScriptOptionRow<CreateOptions> kOptions[] = {
    {"-COPY", SetOptionName<&CreateOptions::copyID, kNamedID>, 1},
    {"-ECOUNT", SetOptionNumber<&CreateOptions::entityCount>, 1},
    {"-LOAD", SetOptionText<&CreateOptions::loadName>, 1},
    {"-REPLACE", SetOptionFlag<&CreateOptions::replace, true>, 0},
    {"-NOREV", SetOptionFlag<&CreateOptions::noRevert, true>, 0},
};

// The new frame's entities: a copy, or empty slots that a -LOAD file fills.
int FillFrame(CScriptCall& call, CVPIList* set, const CreateOptions& options, VFrame* frame) {
  if (options.copyID != 0) {
    const VFrame* source = FindVFrame(set, options.copyID);
    if (!source) return call.Fail("Could not get copy frame %d", options.copyID);
    if (!InitByCopyVFrame(source, frame)) return call.Fail("Could not init frame by copy");
  } else if (options.entityCount > kVMaxCount) {
    return call.Fail("Entity count %d too large (at most %d)", options.entityCount, kVMaxCount);
  } else if (!frame->Init(options.entityCount)) {
    return call.Fail("Could not init frame");
  }
  if (!options.loadName) return 1;
  const std::string directory = "DATA" + std::to_string(call.game->dataSet);
  // The file's own F: frames go into a set of their own, never into the
  // game's: there they would push out frames of the data set that no revert
  // entry brings back. Only the new frame is kept.
  CVPIList* scratch = NewVSet(set->GetSize() > 0 ? set->GetSize() : 1);
  if (!scratch) return call.Fail("Could not create frameset");
  // Only a name that stays inside the data set is read.
  CVPIList* loaded = IsNameInsideDirectory(options.loadName)
                         ? LoadCreateVFrameSet(directory.c_str(), options.loadName, scratch, frame)
                         : nullptr;
  // An FS: line in the file starts a set of the reader's own, dropped as well.
  if (loaded && loaded != scratch) FreeVFrameSet(loaded);
  FreeVFrameSet(scratch);
  if (!loaded) return call.Fail("Could not load %s\\%s", directory.c_str(), options.loadName);
  return 1;
}

// Puts the frame into the set; *replaced gets the frame it took the place of.
int PlaceFrame(CScriptCall& call, CVPIList* set, uint16_t id, bool replace, VFrame* frame, VFrame** replaced) {
  const auto key = FitCode<int16_t>(id);
  if (!replace) return set->AddAuto(key, frame) ? 1 : call.Fail("Could not add frame %d to frameset", id);
  int slot = 0;
  if (!set->FindPos(key, &slot)) return call.Fail("Could not find replace frame %d", id);
  auto* old = static_cast<VFrame*>(set->GetAt(slot));
  if (!old) return call.Fail("Could not get replace frame %d", id);
  if (!set->RemoveAt(slot)) return call.Fail("Could not remove replace frame %d", id);
  if (!set->SetAt(slot, key, frame)) {
    FreeVFrame(old);
    return call.Fail("Could not add frame %d to frameset", id);
  }
  *replaced = old;
  return 1;
}

}  // namespace

int ScriptCreateVFrame(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  CreateOptions options;
  if (!ReadScriptOptions(call, kOptions, options, 1)) return 0;
  CVPIList* set = VFrameSet(call);
  if (!set) return call.Fail("Could not get frameset");
  auto* frame = new (std::nothrow) VFrame;
  if (!frame) return call.Fail("Could not create frame object");
  VFrame* replaced = nullptr;
  if (!FillFrame(call, set, options, frame) || !PlaceFrame(call, set, id, options.replace, frame, &replaced)) {
    FreeVFrame(frame);
    return 0;
  }
  if (options.noRevert) {
    FreeVFrame(replaced);
    return 1;
  }
  if (!RecordTCRevChange(&call.game->tcRevList, "CreateVFrame", kTCRevVFrame, id, replaced))
    return call.FailQuiet();
  return 1;
}

int ScriptDeleteVFrame(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  CVPIList* set = VFrameSet(call);
  if (!set) return call.Fail("Could not get frameset");
  if (!DeleteVFrame(set, id)) return call.Fail("Could not delete ID %d", id);
  return 1;
}
