// A PreprocessorServices that records what the preprocessor reports and
// hands over, and a driver that runs sources through fillBuffer the way the
// lexer does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preprocessor/preprocessor.h"

namespace esslc {
namespace testing {

class RecordingServices : public PreprocessorServices {
 public:
  void preprocessorError(const char* text) override { record("ERROR", text); }
  void preprocessorWarning(const char* text) override { record("WARNING", text); }
  void setLineNumber(int line) override { line_ = static_cast<uint32_t>(line); }
  void setStringNumber(int string) override { string_ = string; }
  int32_t stringNumber() const override { return string_; }
  uint32_t lineNumber() const override { return line_; }
  void nextLine() override { setLineNumber(lineNumber() + 1); }
  void previousLine() override { setLineNumber(lineNumber() - 1); }
  void appendPendingMessage(const char* text) override {
    pending_ += " ";
    pending_ += text;
  }
  const char* pendingMessageText() const override { return pending_.c_str(); }
  void clearPendingMessage() override { pending_.clear(); }
  void handlePragma(const char* const* texts, int count) override {
    std::string joined;
    for (int i = 0; i < count; ++i) joined += (i ? " " : "") + std::string(texts[i]);
    record("PRAGMA", joined.c_str());
  }
  void handleExtension(const char* name, const char* behavior) override {
    record("EXTENSION", (std::string(name) + " " + behavior).c_str());
  }

  // "ERROR: 0:3: text": kind, string:line, text.
  std::vector<std::string> messages;
  std::string location() const {
    return std::to_string(stringNumber()) + ":" + std::to_string(lineNumber());
  }
  int errorCount() const {
    int count = 0;
    for (const std::string& message : messages) count += message.rfind("ERROR", 0) == 0;
    return count;
  }

 private:
  void record(const char* kind, const char* text) { messages.push_back(std::string(kind) + ": " + location() + ": " + text); }

  int32_t string_ = 0;
  uint32_t line_ = 1;
  std::string pending_;
};

struct PreprocessResult {
  std::vector<std::string> tokens;
  std::vector<std::string> tokenLocations;  // string:line of each token
  std::vector<std::string> messages;
  int errorCount = 0;

  std::string text() const;
  std::string log() const;
};

// One whole parse: set up, predefine, start, drain fillBuffer, tear down.
PreprocessResult Preprocess(const std::vector<std::string>& sources, const std::vector<std::string>& predefined = {});
PreprocessResult Preprocess(const std::string& source);

}  // namespace testing
}  // namespace esslc
