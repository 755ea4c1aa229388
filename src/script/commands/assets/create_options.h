// The options CreateFrame and CreateSound share: "-LOAD" file, "-REPLACE",
// "-NOREV" and, for frames, "-COPY" frame-ID or PC. A later repetition
// overrides an earlier one.
#pragma once

#include <cstdint>

class CScriptCall;

struct AssetCreateOptions {
  uint16_t copyID = 0;
  const char* file = nullptr;
  int replace = 0;
  int noRevert = 0;
};

// 1, or the error path taken (a missing value or a word that is no option).
int ReadAssetCreateOptions(CScriptCall& call, int withCopy, AssetCreateOptions* options);
