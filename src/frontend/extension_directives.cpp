// "#extension name : behavior" changes this compile's copy of the extension
// map; the calls of extension functions parsed afterwards see the change.
#include <cstring>
#include <string>

#include "frontend/parse_context.h"

namespace esslc {

namespace {

// Pairs the spelling in a directive with its behaviour.
struct BehaviorWord {
  const char* word;
  ExtensionBehaviorKind behavior;
};

// Compared exactly, in this order.
constexpr BehaviorWord kBehaviorWords[] = {
    {"require", BehaviorRequire},
    {"enable", BehaviorEnable},
    {"disable", BehaviorDisable},
    {"warn", BehaviorWarn},
};

// Stands for every extension in the map, and is handled before the map is searched.
constexpr const char* kAllExtensions = "all";

std::string unsupportedExtensionText(const char* name) {
  return std::string("extension '") + name + "' is not supported";
}

}  // namespace

// An unknown word is reported and then counts as disable, so the directive still takes effect: a
// misspelt behaviour switches the named extension off.
ExtensionBehaviorKind ParseContext::behaviorFromWord(const char* word) {
  // strcmp and the string built for the message both need a real string.
  if (!word) word = "";
  for (const BehaviorWord& entry : kBehaviorWords) {
    if (std::strcmp(word, entry.word) == 0) return entry.behavior;
  }
  preprocessorError((std::string("behavior '") + word + "' is not supported").c_str());
  return BehaviorDisable;
}

// The behaviour word is judged first, so a bad word is reported even when the name is unknown too.
void ParseContext::handleExtension(const char* name, const char* behaviorWord) {
  if (!name) name = "";
  ExtensionBehaviorKind behavior = behaviorFromWord(behaviorWord);

  // "all" may only warn or disable; a refused directive leaves the map as it was.
  if (std::strcmp(name, kAllExtensions) == 0) {
    if (behavior == BehaviorRequire || behavior == BehaviorEnable) {
      preprocessorError("extension 'all' cannot have 'require' or 'enable' behavior");
      return;
    }
    for (auto& entry : extensionBehavior) entry.second = behavior;
    return;
  }

  // Only extensions already in the map can change, as a directive never adds an entry.
  auto found = extensionBehavior.find(PoolString(name));
  if (found != extensionBehavior.end()) {
    found->second = behavior;
  } else if (behavior == BehaviorRequire) {
    preprocessorError(unsupportedExtensionText(name).c_str());
  } else {
    // Asking for anything less than require of an unknown extension is legal.
    plainWarning(currentLocation, unsupportedExtensionText(name).c_str());
  }
}

// Returns true if the use is an error. Under warn the use is reported but allowed, so the answer
// is false, as it is for enable and require.
bool ParseContext::checkExtension(SourceLocation line, const PoolString& extensionName) {
  auto found = extensionBehavior.find(extensionName);
  if (found == extensionBehavior.end()) {
    error(line, "extension", extensionName.c_str(), "is not supported");
    return true;
  }
  switch (found->second) {
    case BehaviorDisable:
      error(line, "extension", extensionName.c_str(), "is disabled");
      return true;
    case BehaviorWarn:
      plainWarning(line, ("extension " + std::string(extensionName.c_str()) + " is being used").c_str());
      return false;
    case BehaviorRequire:
    case BehaviorEnable:
      return false;
  }
  return false;
}

}  // namespace esslc
