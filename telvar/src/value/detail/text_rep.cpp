/*
 * Builds the text storage of keys and values: a text longer than the inline limit is copied into
 * one heap block, a TextRep header followed by its bytes, and referenced by pointer. A shorter
 * text is packed into the value's own words next to its tag and length. `textView` reads either
 * form back.
 */
#include "telvar/value/detail/text_rep.h"

#include <new>

#include "telvar/unicode/text.h"
#include "telvar/value/detail/key_rep.h"
#include "telvar/value/detail/value_rep.h"

namespace telvar::detail {

TextRep* TextRep::make(std::string_view text) {
  void* memory = ::operator new(sizeof(TextRep) + text.size());
  // The block holds exactly the header and the bytes, with no terminating zero, so readers take
  // the length from `size`.
  auto* rep = new (memory) TextRep{{1}, text.size()};
  if (!text.empty()) std::memcpy(const_cast<char*>(rep->data()), text.data(), text.size());
  return rep;
}

void KeyRep::share(std::string_view text) {
  TextRep* r = TextRep::make(text);
  ShortText::store(m_bytes, reinterpret_cast<std::uintptr_t>(r), 0);
}

bool KeyRep::asciiShared() const noexcept { return isAscii(view()); }

ValueRep ValueRep::text(unsigned char tag, std::string_view text) {
  if (text.size() > kInlineText) {
    return words(tag, kSharedText, reinterpret_cast<std::uintptr_t>(TextRep::make(text)));
  }
  // The case and the length, then the bytes (see `ShortText::store` on why in one store).
  ValueRep r(tag);
  const ShortText t(text);
  ShortText::store(r.m_raw, (t.low << 16) | (text.size() << 8) | tag,
                   (t.high << 16) | (t.low >> 48));
  return r;
}

std::string_view ValueRep::textView() const noexcept {
  if (m_raw[1] != kSharedText) {
    return {reinterpret_cast<const char*>(m_raw + 2), static_cast<std::size_t>(m_raw[1])};
  }
  const auto* rep = static_cast<const TextRep*>(pointer());
  return {rep->data(), rep->size};
}

}  // namespace telvar::detail
