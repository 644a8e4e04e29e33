#pragma once

// The task library's scheduler is not built with ThreadSanitizer, which therefore cannot see
// that a task starts after the work its caller did before handing it out, that a pipeline stage
// runs after the stage before it, or that the caller goes on only after every task ended. Under
// ThreadSanitizer these marks tell it so; elsewhere they cost nothing.

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace telvar::detail {

/// Everything this thread did so far happens before what a later `takeOver(at)` follows.
inline void handOver([[maybe_unused]] const void* at) noexcept {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(const_cast<void*>(at));
#endif
}

/// What this thread does next happens after everything before each earlier `handOver(at)`.
inline void takeOver([[maybe_unused]] const void* at) noexcept {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(const_cast<void*>(at));
#endif
}

}  // namespace telvar::detail
