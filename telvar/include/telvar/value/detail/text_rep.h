#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace telvar::detail {

/// A reference-counted immutable text: the count, the length, then the bytes. Shared by the
/// copies of a key or a long string value, so a tree never holds the same text twice for them.
struct TextRep {
  std::atomic<std::uint32_t> refs;
  std::size_t size;

  [[nodiscard]] const char* data() const noexcept {
    return reinterpret_cast<const char*>(this + 1);
  }
  [[nodiscard]] static TextRep* make(std::string_view text);
  static void retain(TextRep* rep) noexcept { rep->refs.fetch_add(1, std::memory_order_relaxed); }
  static void release(TextRep* rep) noexcept {
    // A count of one is the caller's own: no other handle can be copied meanwhile, so the text
    // goes without a locked decrement (most texts of a parsed tree are never shared).
    if (rep->refs.load(std::memory_order_acquire) == 1 ||
        rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      ::operator delete(rep);
    }
  }
};

/// The bytes of a text of at most sixteen bytes as two little-endian words, the first eight
/// then the rest, zero past the text; read with a few loads that stay inside the text.
struct ShortText {
  std::uint64_t low = 0;
  std::uint64_t high = 0;

  explicit ShortText(std::string_view text) noexcept {
    assert(text.size() <= 16);
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
      low = load<std::uint64_t>(p);
      if (n > 8) high = load<std::uint64_t>(p + n - 8) >> (8 * (16 - n));
    } else if (n >= 4) {
      low =
          load<std::uint32_t>(p) | (std::uint64_t{load<std::uint32_t>(p + n - 4)} << (8 * (n - 4)));
    } else if (n > 0) {
      low = byte(p[0]) | (byte(p[n / 2]) << (8 * (n / 2))) | (byte(p[n - 1]) << (8 * (n - 1)));
    }
  }

  /// Writes `first` then `second` to the sixteen bytes at `out` as one store: a handle made of
  /// smaller stores and soon copied whole is read back before they can be, which stalls.
  static void store(unsigned char* out, std::uint64_t first, std::uint64_t second) noexcept {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_set_epi64x(static_cast<long long>(second), static_cast<long long>(first)));
#else
    std::memcpy(out, &first, 8);
    std::memcpy(out + 8, &second, 8);
#endif
  }

 private:
  template <class W>
  static W load(const char* p) noexcept {
    W w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  static std::uint64_t byte(char c) noexcept { return static_cast<unsigned char>(c); }
};

}  // namespace telvar::detail
