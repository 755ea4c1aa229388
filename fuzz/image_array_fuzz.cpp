// The bytes become an image-array file read by CBArray::Load. Whatever loads
// must describe a block the file held, and must save and load back unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/image_array.h"

namespace {

// A temporary file for the whole run, removed when the process ends.
struct TempFile {
  TempFile() {
    char pattern[] = "/tmp/image_array_fuzz_XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) abort();
    close(fd);
    path = pattern;
  }
  ~TempFile() { unlink(path.c_str()); }
  std::string path;
};

const std::string& InputPath() {
  static const TempFile file;
  return file.path;
}

const std::string& CopyPath() {
  static const TempFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fopen(InputPath().c_str(), "wb");
  if (!file) abort();
  fwrite(data, 1, size, file);
  fclose(file);

  CBArray array;
  if (!array.Load(InputPath().c_str())) return 0;
  if (!array.GetBuffer() || array.ByteSize() == 0 || array.ByteSize() > size) abort();
  if (!array.Save(CopyPath().c_str())) abort();
  CBArray again;
  if (!again.Load(CopyPath().c_str()) || again.ByteSize() != array.ByteSize() ||
      memcmp(again.GetBuffer(), array.GetBuffer(), array.ByteSize()) != 0)
    abort();
  return 0;
}
