// The bytes become a VFSET.dat read by LoadCreateVFrameSet, once on its own
// (every frame it gives is then drawn at two scales into a small image) and
// once into a caller's set and frame, which a failed read must leave as they
// were and never free. The directory holds one picture, "img.til", for the
// IMAGE and IC lines to load.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "display/first_person/vframe.h"
#include "display/first_person/vframe_renderer.h"
#include "framework/files/image_array.h"
#include "framework/containers/vpi_list.h"

namespace {

const std::string& Directory() {
  static const std::string directory = [] {
    std::string made = FuzzTempDir("vframe_set_fuzz");
    CBArray picture;
    if (!picture.Create(3, 3, 4) || !picture.Fill(0x40)) abort();
    if (!picture.Save((made + "/img.til").c_str())) abort();
    return made;
  }();
  return directory;
}

void DrawAll(CVPIList* set) {
  CBArray image;
  if (!image.Create(64, 32, 4)) abort();
  CVFRenderer renderer;
  renderer.SetTarget(&image);
  renderer.SetFrameSet(set);
  for (int slot = 0; slot < set->GetSize(); ++slot) {
    auto* frame = static_cast<VFrame*>(set->GetAt(slot));
    if (!frame) continue;
    image.Fill(0);
    renderer.DrawVFrame(frame, 3, 2, 1.0f, 1.0f, 0);
    renderer.DrawVFrame(frame, 40, 20, 0.5f, 0.5f, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& directory = Directory();
  FuzzWriteFile(directory + "/VFSET.dat", data, size);

  if (CVPIList* set = LoadCreateVFrameSet(directory.c_str(), "VFSET.dat")) {
    DrawAll(set);
    FreeVFrameSet(set);
  }

  // The caller's set holds frame 1 (one box); its frame has four empty slots.
  auto* callerSet = new CVPIList;
  auto* inSet = new VFrame;
  auto* callerFrame = new VFrame;
  if (!callerSet->Init(2, 0) || !inSet->Init(1) || !callerFrame->Init(4)) abort();
  inSet->SetAt(1, new CVFBox, kVFBox);
  callerSet->AddNext(1, inSet);
  CVPIList* result = LoadCreateVFrameSet(directory.c_str(), "VFSET.dat", callerSet, callerFrame);
  if (!result) {
    if (callerSet->GetByID(1) != inSet || inSet->GetTypeAt(1) != kVFBox) abort();
    for (int position = 1; position <= 4; ++position)
      if (callerFrame->GetAt(position)) abort();
  } else if (result != callerSet) {
    FreeVFrameSet(result);
  }
  FreeVFrameSet(callerSet);
  FreeVFrame(callerFrame);
  return 0;
}
