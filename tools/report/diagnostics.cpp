/*
 * Splits an info log into lines and parses each one from left to right: severity, location, token,
 * message. The consume helpers share one convention, shortening the view they are given on success
 * and leaving it alone on failure, so the next step continues where the last one stopped.
 * parseDiagnostics collects the parsed lines, while gnuDiagnostics rewrites them and passes the
 * others through.
 */
#include "diagnostics.h"

#include <climits>
#include <optional>

namespace esslc_report {

namespace {

bool consume(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// An optionally signed decimal number that fits an int.
std::optional<int> consumeNumber(std::string_view& text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;
  long long value = 0;
  const std::size_t digitsStart = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    // Checking after each digit stops value just past INT_MAX, so a long run of digits cannot
    // overflow it.
    if (value > INT_MAX) return std::nullopt;
    ++at;
  }
  if (at == digitsStart) return std::nullopt;
  text.remove_prefix(at);
  return static_cast<int>(negative ? -value : value);
}

// "S:L: " or "S:? : " at the start of text; consumed only when complete.
void consumeLocation(std::string_view& text, Diagnostic& diagnostic) {
  // Parsing runs on a copy that is stored back only at the end; "0:3 x" fails at the last
  // separator and leaves both text and diagnostic unchanged.
  std::string_view rest = text;
  const std::optional<int> string = consumeNumber(rest);
  if (!string || !consume(rest, ":")) return;
  std::optional<int> line;
  if (!consume(rest, "? ")) {
    line = consumeNumber(rest);
    if (!line) return;
  }
  if (!consume(rest, ": ")) return;
  diagnostic.hasString = true;
  diagnostic.string = *string;
  diagnostic.hasLine = line.has_value();
  diagnostic.line = line.value_or(0);
  text = rest;
}

std::optional<Diagnostic> parseLine(std::string_view line) {
  Diagnostic diagnostic;
  if (consume(line, "ERROR: ") || consume(line, "INTERNAL ERROR: ")) {
    diagnostic.error = true;
  } else if (consume(line, "WARNING: ")) {
    diagnostic.error = false;
  } else {
    return std::nullopt;
  }
  // The location has to go first, because the token is looked for only at the start of what
  // remains.
  consumeLocation(line, diagnostic);
  if (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  diagnostic.text = std::string(line);
  // The token is quoted and followed by "' : "; a token may itself be a quote.
  const std::size_t close = line.size() > 1 && line[0] == '\'' ? line.find("' : ", 1) : std::string_view::npos;
  // In "'x' : undeclared identifier" close is 2, so the token is "x" and the message starts at 6,
  // past the four characters of the separator. For "''' : " the search from 1 also finds 2, and
  // the token is a single quote.
  if (close != std::string_view::npos) {
    diagnostic.hasToken = true;
    diagnostic.token = std::string(line.substr(1, close - 1));
    line.remove_prefix(close + 4);
  }
  diagnostic.message = std::string(line);
  return diagnostic;
}

// visit also learns whether a newline ended the line. "a\n" is one ended line with no empty line
// after it; "a\nb" ends with an unended "b".
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const bool ended = end != std::string_view::npos;
    visit(text.substr(0, ended ? end : text.size()), ended);
    text.remove_prefix(ended ? end + 1 : text.size());
  }
}

}  // namespace

std::vector<Diagnostic> parseDiagnostics(std::string_view infoLog) {
  std::vector<Diagnostic> diagnostics;
  forEachLine(infoLog, [&](std::string_view line, bool) {
    if (std::optional<Diagnostic> diagnostic = parseLine(line)) diagnostics.push_back(std::move(*diagnostic));
  });
  return diagnostics;
}

// With file "a.vert", "ERROR: 0:3: 'x' : undeclared identifier" becomes "a.vert:3: error: 'x' :
// undeclared identifier"; the string number is dropped.
std::string gnuDiagnostics(std::string_view infoLog, std::string_view file) {
  std::string out;
  forEachLine(infoLog, [&](std::string_view line, bool ended) {
    const std::optional<Diagnostic> diagnostic = parseLine(line);
    if (!diagnostic) {
      out.append(line);
    } else {
      out.append(file);
      if (diagnostic->hasLine) out += ":" + std::to_string(diagnostic->line);
      out += diagnostic->error ? ": error: " : ": warning: ";
      out += diagnostic->text;
    }
    // Copies the newline only where the log had one, so an unfinished last line stays unfinished.
    if (ended) out += '\n';
  });
  return out;
}

}  // namespace esslc_report
