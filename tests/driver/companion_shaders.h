// The other half of a program for a translated shader that comes alone: the
// driver only reports some errors (varyings, interfaces) when it links.
#pragma once

#include <string>

// Writes gl_FragColor and nothing else.
extern const char* const kTrivialFragmentShader;
// The same for a core context: its one output is esslc's documented name.
extern const char* const kTrivialCoreFragmentShader;

// A vertex shader that declares every varying the translated fragment shader
// declares (same lines and invariant statements, so the same invariance) and
// writes gl_Position, with the fragment shader's version line. Reads core
// translations as well, whose varyings are "in" declarations and become "out"
// ones.
std::string companionVertexShader(const std::string& fragmentObjectCode);
