#pragma once

// Finding the option record that applies to a key path: the trailing-part match, and an index
// that answers it by hash when a generation looks up many paths.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "telvar/unicode/text.h"
#include "telvar/value/key_path.h"

namespace telvar {

/// Hashes texts and views alike, so that a set or map of texts is probed with a view.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};

/// A set of texts probed with views.
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

/// The record that a key path selects from a list of path-keyed records (anything with a
/// `path()` text), or nullptr.
///
/// `keys` are the JSON keys from the root, the model name first. The candidates are the path's
/// trailing parts joined with ".", longest first (the whole path, then without the model name,
/// ..., the last key alone); for each candidate the records are scanned in list order and the
/// first whose path is canonically equal to it wins. So a longer trailing part beats a shorter
/// one wherever it stands in the list, and only trailing parts (never a middle part) match. An
/// empty key path finds nothing.
///
/// Example: keys {"Unknown", "user", "name"} with paths {"name", "user.name"} selects "user.name".
///
/// This scans the list for each look-up; a caller that looks up many paths in one list builds a
/// `PathIndex` once instead.
template <class R>
[[nodiscard]] const R* recordForPath(const std::vector<R>& records, KeyPath keys) {
  if (keys.empty() || records.empty()) return nullptr;
  std::string candidate;
  for (std::size_t start = 0; start < keys.size(); ++start) {
    candidate.clear();
    for (std::size_t i = start; i < keys.size(); ++i) {
      if (i != start) candidate += '.';
      candidate += keys[i];
    }
    for (const R& record : records) {
      if (textEquals(record.path(), candidate)) return &record;
    }
  }
  return nullptr;
}

/// The paths of a list of path-keyed records, hashed once for many look-ups: it selects the
/// same record as `recordForPath`, at the cost of a hash probe or two whatever the list's
/// length.
///
/// Every candidate of a key path ends with its last key, so the text after the last "." of a
/// record's path must equal the text after the last "." of the last key (keys may hold dots);
/// a path whose last key no record ends with is turned away by that alone. Otherwise the keys
/// are joined once and only the trailing parts as long as some record's path are probed.
/// "." is a starter that nothing composes with, so the canonical composition of keys joined
/// with "." is the join of their compositions.
class PathIndex {
 public:
  PathIndex() = default;
  template <class R>
  explicit PathIndex(const std::vector<R>& records) {
    m_first.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::string path = nfc(records[i].path());
      m_lastParts.emplace(lastPart(path));
      m_lengths.push_back(path.size());
      m_first.try_emplace(std::move(path), i);  // the first record of a path wins
    }
    std::sort(m_lengths.begin(), m_lengths.end());
    m_lengths.erase(std::unique(m_lengths.begin(), m_lengths.end()), m_lengths.end());
  }

  [[nodiscard]] bool empty() const noexcept { return m_first.empty(); }

  /// The position in the list of the record that `keys` select, or nothing.
  [[nodiscard]] std::optional<std::size_t> select(KeyPath keys) const {
    if (keys.empty() || m_first.empty()) return std::nullopt;
    std::string scratch;
    if (!m_lastParts.contains(lastPart(nfcView(keys.back(), scratch)))) return std::nullopt;
    // The keys joined, and where each trailing part begins.
    std::string joined;
    std::vector<std::size_t> starts(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i != 0) joined += '.';
      starts[i] = joined.size();
      joined += nfcView(keys[i], scratch);
    }
    for (std::size_t start : starts) {  // the longest trailing part first
      const std::size_t length = joined.size() - start;
      if (!std::binary_search(m_lengths.begin(), m_lengths.end(), length)) continue;
      auto found = m_first.find(std::string_view(joined).substr(start));
      if (found != m_first.end()) return found->second;
    }
    return std::nullopt;
  }

 private:
  static std::string_view lastPart(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
  }

  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> m_first;
  TextSet m_lastParts;
  std::vector<std::size_t> m_lengths;  // of the paths, sorted, each once
};

/// A list of path-keyed records with its `PathIndex`: the records a generation looks paths up
/// in, indexed once for all its look-ups.
template <class R>
class IndexedRecords {
 public:
  IndexedRecords() = default;
  explicit IndexedRecords(std::vector<R> records)
      : m_records(std::move(records)), m_index(m_records) {}

  /// The record that `keys` select (see `recordForPath`), or nullptr.
  [[nodiscard]] const R* find(KeyPath keys) const {
    const std::optional<std::size_t> position = m_index.select(keys);
    return position ? &m_records[*position] : nullptr;
  }

 private:
  std::vector<R> m_records;
  PathIndex m_index;
};

}  // namespace telvar
