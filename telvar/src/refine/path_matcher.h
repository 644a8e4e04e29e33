#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "telvar/options/path_lookup.h"

namespace telvar::refine_detail {

/// Path-keyed records made ready for many look-ups during one rewrite: selects the same record
/// as `recordForPath`, by hash (see `PathIndex`), so that thousands of records cost no more per
/// key than a few.
class PathMatcher {
 public:
  template <class R>
  explicit PathMatcher(const std::vector<R>& records) : m_index(records) {}

  [[nodiscard]] bool empty() const noexcept { return m_index.empty(); }

  /// The position of the selected record, or -1: the record that matches the longest trailing
  /// part of `keys`, the first in list order among equals.
  [[nodiscard]] std::ptrdiff_t select(const std::vector<std::string>& keys) const {
    const auto selected = m_index.select(keys);
    return selected ? static_cast<std::ptrdiff_t>(*selected) : -1;
  }

  [[nodiscard]] bool contains(const std::vector<std::string>& keys) const {
    return m_index.select(keys).has_value();
  }

 private:
  PathIndex m_index;
};

}  // namespace telvar::refine_detail
