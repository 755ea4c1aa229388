// CreateSound and DeleteSound: a sound added to the game's sound set or put
// in the place of one, and a sound taken out of it.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/containers/vpi_list.h"
#include "framework/sound/sound_set.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "script/commands/assets/create_options.h"
#include "script/commands/assets/frame_tile_sound_commands.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"

namespace {

struct SoundFree {
  void operator()(CWaveSound* sound) const { FreeSound(sound); }
};
using SoundPtr = std::unique_ptr<CWaveSound, SoundFree>;

// The new sound (none: the ID is entered with no sound, so playing it
// finds nothing) in the slot of the one it replaces, which goes to
// *replaced; on failure the old sound stays in its slot.
int ReplaceSound(CScriptCall& call, CVPIList* sounds, uint16_t id, SoundPtr* sound, CWaveSound** replaced) {
  const auto setID = FitCode<int16_t>(id);
  int slot = 0;
  if (!sounds->FindPos(setID, &slot)) return call.Fail("Could not find replace sound %d", id);
  auto* old = static_cast<CWaveSound*>(sounds->GetAt(slot));
  if (!old) return call.Fail("Could not get replace sound %d", id);
  if (!sounds->RemoveAt(slot)) return call.Fail("Could not remove replace sound %d", id);
  if (!sounds->SetAt(slot, setID, sound->get())) {
    sounds->SetAt(slot, setID, old);
    return call.Fail("Could not add sound %d to soundset", id);
  }
  sound->release();
  *replaced = old;
  return 1;
}

}  // namespace

int ScriptCreateSound(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  AssetCreateOptions options;
  if (!ReadAssetCreateOptions(call, 0, &options)) return 0;
  SoundPtr sound;
  if (options.file) {
    std::string path;
    // The name comes from a script: only a file inside the data set is read.
    if (call.game && DataSetFilePath(call.game->dataSet, options.file, &path)) sound.reset(LoadSoundFile(path.c_str()));
    if (!sound) return call.Fail("Could not load %s", options.file);
  }
  CVPIList* sounds = call.game->soundSet;
  if (!sounds) return call.Fail("Could not add sound %d to soundset", id);
  CWaveSound* replaced = nullptr;
  if (options.replace) {
    if (!ReplaceSound(call, sounds, id, &sound, &replaced)) return 0;
  } else {
    if (!sounds->AddAuto(FitCode<int16_t>(id), sound.get())) return call.Fail("Could not add sound %d to soundset", id);
    sound.release();
  }
  if (options.noRevert) {
    FreeSetSoundObject(sounds, replaced);
    return 1;
  }
  if (!RecordTCRevChange(&call.game->tcRevList, call.Name(), kTCRevSound, id, replaced)) return call.FailQuiet();
  return 1;
}

int ScriptDeleteSound(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  if (!DeleteSetSound(call.game->soundSet, id)) return call.Fail("Could not delete ID %d", id);
  return 1;
}
