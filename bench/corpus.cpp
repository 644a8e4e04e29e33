/*
 * Builds benchmark JSON corpora as strings. Each size-driven generator seeds its own std::mt19937
 * with a fixed constant, so a given size always yields the same text. Small helpers (word, uuid,
 * date) feed record builders (record, shipment, item, order, customer). Then arrayOf, or an
 * equivalent inline loop, appends records until the text reaches the requested size. Every helper
 * draws from the engine it is handed, so adding or removing a draw anywhere changes every later
 * record. shapeCorpus memoizes the sized corpora per shape and size.
 */
#include "corpus.h"

#include <map>
#include <random>

namespace telvar::bench {
namespace {

// The entries mix plain ASCII, accented and non-Latin letters, an emoji, and backslash sequences
// that are already valid JSON escapes, so any entry can go straight between quotes.
const char* const kWords[] = {"alpha",  "beta", "gamma", "délta",   "ëpsilon",         "zêta",
                              "ηta",    "θeta", "日本",  "emoji 😀", "quote \\\"x\\\"", "tab\\t",
                              "line\\n"};

// One draw is reduced modulo the table length. The table has 13 entries, so a draw of 27 gives
// index 1.
std::string word(std::mt19937& rng) { return kWords[rng() % (sizeof kWords / sizeof kWords[0])]; }

// The record has a nested address.geo object and a 0–2 element orders array. The score's fraction
// is rng()%100 unpadded, so a draw of 5 prints ".5". The nickname is null when the draw mod 3 is
// nonzero, about two times in three.
std::string record(std::mt19937& rng, int id) {
  std::string r =
      "{\"id\":" + std::to_string(id) + ",\"name\":\"" + word(rng) + " " + word(rng) +
      "\",\"score\":" + std::to_string(rng() % 1000) + "." + std::to_string(rng() % 100) +
      ",\"active\":" + (rng() % 2 ? "true" : "false") + ",\"created_at\":\"2024-0" +
      std::to_string(1 + rng() % 9) + "-1" + std::to_string(rng() % 10) +
      "T12:34:56Z\",\"updated\":" + std::to_string(1600000000 + rng() % 100000000) +
      ",\"homepage\":\"https://example.com/u/" + std::to_string(id) + "\"" +
      ",\"nickname\":" + (rng() % 3 ? "null" : "\"" + word(rng) + "\"") + ",\"tags\":[\"" +
      word(rng) + "\",\"" + word(rng) + "\"]" + ",\"address\":{\"street\":\"" + word(rng) +
      " street\",\"city\":\"" + word(rng) + "\",\"geo\":{\"lat\":" + std::to_string(rng() % 90) +
      ".5,\"lng\":-" + std::to_string(rng() % 180) + ".25}}" + ",\"orders\":[";
  // A comma goes only before the second and later orders, so zero orders leaves an empty array.
  int orders = static_cast<int>(rng() % 3);
  for (int i = 0; i < orders; ++i) {
    if (i) r += ',';
    r += "{\"sku\":\"SKU-" + std::to_string(rng() % 100000) +
         "\",\"qty\":" + std::to_string(rng() % 10) + ",\"price\":" + std::to_string(rng() % 500) +
         ".99}";
  }
  // Closes the orders array opened at the end of the header string, then the record itself.
  r += "]}";
  return r;
}

// Writes 32 hex digits with a hyphen before positions 8, 12, 16 and 20, giving groups of
// 8-4-4-4-12. Position 12 is fixed to '4' and takes no draw, so each call consumes 31 draws.
std::string uuid(std::mt19937& rng) {
  static const char kHex[] = "0123456789abcdef";
  std::string u;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) u += '-';
    u += i == 12 ? '4' : kHex[rng() % 16];
  }
  return u;
}

// The month digit is 0 or 1 followed by '1'. The day is 10–27 and the hour 00–09.
std::string date(std::mt19937& rng) {
  return "2024-" + std::string(1, static_cast<char>('0' + rng() % 2)) + "1-" +
         std::to_string(10 + rng() % 18) + "T0" + std::to_string(rng() % 10) + ":15:00Z";
}

std::string shipment(std::mt19937& rng) {
  return "{\"id\":\"" + uuid(rng) + "\",\"carrier\":\"" + word(rng) + "\",\"shipped_at\":\"" +
         date(rng) + "\",\"tracking\":\"https://track.example.com/p/" +
         std::to_string(rng() % 1000000) + "\",\"weight\":" + std::to_string(rng() % 50) + ".5}";
}

// An item holds 0–2 shipments, so some items carry an empty shipments array.
std::string item(std::mt19937& rng) {
  std::string r = "{\"sku\":\"SKU-" + std::to_string(rng() % 100000) + "\",\"name\":\"" +
                  word(rng) + "\",\"qty\":" + std::to_string(1 + rng() % 9) +
                  ",\"price\":" + std::to_string(rng() % 500) +
                  ".99,\"image\":\"https://img.example.com/" + std::to_string(rng() % 100000) +
                  ".png\",\"shipments\":[";
  for (int i = 0, n = static_cast<int>(rng() % 3); i < n; ++i) r += (i ? "," : "") + shipment(rng);
  return r + "]}";
}

// An order always holds 1–4 items, unlike the possibly empty arrays at the other levels.
std::string order(std::mt19937& rng) {
  std::string r = "{\"id\":\"" + uuid(rng) + "\",\"placed_at\":\"" + date(rng) +
                  "\",\"receipt\":\"https://shop.example.com/r/" + std::to_string(rng() % 1000000) +
                  "\",\"paid\":" + (rng() % 2 ? "true" : "false") + ",\"items\":[";
  for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n; ++i) r += (i ? "," : "") + item(rng);
  return r + "]}";
}

// A customer holds 0–3 orders, which gives the customer, order, item and shipment nesting.
std::string customer(std::mt19937& rng, int id) {
  std::string r = "{\"id\":" + std::to_string(id) + ",\"uuid\":\"" + uuid(rng) + "\",\"name\":\"" +
                  word(rng) + " " + word(rng) + "\",\"joined_at\":\"" + date(rng) +
                  "\",\"profile\":\"https://example.com/c/" + std::to_string(id) +
                  "\",\"orders\":[";
  for (int i = 0, n = static_cast<int>(rng() % 4); i < n; ++i) r += (i ? "," : "") + order(rng);
  return r + "]}";
}

// Joins the words with single spaces; zero words gives an empty string.
std::string sentence(std::mt19937& rng, int words) {
  std::string s;
  for (int i = 0; i < words; ++i) s += (i ? " " : "") + word(rng);
  return s;
}

// Appends records made by `make` to an array until it holds about `bytes` bytes.
template <class Make>
std::string arrayOf(std::size_t bytes, std::uint32_t seed, Make make) {
  // The size is checked before each record, so the result overshoots `bytes` by up to one record
  // plus its separator and the closing bracket. For bytes 0 or 1 the loop never runs and the
  // result is "[]".
  std::mt19937 rng(seed);
  std::string out = "[";
  for (int id = 0; out.size() < bytes; ++id) {
    if (id) out += ",\n";
    out += make(rng, id);
  }
  return out + "]";
}

}  // namespace

std::string nestedCorpus(std::size_t bytes) {
  return arrayOf(bytes, 11, [](std::mt19937& rng, int id) { return customer(rng, id); });
}

std::string textCorpus(std::size_t bytes) {
  return arrayOf(bytes, 13, [](std::mt19937& rng, int id) {
    return "{\"id\":" + std::to_string(id) + ",\"title\":\"" + sentence(rng, 6) +
           "\",\"description\":\"" + sentence(rng, 40 + static_cast<int>(rng() % 40)) +
           "\",\"comments\":[\"" + sentence(rng, 20) + "\",\"" + sentence(rng, 12) +
           "\"],\"note\":\"" + sentence(rng, 10) + " \\u00e9\\u4e2d\"}";
  });
}

std::string optionalCorpus(std::size_t bytes) {
  return arrayOf(bytes, 17, [](std::mt19937& rng, int id) {
    std::string r = "{\"id\":" + std::to_string(id);
    // The keep-or-skip draw is consumed for every one of the 40 keys, kept or not. The value type
    // follows k%4: field_5 gets a word, and field_7 gets an object.
    for (int k = 0; k < 40; ++k) {
      if (rng() % 3 != 0) continue;  // each member is there in a third of the records
      r += ",\"field_" + std::to_string(k) + "\":";
      switch (k % 4) {
        case 0:
          r += std::to_string(rng() % 10000);
          break;
        case 1:
          r += "\"" + word(rng) + "\"";
          break;
        case 2:
          r += rng() % 2 ? "true" : "null";
          break;
        default:
          r += "{\"value\":" + std::to_string(rng() % 100) + ".5}";
      }
    }
    return r + "}";
  });
}

// Same loop shape as arrayOf, but with seed 42 and the record builder called directly.
std::string recordCorpus(std::size_t bytes) {
  std::mt19937 rng(42);
  std::string out = "[";
  int id = 0;
  while (out.size() < bytes) {
    if (id) out += ",\n";
    out += record(rng, id++);
  }
  out += "]";
  return out;
}

std::string stringCorpus(std::size_t bytes) {
  std::mt19937 rng(7);
  std::string out = "[";
  while (out.size() < bytes) {
    if (out.size() > 1) out += ',';
    out += '"';
    for (int i = 0; i < 8; ++i) out += word(rng) + " ";
    out += "\\u00e9\\u4e2d\"";
  }
  out += "]";
  return out;
}

std::string numberCorpus(std::size_t bytes) {
  std::mt19937 rng(9);
  std::string out = "[";
  while (out.size() < bytes) {
    if (out.size() > 1) out += ',';
    // Case 0 casts a full 32-bit draw to int, so negative integers appear too. Case 1 leaves the
    // fraction unpadded, and case 2 writes exponent forms such as 123e-7.
    switch (rng() % 3) {
      case 0:
        out += std::to_string(static_cast<int>(rng()));
        break;
      case 1:
        out += std::to_string(rng() % 100000) + "." + std::to_string(rng() % 1000);
        break;
      default:
        out += std::to_string(rng() % 1000) + "e-" + std::to_string(rng() % 30);
    }
  }
  out += "]";
  return out;
}

// A depth of 3 gives [[[{"a":1}]]]. A depth of 0 gives the bare object.
std::string deepCorpus(int depth) {
  std::string out(static_cast<std::size_t>(depth), '[');
  out += "{\"a\":1}";
  out.append(static_cast<std::size_t>(depth), ']');
  return out;
}

// Zero keys gives "{}". Key and value share the index, for example "key_2":2.
std::string wideCorpus(int keys) {
  std::string out = "{";
  for (int i = 0; i < keys; ++i) {
    if (i) out += ',';
    out += "\"key_" + std::to_string(i) + "\":" + std::to_string(i);
  }
  out += "}";
  return out;
}

namespace {

// Every record has `keys` members named by keyOf. Values cycle through number, string, boolean and
// null by k%4. The boolean follows bit 4 of k, so k=2 is false and k=6 is true.
std::string recordsCorpus(int records, int keys, std::string (*keyOf)(int, int)) {
  std::string out = "[";
  for (int r = 0; r < records; ++r) {
    out += r ? ",{" : "{";
    for (int k = 0; k < keys; ++k) {
      if (k) out += ',';
      out += '"';
      out += keyOf(r, k);
      out += "\":";
      switch (k % 4) {
        case 0:
          out += std::to_string(k);
          break;
        case 1:
          out += "\"v" + std::to_string(k) + "\"";
          break;
        case 2:
          out += (k & 4) ? "true" : "false";
          break;
        default:
          out += "null";
          break;
      }
    }
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace

std::string wideRecordsCorpus(int records, int keys) {
  return recordsCorpus(records, keys, [](int r, int k) {
    return "r" + std::to_string(r) + "_field_" + std::to_string(k);
  });
}

// An underscore separates the record number from the member number, so "k1_11" and "k11_1" stay
// distinct as written.
std::string collidingRecordsCorpus(int records, int keys) {
  return recordsCorpus(records, keys, [](int r, int k) {
    return "k" + std::to_string(r) + "_" + std::to_string(k);
  });
}

// A megabyte count of 10 becomes 10 << 20 = 10,485,760 target bytes. The switch covers all six
// shapes.
const std::string& shapeCorpus(Shape shape, std::int64_t megabytes) {
  static std::map<std::pair<Shape, std::int64_t>, std::string> cache;
  const auto key = std::make_pair(shape, megabytes);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto bytes = static_cast<std::size_t>(megabytes) << 20;
  std::string text;
  switch (shape) {
    case Shape::records:
      text = recordCorpus(bytes);
      break;
    case Shape::nested:
      text = nestedCorpus(bytes);
      break;
    case Shape::text:
      text = textCorpus(bytes);
      break;
    case Shape::optional:
      text = optionalCorpus(bytes);
      break;
    case Shape::numbers:
      text = numberCorpus(bytes);
      break;
    case Shape::strings:
      text = stringCorpus(bytes);
      break;
  }
  // std::map never moves its nodes on later inserts, so the returned reference stays valid for the
  // rest of the run.
  return cache.emplace(key, std::move(text)).first->second;
}

}  // namespace telvar::bench
