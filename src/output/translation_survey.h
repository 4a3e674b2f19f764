// What the writer must know about the whole tree before it writes the first
// line: which structures the host reaches through attributes and uniforms
// (their fields keep their names), whether a vertex shader ever assigns
// gl_Position, and which names kept for the host are desktop reserved words.
#pragma once

#include <cstdint>
#include <string_view>

#include "output/name_table.h"
#include "output/translation_target.h"
#include "output/version_detector.h"
#include "runtime/info_sink.h"
#include "runtime/pool_containers.h"
#include "runtime/short_name_hash.h"
#include "tree/intermediate.h"
#include "tree/subtree_prefetch.h"

namespace esslc {

class TranslationSurvey : public TreeVisitor {
 public:
  TranslationSurvey();

  // Walks root, for-loop initialisers included, visiting each node as a
  // traversal with pre-visits only would.
  void survey(TreeNode* root);
  // Other passes that need only the pre-visits of symbols and aggregates
  // (the recursion check's call graph, the packing check's interface) may
  // ride along: survey hands each such visit to them too (the visits of
  // symbols only to those that ask for them: most symbol visits are of
  // no use to a pass that wants only calls), and the visits in for-loop
  // initialisers to those that ask for them. Up to kMaxRiders.
  static constexpr int kMaxRiders = 2;
  void addRider(TreeVisitor* rider, bool intoLoopInitialisers, bool visitsSymbols);
  void removeRiders() { riderCount_ = 0; symbolRiders_ = 0; }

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
  // The text of ownName(name) when the survey met name as an own name: a view
  // that lives as long as the survey. False for any other name.
  bool ownNameText(std::string_view name, std::string_view* text) const;
  // The name of a fragment output a core translation declares
  // (kCoreFragColorName, kCoreFragDataName): that name, unless an attribute
  // or uniform of the shader has it; then it too gets kRenameSuffix until it
  // meets no name of the shader (3.30 places the output at location 0, and
  // a driver gives a lone output location 0 itself).
  std::string coreOutputName(std::string_view fixedName) const;

  void visitSymbol(SymbolNode* node) override;
  bool visitBinary(VisitPhase phase, BinaryNode* node) override;
  bool visitUnary(VisitPhase phase, UnaryNode* node) override;
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;

 private:
  // What the shader uses a name for, one bit each.
  enum NameUse : uint8_t {
    kNamedAnything = 1,  // a variable, function or call (without its parameter part)
    kOwnName = 2,        // a variable the host never binds, a function or a structure type
    kKeptName = 4,       // an attribute or uniform
    kFunctionName = 8,   // a function of the shader
    kVaryingName = 16,   // a varying, its line noted
  };
  struct NameFacts {
    uint8_t uses = 0;
    // After chooseOwnNames: how an own name is written.
    std::string_view desktop;
  };
  // The survey and the writer look up every name they meet.
  using NameSet = PoolHashSet<std::string_view, ShortNameHash>;

  void bindStructure(const Type& type);
  void noteKeptName(const PoolString& name, SourceLocation line);
  void noteWrite(TreeNode* target);
  void noteStructureNames(const Type& type);
  void noteName(std::string_view name, uint8_t uses) { names_[name].uses |= uses; }
  // names_[name] for the name of a symbol node. The uses of one variable
  // usually share one name string, so the record found last for a string is
  // kept by its address.
  NameFacts& factsOf(const PoolString& name) {
    const std::size_t index = (reinterpret_cast<uintptr_t>(&name) >> 4) % kCachedFacts;
    CachedFacts& entry = factsCache_[index];
    if (!(factsCached_ >> index & 1) || entry.name != &name) {
      entry = CachedFacts{&name, names_.indexOf(std::string_view(name.data(), name.size()))};
      factsCached_ |= uint64_t{1} << index;
    }
    return names_.at(entry.facts);
  }
  bool hasUse(std::string_view name, uint8_t uses) const {
    const NameFacts* found = names_.find(name);
    return found && (found->uses & uses) != 0;
  }
  // Whether candidate is a name of the shader, as written in ES or by the
  // translation.
  bool isTaken(std::string_view candidate) const;

  PoolHashSet<const TypeList*> boundStructures_;
  PoolVector<const Type*> pending_;
  PoolVector<const Type*> structuresToName_;
  struct KeptName {
    const PoolString* name;
    SourceLocation line;
  };
  PoolVector<KeptName> keptReservedNames_;
  NameSet warnedNames_;
  // The structures met so far and how many of them have each name.
  PoolSet<const TypeList*> namedStructures_;
  PoolHashMap<std::string_view, int32_t, ShortNameHash> structureNameCounts_;
  // Every name met, with its uses.
  NameTable<NameFacts> names_;
  struct CachedFacts {
    const PoolString* name;
    std::size_t facts;  // the index of the record in names_
  };
  static constexpr std::size_t kCachedFacts = 64;
  // Left unset until used; bit i tells whether entry i is.
  CachedFacts factsCache_[kCachedFacts];
  uint64_t factsCached_ = 0;
  static_assert(kCachedFacts <= 64, "one bit for each entry");
  PoolMap<std::string_view, SourceLocation> varyingLines_;
  GlslDialect dialect_ = GlslDialect::Compatibility;
  PoolHashMap<std::string_view, PoolString, ShortNameHash> ownNameChanges_;
  // Own names that desktopName gives kRenameSuffix, as written (the nodes
  // of a hashed map keep their place, so views of these stay valid).
  PoolHashMap<std::string_view, PoolString, ShortNameHash> suffixedNames_;
  NameSet changedNames_;
  VersionDetector detector_;
  struct Rider {
    TreeVisitor* visitor;
    bool intoLoopInitialisers;
    bool visitsSymbols;
  };
  Rider riders_[kMaxRiders] = {};
  int riderCount_ = 0;
  // How many of the riders visit symbols.
  int symbolRiders_ = 0;
  int32_t loopInitialiserDepth_ = 0;
  // Room for the nodes pending in a statement of a few nested expressions.
  static constexpr std::size_t kFirstWalkCapacity = 32;
  PoolVector<TreeNode*> walk_;
  SubtreePrefetcher prefetcher_;
  // The pre-order walk of the subtree at top, for-loop initialisers included.
  void walk(TreeNode* top);
  // The pre-visit of node alone.
  void visit(TreeNode* node);
  template <class Visit>
  void forwardToRiders(bool symbol, Visit visit) {
    for (int i = 0; i < riderCount_; ++i) {
      if (symbol && !riders_[i].visitsSymbols) continue;
      if (loopInitialiserDepth_ == 0 || riders_[i].intoLoopInitialisers) visit(riders_[i].visitor);
    }
  }
  bool namesChosen_ = false;
  bool assignsPosition_ = false;
  bool usesFragColor_ = false;
  bool hidesCoreLookups_ = false;
  int32_t fragDataSize_ = 0;
};

}  // namespace esslc
