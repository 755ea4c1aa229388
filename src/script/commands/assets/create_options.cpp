/*
 * Fills one options struct for both kinds of asset by choosing between two option tables. Only the
 * frame table knows -COPY, so for a sound that word is no option.
 */
#include "script/commands/assets/create_options.h"

#include "script/commands/assets/frame_command_support.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"

namespace {

// -COPY frame-ID or PC.
int TakeCopy(AssetCreateOptions& options, CScriptOption& option) {
  // Read into a local first, so a failed argument leaves the earlier copy ID as it was.
  uint16_t id = 0;
  if (!FrameIDArg(option.call, option.At(0), &id)) return kOptionFailed;
  options.copyID = id;
  return kOptionNext;
}

constexpr ScriptOptionRow<AssetCreateOptions> kSoundOptions[] = {
    {"-LOAD", SetOptionText<&AssetCreateOptions::file>, 1},
    {"-REPLACE", SetOptionFlag<&AssetCreateOptions::replace>, 0},
    {"-NOREV", SetOptionFlag<&AssetCreateOptions::noRevert>, 0},
};

constexpr ScriptOptionRow<AssetCreateOptions> kFrameOptions[] = {
    {"-COPY", TakeCopy, 1},
    {"-LOAD", SetOptionText<&AssetCreateOptions::file>, 1},
    {"-REPLACE", SetOptionFlag<&AssetCreateOptions::replace>, 0},
    {"-NOREV", SetOptionFlag<&AssetCreateOptions::noRevert>, 0},
};

}  // namespace

// Reading starts at argument 1, after the asset's ID. Options not written keep the values already
// in the struct.
int ReadAssetCreateOptions(CScriptCall& call, int withCopy, AssetCreateOptions* options) {
  const int read = withCopy ? ReadScriptOptions(call, kFrameOptions, *options, 1)
                            : ReadScriptOptions(call, kSoundOptions, *options, 1);
  return read ? 1 : 0;
}
