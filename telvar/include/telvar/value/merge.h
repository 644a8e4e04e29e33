#pragma once

#include <span>
#include <vector>

#include "telvar/value/value.h"

namespace telvar {

/// Merges two values of one place in a sample into one shape. Not symmetric: the receiver keeps
/// its texts, key paths and URL. Members missing on one side become nullable, ints widen to
/// doubles, and kinds that do not merge give `mixed`, which stays `mixed` whatever it meets later
/// (but for a null, which makes it nullable); so do dates of different kinds. A text or number
/// that date or URL detection would take is kept only over one of its own class (`textClassOf`,
/// `isIntervalNumber`), so that a fold is detected the same in every order of its values.
[[nodiscard]] Value mergedWith(const Value& receiver, const Value& other);

/// `mergedWith(accumulator, next)` for an accumulator that is given up: one step of a fold.
[[nodiscard]] Value mergedInto(Value&& accumulator, const Value& next);

/// The left fold of `mergedWith` over `values`: `empty` for no values.
[[nodiscard]] Value mergedElements(std::span<const Value> values);

}  // namespace telvar
