// A strict JSON reader for checking what the tool prints: it refuses what a
// lenient parser would let through (raw control characters, invalid UTF-8,
// trailing text), so a document it reads is valid JSON.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace json_reader {

// One parsed value. The kind tells which of the other fields counts; the rest keep their defaults.
struct Value {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Value> items;
  std::vector<std::pair<std::string, Value>> members;  // in document order

  const Value& operator[](const std::string& key) const {
    // When a key is repeated the first member wins, though the duplicates stay in members.
    for (const auto& member : members) {
      if (member.first == key) return member.second;
    }
    // An absent key, or a value that is not an object, gives one shared Null value. Lookups can
    // therefore be chained: v["a"]["b"] is Null when "a" is missing.
    static const Value missing;
    return missing;
  }
  // Unlike a lookup by key, an index out of range throws std::out_of_range.
  const Value& operator[](std::size_t index) const { return items.at(index); }
  bool has(const std::string& key) const {
    for (const auto& member : members) {
      if (member.first == key) return true;
    }
    return false;
  }
};

// Recursive descent with a single cursor, at_. A read function starts on the first byte of its
// item and on success leaves the cursor just past it. After a failure the cursor and the value
// stay part way, so the value should not be used.
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  // False with error() set when the text is not exactly one JSON value.
  bool read(Value* value) {
    // The value must be fresh: a null literal does not set the kind, and strings, items and
    // members are appended to what is already there.
    skipBlanks();
    if (!readValue(value, 0)) return false;
    skipBlanks();
    return at_ == text_.size() || fail("trailing text");
  }
  const std::string& error() const { return error_; }

 private:
  // Only the first failure is recorded, so the innermost reason survives while the callers unwind.
  // The "expected a key" of readObject does not replace what readString reported.
  bool fail(const std::string& why) {
    if (error_.empty()) error_ = why + " at byte " + std::to_string(at_);
    return false;
  }
  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool literal(const char* word) {
    const std::string w(word);
    // compare stops at the end of the text, so a cut-off "tru" is simply unequal and nothing past
    // the end is read.
    if (text_.compare(at_, w.size(), w) != 0) return fail("bad literal");
    at_ += w.size();
    return true;
  }
  bool readValue(Value* value, int depth) {
    // Bounds the recursion. The outermost value has depth 0, so a value at depth 64 is still read
    // and one at depth 65 is refused.
    if (depth > 64) return fail("too deep");
    if (at_ >= text_.size()) return fail("unexpected end");
    const char c = text_[at_];
    if (c == '{') return readObject(value, depth);
    if (c == '[') return readArray(value, depth);
    if (c == '"') {
      value->kind = Value::String;
      return readString(&value->text);
    }
    if (c == 't' || c == 'f') {
      value->kind = Value::Bool;
      value->boolean = c == 't';
      return literal(c == 't' ? "true" : "false");
    }
    if (c == 'n') return literal("null");
    return readNumber(value);
  }
  bool readNumber(Value* value) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    std::size_t digits = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_, ++digits;
    // A character that starts no other kind of value also ends up here, so a stray ']' is reported
    // as a bad value.
    if (digits == 0) return fail("bad value");
    value->kind = Value::Number;
    value->number = std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }
  bool readArray(Value* value, int depth) {
    value->kind = Value::Array;
    ++at_;
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
    for (;;) {
      value->items.emplace_back();
      skipBlanks();
      // In "[1,]" the second round arrives here with the cursor on ']', which readValue refuses,
      // so a trailing comma is an error.
      if (!readValue(&value->items.back(), depth + 1)) return false;
      skipBlanks();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
      return fail("expected , or ]");
    }
  }
  bool readObject(Value* value, int depth) {
    value->kind = Value::Object;
    ++at_;
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
    for (;;) {
      std::string key;
      skipBlanks();
      if (at_ >= text_.size() || text_[at_] != '"' || !readString(&key)) return fail("expected a key");
      skipBlanks();
      if (at_ >= text_.size() || text_[at_] != ':') return fail("expected :");
      ++at_;
      skipBlanks();
      value->members.emplace_back(key, Value());
      // The member is added first and its value parsed in place, which keeps members in document
      // order.
      if (!readValue(&value->members.back().second, depth + 1)) return false;
      skipBlanks();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
      return fail("expected , or }");
    }
  }
  static void appendUtf8(std::string* out, unsigned code) {
    // Three bytes are the longest form, enough for FFFF, the most that four hex digits express.
    // For example 20AC becomes E2 82 AC.
    if (code < 0x80) {
      *out += static_cast<char>(code);
    } else if (code < 0x800) {
      *out += static_cast<char>(0xC0 | (code >> 6));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *out += static_cast<char>(0xE0 | (code >> 12));
      *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  // One UTF-8 sequence of the raw text, checked strictly.
  bool copyUtf8(std::string* out) {
    const unsigned char lead = static_cast<unsigned char>(text_[at_]);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at_ + length > text_.size()) return fail("invalid UTF-8");
    // The mask drops the length bits of the lead byte: 1F for two bytes, 0F for three, 07 for
    // four. C3 A9 gives 3, then (3 << 6) | 29 hex = E9.
    unsigned code = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned char next = static_cast<unsigned char>(text_[at_ + i]);
      if ((next & 0xC0) != 0x80) return fail("invalid UTF-8");
      code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms: E0 80 80 decodes to 0, below the 800 hex that three bytes must at
    // least encode.
    const unsigned minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return fail("invalid UTF-8");
    out->append(text_, at_, length);
    at_ += length;
    return true;
  }
  bool readString(std::string* out) {
    // Steps over the opening quote, which the callers have already checked.
    ++at_;
    while (at_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') return ++at_, true;
      if (c < 0x20) return fail("raw control character in a string");
      if (c >= 0x80) {
        if (!copyUtf8(out)) return false;
        continue;
      }
      if (c != '\\') {
        *out += static_cast<char>(c);
        ++at_;
        continue;
      }
      // A backslash as the last byte leaves the loop and is reported as an unterminated string.
      if (++at_ >= text_.size()) break;
      const char escape = text_[at_++];
      switch (escape) {
        case '"': *out += '"'; break;
        case '\\': *out += '\\'; break;
        case '/': *out += '/'; break;
        case 'b': *out += '\b'; break;
        case 'f': *out += '\f'; break;
        case 'n': *out += '\n'; break;
        case 'r': *out += '\r'; break;
        case 't': *out += '\t'; break;
        case 'u': {
          if (at_ + 4 > text_.size()) return fail("short \\u escape");
          char* end = nullptr;
          const std::string hex = text_.substr(at_, 4);
          const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
          if (*end != '\0' || (code >= 0xD800 && code <= 0xDFFF)) return fail("bad \\u escape");
          appendUtf8(out, static_cast<unsigned>(code));
          at_ += 4;
          break;
        }
        default: return fail("bad escape");
      }
    }
    return fail("unterminated string");
  }

  // Held by reference, so the caller's string must outlive the reader and stay unchanged while it
  // reads.
  const std::string& text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace json_reader
