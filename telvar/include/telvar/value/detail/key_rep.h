#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "telvar/value/detail/text_rep.h"

namespace telvar::detail {

/// The two words of a `Key`. A text of up to `kInPlace` bytes is held in the words themselves:
/// the first byte is the length times two plus one, the bytes follow, and the rest are zero.
/// A longer text is one counted `TextRep` shared by every copy: the first word points to it, and
/// its low bit is zero. Fifteen bytes rather than seven, so that the numbered keys of wide records
/// ("field_1234") cost no allocation.
class KeyRep {
 public:
  static constexpr std::size_t kInPlace = 15;

  KeyRep() noexcept : m_bytes{1} {}
  explicit KeyRep(std::string_view text) {
    // In line: the grammar makes a key of every key it reads.
    if (text.size() > kInPlace) {
      share(text);
    } else {
      // The tag, then the bytes: the low word shifted up by one byte, its top byte carried.
      const ShortText t(text);
      ShortText::store(m_bytes, (t.low << 8) | ((text.size() << 1) | 1),
                       (t.high << 8) | (t.low >> 56));
    }
  }

  KeyRep(const KeyRep& other) noexcept {
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    if (!isInline()) TextRep::retain(rep());
  }
  // A move copies the bytes and leaves the source empty: a copy of the bytes alone must stay a
  // valid move, since parsed objects take their keys over so (`Value::objectTakingDistinct`).
  KeyRep(KeyRep&& other) noexcept {
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    std::memcpy(other.m_bytes, kEmpty, sizeof kEmpty);
  }
  KeyRep& operator=(const KeyRep& other) noexcept {
    KeyRep copy(other);
    swap(copy);
    return *this;
  }
  KeyRep& operator=(KeyRep&& other) noexcept {
    KeyRep moved(static_cast<KeyRep&&>(other));
    swap(moved);
    return *this;
  }
  ~KeyRep() {
    if (!isInline()) TextRep::release(rep());
  }

  [[nodiscard]] std::string_view view() const noexcept {
    if (isInline()) {
      return {reinterpret_cast<const char*>(m_bytes + 1),
              static_cast<std::size_t>(m_bytes[0] >> 1)};
    }
    const TextRep* r = rep();
    return {r->data(), r->size};
  }

  [[nodiscard]] bool ascii() const noexcept {
    if (!isInline()) return asciiShared();
    // The tag byte is below 0x80 and the bytes past the text are zero.
    std::uint64_t words[2];
    std::memcpy(words, m_bytes, sizeof words);
    return ((words[0] | words[1]) & 0x8080808080808080u) == 0;
  }

  void swap(KeyRep& other) noexcept {
    unsigned char t[sizeof m_bytes];
    std::memcpy(t, m_bytes, sizeof t);
    std::memcpy(m_bytes, other.m_bytes, sizeof t);
    std::memcpy(other.m_bytes, t, sizeof t);
  }

 private:
  static_assert(std::endian::native == std::endian::little,
                "the inline tag is the low bit of the first byte of the word");

  static constexpr unsigned char kEmpty[16] = {1};
  [[nodiscard]] bool isInline() const noexcept { return (m_bytes[0] & 1) != 0; }
  [[nodiscard]] TextRep* rep() const noexcept {
    TextRep* r;
    std::memcpy(&r, m_bytes, sizeof r);
    return r;
  }
  [[nodiscard]] bool asciiShared() const noexcept;
  // Makes this key hold a shared copy of `text`.
  void share(std::string_view text);

  alignas(8) unsigned char m_bytes[16];
};

static_assert(sizeof(KeyRep) == 16);

}  // namespace telvar::detail
