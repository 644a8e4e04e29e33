#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "telvar/value/detail/text_rep.h"

namespace telvar::detail {

/// A shared node of a value's tree: the count, then the payload. Values hold nodes as
/// `ValueNodeBase*`; the value's case says which payload follows.
struct ValueNodeBase {
  std::atomic<std::uint32_t> refs{1};
};

template <class T>
struct ValueNode : ValueNodeBase {
  template <class... A>
  explicit ValueNode(A&&... args) : payload(std::forward<A>(args)...) {}
  T payload;
};

/// The two words of a `Value`, as plain bytes: the value decides what its case keeps where, and
/// counts the node or text it points to; this only reads and writes the bytes.
///
/// Byte 0 is the case; byte 1 the small payload (a flag, the number's case, the date kind, how a
/// null keeps its inner value, or an inline text's length); an inline text follows in bytes 2-15;
/// otherwise bytes 8-15 hold the number or the pointer.
///
/// A null keeps a scalar inner value in place: byte 2 its case, byte 3 its small payload, then a
/// number in bytes 8-15 or a text of up to twelve bytes in bytes 4-15.
class ValueRep {
 public:
  /// The longest text a value holds in its own words.
  static constexpr std::size_t kInlineText = 14;
  /// The longest text a null holds in place as its inner value.
  static constexpr std::size_t kInPlaceInnerText = 12;

  explicit ValueRep(unsigned char tag) noexcept : m_raw{tag} {}

  /// A value of the case, its small payload and the eight bytes after, written in one store (see
  /// `ShortText::store`): the grammar moves every value it makes soon after.
  [[nodiscard]] static ValueRep words(unsigned char tag, unsigned char small,
                                      std::uint64_t payload) noexcept {
    ValueRep r(tag);
    ShortText::store(r.m_raw, tag | (std::uint64_t{small} << 8), payload);
    return r;
  }
  [[nodiscard]] static ValueRep pointing(unsigned char tag, const void* p,
                                         unsigned char small = 0) noexcept {
    return words(tag, small, reinterpret_cast<std::uintptr_t>(p));
  }
  /// A text value: in place up to `kInlineText` bytes, else a new shared `TextRep`.
  [[nodiscard]] static ValueRep text(unsigned char tag, std::string_view text);

  [[nodiscard]] unsigned char tag() const noexcept { return m_raw[0]; }
  [[nodiscard]] unsigned char small() const noexcept { return m_raw[1]; }
  /// Leaves the other bytes as they are: what a move leaves behind is read only for its case.
  void setTag(unsigned char tag) noexcept { m_raw[0] = tag; }
  [[nodiscard]] std::uint64_t word() const noexcept {
    std::uint64_t w;
    std::memcpy(&w, m_raw + 8, sizeof w);
    return w;
  }
  [[nodiscard]] void* pointer() const noexcept {
    void* p;
    std::memcpy(&p, m_raw + 8, sizeof p);
    return p;
  }

  [[nodiscard]] std::string_view textView() const noexcept;
  /// Whether a text value points to a `TextRep` rather than holding its bytes.
  [[nodiscard]] bool textShared() const noexcept { return m_raw[1] == kSharedText; }

  /// A null with no inner value.
  [[nodiscard]] static ValueRep plainNull(unsigned char nullTag) noexcept {
    return ValueRep(nullTag);
  }
  /// A null whose inner value is in a node at `node`.
  [[nodiscard]] static ValueRep nullBoxing(unsigned char nullTag, const void* node) noexcept {
    return pointing(nullTag, node, kBoxedInner);
  }
  /// A null holding `inner` (a scalar: a number, or a text of at most `kInPlaceInnerText` bytes,
  /// or a case with nothing past its small payload) in its own words.
  [[nodiscard]] static ValueRep nullHolding(unsigned char nullTag, const ValueRep& inner,
                                            bool innerIsNumber) noexcept {
    ValueRep r(nullTag);
    r.m_raw[1] = kInPlaceInner;
    r.m_raw[2] = inner.m_raw[0];
    r.m_raw[3] = inner.m_raw[1];
    if (innerIsNumber) {
      std::memcpy(r.m_raw + 8, inner.m_raw + 8, 8);
    } else {
      std::memcpy(r.m_raw + 4, inner.m_raw + 2, kInPlaceInnerText);
    }
    return r;
  }
  [[nodiscard]] bool innerBoxed() const noexcept { return m_raw[1] == kBoxedInner; }
  [[nodiscard]] bool innerInPlace() const noexcept { return m_raw[1] == kInPlaceInner; }
  [[nodiscard]] bool innerAbsent() const noexcept { return m_raw[1] == kPlainNull; }
  /// The inner value a null holds in place, whose case `numberTag` marks a number.
  /// Made in one store (see `words`): a refinement reads back whole the inner value of every
  /// nullable member of a wide record.
  [[nodiscard]] ValueRep heldInner(unsigned char numberTag) const noexcept {
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, m_raw, 8);
    std::memcpy(&high, m_raw + 8, 8);
    // The inner value's bytes are this one's from byte 2 on: its case and small payload, then a
    // text (bytes 4-15) or, after two unused bytes, a number (bytes 8-15).
    ValueRep inner(m_raw[2]);
    if (m_raw[2] == numberTag) {
      ShortText::store(inner.m_raw, (low >> 16) & 0xFFFF, high);
    } else {
      ShortText::store(inner.m_raw, (low >> 16) | (high << 48), high >> 16);
    }
    return inner;
  }

 private:
  static constexpr unsigned char kSharedText = 0xFF;
  static constexpr unsigned char kPlainNull = 0;
  static constexpr unsigned char kBoxedInner = 1;
  static constexpr unsigned char kInPlaceInner = 2;

  alignas(8) unsigned char m_raw[16];
};

static_assert(sizeof(ValueRep) == 16);

}  // namespace telvar::detail
