#pragma once

// TQ_ASAN is defined when the address sanitizer is built in, with GCC or Clang.
#if defined(__SANITIZE_ADDRESS__)
#define TQ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TQ_ASAN 1
#endif
#endif
