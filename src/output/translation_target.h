// What a translation is written for: the shader kind and the desktop GLSL
// dialect.
#pragma once

namespace esslc {

enum class ShaderStage { Vertex, Fragment };

enum class GlslDialect {
  // GLSL 1.10, or 1.20 where the shader needs it, for compatibility contexts.
  Compatibility,
  // "#version 150" and "#version 330 core", for core-profile contexts: in and
  // out for attributes and varyings, declared fragment outputs, the texture
  // lookups under their core names.
  Core150,
  Core330,
};

struct TranslationTarget {
  ShaderStage stage = ShaderStage::Fragment;
  GlslDialect dialect = GlslDialect::Compatibility;
};

inline bool isCoreDialect(GlslDialect dialect) { return dialect != GlslDialect::Compatibility; }

// The fixed names of the fragment outputs a core translation declares in
// place of gl_FragColor and gl_FragData; a host binds them by these names
// (glBindFragDataLocation) or, under 3.30, finds them at location 0.
constexpr const char* kCoreFragColorName = "esslc_FragColor";
constexpr const char* kCoreFragDataName = "esslc_FragData";
// A core translation whose attribute or uniform hides a core lookup function
// calls the ES lookups through functions of its own: this prefix and the ES
// name (esslc_texture2D).
constexpr const char* kCoreLookupWrapperPrefix = "esslc_";

}  // namespace esslc
