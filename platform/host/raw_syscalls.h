// System calls made without the C library, for code that runs in a worker sharing the program's
// memory: such a worker shares the program's thread storage too, so it must not touch errno or
// any other state of the library. Each call returns its result, or minus the error number.
//
// Where no instruction sequence is written here, the library's syscall() stands in, and workers
// are forked processes of their own (kWorkersShareMemory is false), for which it is safe. So they
// are in a build with AddressSanitizer, whose run-time follows each thread's stack and storage
// and cannot follow a second process that shares them.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#if defined(__SANITIZE_ADDRESS__)
#define OVAMETRIC_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVAMETRIC_ADDRESS_SANITIZER 1
#endif
#endif

namespace platform::host::raw {

#if (defined(__x86_64__) || defined(__aarch64__)) && !defined(OVAMETRIC_ADDRESS_SANITIZER)
inline constexpr bool kWorkersShareMemory = true;
#else
inline constexpr bool kWorkersShareMemory = false;
#endif

inline long Call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0,
                 long f = 0) {
#if defined(__x86_64__)
  register long r10 __asm__("r10") = d;
  register long r8 __asm__("r8") = e;
  register long r9 __asm__("r9") = f;
  long result;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                   : "rcx", "r11", "memory");
  return result;
#elif defined(__aarch64__)
  register long x8 __asm__("x8") = number;
  register long x0 __asm__("x0") = a;
  register long x1 __asm__("x1") = b;
  register long x2 __asm__("x2") = c;
  register long x3 __asm__("x3") = d;
  register long x4 __asm__("x4") = e;
  register long x5 __asm__("x5") = f;
  __asm__ volatile("svc 0"
                   : "+r"(x0)
                   : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4), "r"(x5)
                   : "memory", "cc");
  return x0;
#else
  const long result = ::syscall(number, a, b, c, d, e, f);
  return result < 0 ? -errno : result;
#endif
}

template <class... Arguments>
long Sys(long number, Arguments... arguments) {
  return Call(number, (long)arguments...);
}

inline int OpenAt(int at, const char* path, int flags) {
  return static_cast<int>(Sys(SYS_openat, at, path, flags, 0));
}
inline void Close(int fd) {
  Sys(SYS_close, fd);
}

}  // namespace platform::host::raw
