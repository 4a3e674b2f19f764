/*
 * Drives one whole parse over the given strings and gathers tokens, their locations and messages
 * in a PreprocessResult. The services object lives for just that parse, and its messages are
 * copied out after tear down, behind those the driver adds itself.
 */
#include "recording_services.h"

namespace esslc {
namespace testing {

namespace {
// A token that does not fit the room ends the input early, so this stays well above the 1023
// characters a token keeps.
constexpr int kLexerRoom = 8192;
}

std::string PreprocessResult::text() const {
  std::string joined;
  for (const std::string& token : tokens) joined += (joined.empty() ? "" : " ") + token;
  return joined;
}

std::string PreprocessResult::log() const {
  std::string joined;
  for (const std::string& message : messages) joined += message + "\n";
  return joined;
}

PreprocessResult Preprocess(const std::vector<std::string>& sources, const std::vector<std::string>& predefined) {
  PreprocessResult result;
  RecordingServices services;
  if (!SetUpPreprocessor()) {
    result.messages.push_back("SET UP FAILED");
    return result;
  }
  for (const std::string& name : predefined) PredefineMacro(name.c_str(), 1);
  std::vector<const char*> strings;
  for (const std::string& source : sources) strings.push_back(source.c_str());
  // Without lengths each string runs to its zero byte. The pointers borrow from sources, which
  // outlives the parse.
  StartStrings(static_cast<int>(strings.size()), strings.data(), nullptr, &services);
  char buffer[kLexerRoom];
  for (int length = fillBuffer(buffer, kLexerRoom); length > 0; length = fillBuffer(buffer, kLexerRoom)) {
    result.tokens.emplace_back(buffer, length);
    result.tokenLocations.push_back(services.location());
  }
  // The end stays the end, without further messages.
  if (fillBuffer(buffer, kLexerRoom) != 0) result.messages.push_back("FILL AFTER END RETURNED TEXT");
  TearDownPreprocessor();
  result.messages.insert(result.messages.end(), services.messages.begin(), services.messages.end());
  result.errorCount = services.errorCount();
  return result;
}

PreprocessResult Preprocess(const std::string& source) { return Preprocess(std::vector<std::string>{source}); }

}  // namespace testing
}  // namespace esslc
