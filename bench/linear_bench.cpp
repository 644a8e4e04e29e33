// Sample shapes that would make a careless generator super-linear, in every language and style:
// one object of many sibling objects (each nested declaration compared with the ones before it),
// and thousands of option records over as many matching keys (each name looked up in every
// record). Each runs at two sizes; bench/ratios prints how the larger grows against the smaller.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "telvar/generate/generate.h"
#include "telvar/model/model.h"

namespace {

// A language and one of its structure styles, as the document names them.
struct Style {
  const char* type;     // "swift"
  const char* options;  // "_swiftOptions"
  const char* meta;     // "_swiftMeta"
  const char* style;    // "nested"; nullptr for a language without styles
};

const std::vector<Style>& styles() {
  static const std::vector<Style> all{
      {"schema", "_schemaOptions", "_schemaMeta", nullptr},
      {"swift", "_swiftOptions", "_swiftMeta", "nested"},
      {"swift", "_swiftOptions", "_swiftMeta", "nestedInExtension"},
      {"swift", "_swiftOptions", "_swiftMeta", "subtypeFirst"},
      {"swift", "_swiftOptions", "_swiftMeta", "subtypeLast"},
      {"kotlin", "_kotlinOptions", "_kotlinMeta", "nested"},
      {"kotlin", "_kotlinOptions", "_kotlinMeta", "subtypeFirst"},
      {"kotlin", "_kotlinOptions", "_kotlinMeta", "subtypeLast"},
      {"dart", "_dartOptions", "_dartMeta", "subtypeFirst"},
      {"dart", "_dartOptions", "_dartMeta", "subtypeLast"},
      {"go", "_goOptions", "_goMeta", "inline"},
      {"go", "_goOptions", "_goMeta", "subtypeFirst"},
      {"go", "_goOptions", "_goMeta", "subtypeLast"},
      {"proto", "_protoOptions", "_protoMeta", "nested"},
      {"proto", "_protoOptions", "_protoMeta", "subtypeFirst"},
      {"proto", "_protoOptions", "_protoMeta", "subtypeLast"},
  };
  return all;
}

std::string styleName(const Style& style) {
  return std::string(style.type) + (style.style ? std::string("-") + style.style : "");
}

// A record identifier of the standard form, different for each `n`.
std::string uuid(long n) {
  std::string digits = std::to_string(n);
  return "00000000-0000-4000-8000-" + std::string(12 - digits.size(), '0') + digits;
}

// JSON text of `text` inside a JSON string (the samples here hold no escapes but quotes).
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// One object of `count` members, each a small object of two members.
std::string siblingSample(long count) {
  std::string text = "{";
  for (long i = 0; i < count; ++i) {
    if (i) text += ',';
    text += "\"item_" + std::to_string(i) + "\":{\"id\":" + std::to_string(i) + ",\"on\":true}";
  }
  return text + "}";
}

// Members joined into a JSON object.
std::string object(const std::vector<std::string>& members) {
  std::string text = "{";
  for (const std::string& member : members) text += (text.size() > 1 ? "," : "") + member;
  return text + "}";
}

// A document of `style` over `sample`; `lists` are more members of the language's options
// ("\"key\":[...]"), `valueLists` of the value options.
telvar::Model document(const Style& style, const std::string& sample,
                       std::vector<std::string> lists, const std::vector<std::string>& valueLists) {
  if (style.style) lists.push_back(std::string("\"_structureStyle\":\"") + style.style + "\"");
  std::vector<std::string> options{quoted(style.meta) + ":" + object(lists)};
  if (!valueLists.empty()) options.push_back("\"_valueMeta\":" + object(valueLists));
  return telvar::modelFromDocumentText(
      object({"\"id\":" + quoted(uuid(0)), "\"_outputType\":" + quoted(style.type),
              quoted(style.options) + ":" + object(options), "\"input\":" + quoted(sample)}));
}

void run(benchmark::State& state, const telvar::Model& model, long bytes) {
  for (auto _ : state) {
    std::optional<std::string> text = telvar::output(model, model.outputType());
    if (!text) throw std::runtime_error("benchmark sample gave no output");
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// 25,000 and 100,000 sibling objects.
void siblings(benchmark::State& state, Style style) {
  const std::string sample = siblingSample(state.range(0));
  run(state, document(style, sample, {}, {}), static_cast<long>(sample.size()));
}

// As many type-name and property-name maps (for the languages that have them) and optional
// properties as the sample has members, each naming one member's path.
void optionRecords(benchmark::State& state, Style style) {
  const long count = state.range(0);
  const std::string sample = siblingSample(count);
  std::string typeMaps = "\"_typeNameMaps\":[";
  std::string propertyMaps = "\"_propertyNameMaps\":[";
  std::string optional = "\"_optionalProperties\":[";
  for (long i = 0; i < count; ++i) {
    const std::string key = "item_" + std::to_string(i);
    const char* comma = i ? "," : "";
    typeMaps += comma + object({"\"id\":" + quoted(uuid(i + 1)), "\"path\":" + quoted(key),
                                "\"name\":" + quoted("Item" + std::to_string(i))});
    propertyMaps +=
        comma + object({"\"id\":" + quoted(uuid(count + i + 1)), "\"path\":" + quoted(key),
                        "\"name\":" + quoted("member" + std::to_string(i))});
    optional += comma + object({"\"id\":" + quoted(uuid(2 * count + i + 1)),
                                "\"path\":" + quoted(key + ".on")});
  }
  const std::string type = style.type;
  std::vector<std::string> lists;
  if (type != "schema") lists.push_back(typeMaps + "]");
  if (type != "schema" && type != "proto") lists.push_back(propertyMaps + "]");
  run(state, document(style, sample, lists, {optional + "]"}), static_cast<long>(sample.size()));
}

[[maybe_unused]] const bool registered = [] {
  for (const Style& style : styles()) {
    benchmark::RegisterBenchmark(("BM_SiblingObjects/" + styleName(style)).c_str(), siblings, style)
        ->Arg(25000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (const Style& style : styles()) {
    if (style.style && std::string(style.style).starts_with("subtypeLast")) continue;
    benchmark::RegisterBenchmark(("BM_OptionRecords/" + styleName(style)).c_str(), optionRecords,
                                 style)
        ->Arg(2000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
