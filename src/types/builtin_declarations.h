// The language's built-in functions, variables, constants and default
// precisions, made once per compiler in level 0 of its symbol table.
//
// Most built-ins are GLSL ES declaration text that the compile driver parses
// with the compiler's own front end (collectBuiltInTexts); the special
// variables that no declaration can express (gl_FragData's two symbols, the
// qualifiers of gl_Position and friends) are inserted directly afterwards, and
// the parsed functions are then tied to their tree operators and extensions
// (completeBuiltInScope). The driver owns the parsing and its failure message.
//
// Why text and not symbols built here: the declarations then go through the
// same checks, decorations and constant folding as user code, so a built-in
// overload is found under exactly the key a user call produces.
#pragma once

#include <string>
#include <vector>

#include "esslc.h"
#include "frontend/extension_behavior.h"

namespace esslc {

class SymbolTable;

// The name of the extension that guards dFdx, dFdy and fwidth.
constexpr const char* kStandardDerivativesExtension = "GL_OES_standard_derivatives";

// The built-in source strings in parse order; each is parsed on its own and
// empty ones are skipped. A kind that is neither GL_VERTEX_SHADER nor
// GL_FRAGMENT_SHADER gets the resource constants only, declared highp
// because such a kind has no default int precision.
std::vector<std::string> collectBuiltInTexts(int shaderKind, ShaderSpec spec, const BuiltInResources& resources);

// Completes level 0 once every string has been parsed into it (the table
// holds that one level): inserts the special variables of a vertex or
// fragment shader, binds the functions to their operators and the derivative
// functions to their extension.
void completeBuiltInScope(int shaderKind, ShaderSpec spec, const BuiltInResources& resources, SymbolTable& table);

// Enters the extensions the resources enable with their initial behaviour.
void setUpExtensionBehavior(const BuiltInResources& resources, ExtensionBehavior& behavior);

}  // namespace esslc
