#include "script/commands/assets/create_options.h"

#include <cstring>

#include "script/commands/assets/frame_command_support.h"
#include "script/dispatch/script_call.h"

int ReadAssetCreateOptions(CScriptCall& call, int withCopy, AssetCreateOptions* options) {
  for (int index = 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (withCopy && strcmp(word, "-COPY") == 0) {
      if (!call.TakeOptionValues(&index, word, 1)) return 0;
      options->copyID = FrameIDArg(call, index);
    } else if (strcmp(word, "-LOAD") == 0) {
      if (!call.TakeOptionValues(&index, word, 1)) return 0;
      options->file = call.Text(index);
    } else if (strcmp(word, "-REPLACE") == 0) {
      options->replace = 1;
    } else if (strcmp(word, "-NOREV") == 0) {
      options->noRevert = 1;
    } else {
      return call.InvalidOption(word);
    }
  }
  return 1;
}
