// The display-and-file output pair.
#include "world/game/dual_out.h"

#include <cstdarg>
#include <cstring>

#include "framework/text/text_display.h"
#include "framework/utilities/utilities.h"

namespace {
constexpr int kPrintBufferSize = 512;
}

CDualOut::~CDualOut() { Close(); }

int CDualOut::SetDisplay(CTextDisplay* display) {
  display_ = display;
  return 1;
}

int CDualOut::OpenFile(const char* path) {
  if (!path) return 0;
  // A file still open is committed before output_ takes the new path.
  Close();
  file_ = output_.Open(path) ? output_.Get() : nullptr;
  return file_ != nullptr;
}

int CDualOut::PrintLine(const char* format, ...) {
  if (!format) return 0;
  char line[kPrintBufferSize];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 511 characters plus the terminating zero, so strlen below stays inside
  // the buffer.
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  int result = 1;
  if (display_) result = display_->Print(line, 1, 0);
  if (file_) {
    // The formatted text is written as it is, never used as a format again.
    fwrite(line, 1, strlen(line), file_);
    fputc('\n', file_);
  }
  return result;
}

int CDualOut::NewLine() {
  // The file gets its line feed even when the display fails.
  int result = display_ ? display_->NewLine() : 1;
  FileNewLine();
  return result;
}

int CDualOut::DisplayNewLine() {
  if (display_ && !display_->NewLine()) return 0;
  return 1;
}

int CDualOut::FileNewLine() {
  if (file_) fputc('\n', file_);
  return 1;
}

int CDualOut::Close() {
  // file_ marks an uncommitted file; clearing it before Commit makes a second Close, such as the
  // destructor's, return 0 without committing again.
  if (!file_) return 0;
  file_ = nullptr;
  return output_.Commit();
}
