// What the writer must know about the whole tree before it writes the first
// line: which structures the host reaches through attributes and uniforms
// (their fields keep their names), whether a vertex shader ever assigns
// gl_Position, and which names kept for the host are desktop reserved words.
#pragma once

#include <cstdint>
#include <string_view>

#include "output/translation_target.h"
#include "output/version_detector.h"
#include "runtime/info_sink.h"
#include "runtime/pool_containers.h"
#include "tree/intermediate.h"

namespace esslc {

class TranslationSurvey : public TreeVisitor {
 public:
  TranslationSurvey();

  // Walks root, for-loop initialisers included.
  void survey(TreeNode* root);

  // Whether the fields of a structure with these fields are bound by the host.
  bool isBound(const TypeList* fields) const { return fields && boundStructures_.count(fields) != 0; }
  // Whether some assignment or increment anywhere writes gl_Position.
  bool assignsPosition() const { return assignsPosition_; }
  // Whether gl_FragColor appears; the declared size of gl_FragData where it
  // does, else 0.
  bool usesFragColor() const { return usesFragColor_; }
  // Whether an attribute or uniform is named like a core lookup function
  // (texture, textureProj, textureLod, textureProjLod), which it then hides
  // from every function written after its declaration.
  bool hidesCoreLookups() const { return hidesCoreLookups_; }
  int32_t fragDataSize() const { return fragDataSize_; }
  // The desktop version the translation needs. The survey and the version
  // detector visit the same nodes (pre-visits only, for-loop initialisers
  // included), so the detector rides along rather than walking the tree again.
  int32_t version() const { return detector_.version(); }

  // Whether the name of this structure is also the name of another
  // structure, a variable or a function somewhere in the shader.
  bool sharesName(const Type& structure) const;
  // Whether some structure, variable or function of the shader is called name.
  bool isNameTaken(std::string_view name) const;

  // One warning for each attribute, uniform or bound field name that desktop
  // GLSL reserves, at its first appearance, and one for each varying whose
  // desktop name in some dialect is that of an attribute or uniform of the
  // shader (a varying's name must not depend on the shader around it).
  void reportKeptReservedNames(InfoText& info) const;

  // After survey: the desktop names of the shader's own variables, functions
  // and structure types for dialect. Most are desktopName's; one that would
  // meet an attribute or uniform (a local "centroid" and a uniform
  // "centroid_es"), and a function that would hide the ES built-ins of its
  // name, gets kRenameSuffix added until it meets no name of the shader.
  void chooseOwnNames(GlslDialect dialect);
  // The desktop name of such an own name (not of a field: fields keep
  // desktopName, they live apart from every other name).
  std::string ownName(std::string_view name) const;
  // The name of a fragment output a core translation declares
  // (kCoreFragColorName, kCoreFragDataName): that name, unless an attribute
  // or uniform of the shader has it; then it too gets kRenameSuffix until it
  // meets no name of the shader (3.30 places the output at location 0, and
  // a driver gives a lone output location 0 itself).
  std::string coreOutputName(std::string_view fixedName) const;

  void visitSymbol(SymbolNode* node) override;
  bool visitBinary(VisitPhase phase, BinaryNode* node) override;
  bool visitUnary(VisitPhase phase, UnaryNode* node) override;
  bool visitLoop(VisitPhase phase, LoopNode* node) override;
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;

 private:
  void bindStructure(const Type& type);
  void noteKeptName(const PoolString& name, SourceLocation line);
  void noteWrite(TreeNode* target);
  void noteStructureNames(const Type& type);
  // Whether candidate is a name of the shader, as written in ES or by the
  // translation.
  bool isTaken(std::string_view candidate) const;

  PoolHashSet<const TypeList*> boundStructures_;
  PoolVector<const Type*> pending_;
  struct KeptName {
    const PoolString* name;
    SourceLocation line;
  };
  PoolVector<KeptName> keptReservedNames_;
  PoolHashSet<std::string_view> warnedNames_;
  // The structures met so far, how many of them have each name, and the
  // names of variables and functions.
  PoolSet<const TypeList*> namedStructures_;
  PoolHashMap<std::string_view, int32_t> structureNameCounts_;
  PoolHashSet<std::string_view> otherNames_;
  // Names as the source writes them: attributes and uniforms; every other
  // variable, function and structure type; varyings; functions of the shader.
  PoolHashSet<std::string_view> keptNames_;
  PoolSet<std::string_view> ownNames_;
  PoolMap<std::string_view, SourceLocation> varyingLines_;
  PoolHashSet<std::string_view> functionNames_;
  GlslDialect dialect_ = GlslDialect::Compatibility;
  PoolMap<std::string_view, PoolString> ownNameChanges_;
  PoolHashSet<std::string_view> changedNames_;
  VersionDetector detector_;
  bool assignsPosition_ = false;
  bool usesFragColor_ = false;
  bool hidesCoreLookups_ = false;
  int32_t fragDataSize_ = 0;
};

}  // namespace esslc
