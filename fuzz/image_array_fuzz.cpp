// The bytes become an image-array file read by CBArray::Load. Whatever loads
// must describe a block the file held, and must save and load back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"

#include "framework/files/image_array.h"

namespace {

// Made once per run and removed at its end.
const std::string kInputPath = FuzzTempFile("image_array_fuzz");
const std::string kCopyPath = FuzzTempFile("image_array_fuzz");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kInputPath, data, size);

  CBArray array;
  if (!array.Load(kInputPath.c_str())) return 0;
  if (!array.GetBuffer() || array.ByteSize() == 0 || array.ByteSize() > size) abort();
  if (!array.Save(kCopyPath.c_str())) abort();
  CBArray again;
  if (!again.Load(kCopyPath.c_str()) || again.ByteSize() != array.ByteSize() ||
      memcmp(again.GetBuffer(), array.GetBuffer(), array.ByteSize()) != 0)
    abort();
  return 0;
}
