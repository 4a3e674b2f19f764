// Deterministic inputs for a linked program: every active uniform gets values
// derived from its name, so that the reference and the translation, whose
// programs list uniforms in their own orders, see the same values.
#pragma once

#include <string>

#include "gl_api.h"

// Texture units the samplers read: the 2D pattern and the cube map.
constexpr GLint kTexture2DUnit = 0;
constexpr GLint kTextureCubeUnit = 1;

// A hash of a variable name without a trailing "[0]", the seed of its values.
unsigned nameSeed(const std::string& name);
// Value number index of a float input with the given seed, in [0.1, 0.9].
float seededFloat(unsigned seed, unsigned index);

// Sets every active uniform of the current program; returns a description of
// what was set, for the evidence.
std::string setUniforms(const GlApi& gl, GLuint program);
