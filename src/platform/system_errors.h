// The last system error of the platform's calls, and its text.
#pragma once

#include <string>

namespace plat {

// The last system error of a file or library call, and its text. A file
// refused for its kind is kErrorNotRegularFile; a packer's own refusals,
// which no system call makes, have codes of their own: a link that leads
// out of the directory packed, and a name there twice in two letter cases.
inline constexpr int kErrorNotRegularFile = -2;
inline constexpr int kErrorLinkLeadsOut = -3;
inline constexpr int kErrorNameTwice = -4;
int LastError();
// A failure of the program's own file steps kept as the last error, for the
// message of the caller that reports it.
void NoteLastError(int code);
std::string ErrorText(int code);

// The last error as it is now, put back when this goes: a clean-up after a
// failed step cannot replace the reason of the step that failed.
class CKeepLastError {
 public:
  CKeepLastError() : code_(LastError()) {}
  ~CKeepLastError() { NoteLastError(code_); }
  CKeepLastError(const CKeepLastError&) = delete;
  CKeepLastError& operator=(const CKeepLastError&) = delete;

 private:
  int code_;
};

}  // namespace plat
