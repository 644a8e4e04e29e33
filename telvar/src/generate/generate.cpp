/*
 * Turns a model's sample into source text for one output language: each public entry point ends in
 * `checkedOutput`, which runs a dispatch on the output type inside `guarded` and returns its
 * Outcome.
 */
#include "telvar/generate/generate.h"

#include <utility>

namespace telvar {

namespace {

std::optional<std::string> unguardedOutput(const Model& model, SampleText sample, OutputType type,
                                           const TextDrain& drain) {
  switch (type) {
    case OutputType::schema:
      return schemaOutput(model, std::move(sample), drain);
    case OutputType::swift:
      return swiftOutput(model, std::move(sample), drain);
    case OutputType::kotlin:
      return kotlinOutput(model, std::move(sample), drain);
    case OutputType::dart:
      return dartOutput(model, std::move(sample), drain);
    case OutputType::go:
      return goOutput(model, std::move(sample), drain);
    case OutputType::proto:
      return protoOutput(model, std::move(sample), drain);
  }
  // Reached only for a value outside the listed enumerators, and then gives no text.
  return std::nullopt;
}

}  // namespace

std::optional<std::string> output(const Model& model, OutputType type) noexcept {
  // Keeps only the Outcome's text and drops the rest of it.
  return checkedOutput(model, type).text;
}

Outcome checkedOutput(const Model& model, OutputType type) noexcept {
  // The sample is the model's own input, with a null second member.
  return checkedOutput(model, {model.input(), nullptr}, type);
}

Outcome checkedOutput(const Model& model, SampleText sample, OutputType type,
                      const TextDrain& drain) noexcept {
  // The lambda captures by reference, so the sample is moved only when `guarded` calls it.
  return guarded([&] { return unguardedOutput(model, std::move(sample), type, drain); });
}

}  // namespace telvar
