#pragma once

// What a writer does when its own invariants break (two walks that disagree, a mark used after
// its text was flushed): writing on would give a wrong file, so the program stops with a message.

#include <cstdio>
#include <cstdlib>

namespace telvar::generate::detail {

[[noreturn]] inline void programmingError(const char* message) {
  std::fprintf(stderr, "telvar: %s\n", message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace telvar::generate::detail
