// Every name a shader can refer to (variables, structure type names, functions
// with all their overloads) in nested scopes, the default precisions declared
// per scope, and the unique ids that tree symbol nodes carry.
//
// The table belongs to the compiler and outlives compiles: level 0 holds the
// built-ins, made once in the compiler's lifetime pool scope; each compile
// pushes the user's global level and pops back to level 0 before its pool
// scope goes. Levels and symbols live in the pool; the level stack is on the
// heap because it outlives every compile's pool scope.
//
// A function is stored under its decorated name ("dot(vf3;vf3;"), a variable
// or structure under its plain name, so a variable "f" and functions named f
// coexist; callers look the plain name up first so the variable hides them.
// Nothing here writes diagnostics: insert reports a duplicate by its result.
//
// Level 0 may be shared: compilers of one shader kind, rule set and resource
// record start from the same built-in level (startFromBuiltIns), made once by
// another table. Such a level is only read, by every thread that uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/info_sink.h"
#include "runtime/pool_allocator.h"
#include "runtime/pool_containers.h"
#include "tree/operator.h"
#include "types/basic_types.h"
#include "types/type.h"

namespace esslc {

class ConstantUnion;
class Variable;
class Function;

class Symbol : public PoolObject {
 public:
  // The two kinds there are; asked at every identifier, so read from a field
  // rather than by a virtual call.
  enum class Kind : uint8_t { Variable, Function };

  // Keeps name, which must outlive the symbol and never change: the lexer's
  // one text per name, which lasts the whole compile. A shader that declares
  // the same long name in thousands of scopes then holds it once.
  Symbol(Kind kind, const PoolString* name) : name_(name), kind_(kind) {}
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;
  // Runs member destructors only; the memory belongs to the pool.
  virtual ~Symbol();
  // The key the symbol is stored under; the plain name unless overridden.
  virtual const PoolString& decoratedName() const { return *name_; }
  bool isFunction() const { return kind_ == Kind::Function; }
  bool isVariable() const { return kind_ == Kind::Variable; }
  // Appends one line describing the symbol.
  virtual void dump(InfoText& text) const = 0;
  // A deep copy in the current pool (see Type::copyFrom for remap).
  virtual Symbol* clone(const StructureRemap& remap) const = 0;

  const PoolString& getName() const { return *name_; }
  // 0 until the symbol is inserted into a table.
  int32_t getUniqueId() const { return uniqueId_; }
  void setUniqueId(int32_t id) { uniqueId_ = id; }

  // Null when the symbol is of the other kind.
  Variable* asVariable();
  const Variable* asVariable() const;
  Function* asFunction();
  const Function* asFunction() const;

 protected:
  // Keeps name (see the constructor).
  void setName(const PoolString* name) { name_ = name; }

 private:
  const PoolString* name_;
  int32_t uniqueId_ = 0;
  Kind kind_;
};

class Variable : public Symbol {
 public:
  // declaresType: the symbol names a structure type, not a variable. The
  // first form keeps name (see Symbol), the second copies it.
  Variable(const PoolString* name, const Type& type, bool declaresType = false);
  Variable(std::string_view name, const Type& type, bool declaresType = false);

  void dump(InfoText& text) const override;
  Variable* clone(const StructureRemap& remap) const override;

  // Open for change: the checks adjust qualifier and array size.
  Type& getType() { return type_; }
  const Type& getType() const { return type_; }
  bool declaresType() const { return declaresType_; }

  // The constant's cells, allocated (uninitialised, objectSize cells) in the
  // current pool on first request.
  ConstantUnion* constantValues();
  bool hasConstantValues() const { return constantValues_ != nullptr; }
  // The cells when already allocated, else null; never allocates.
  const ConstantUnion* existingConstantValues() const { return constantValues_; }
  // Makes the variable use cells allocated elsewhere (not copied).
  void setConstantValues(ConstantUnion* cells) { constantValues_ = cells; }

  // Head of the list of types sharing this unsized array's information,
  // linked through Type::arrayInfoNext.
  Type* getArrayInfoHead() const { return arrayInfoHead_; }
  void setArrayInfoHead(Type* head) { arrayInfoHead_ = head; }
  // The type of the declarator that declared this unsized array in the tree;
  // its count grows with the variable's, so that the passes over the finished
  // tree see the size the constant indexes imply.
  Type* getDeclaratorType() const { return declaratorType_; }
  void setDeclaratorType(Type* type) { declaratorType_ = type; }

 private:
  // First, so that it fills the room the symbol's id leaves before type_.
  bool declaresType_;
  Type type_;
  ConstantUnion* constantValues_ = nullptr;
  Type* arrayInfoHead_ = nullptr;
  Type* declaratorType_ = nullptr;
};

// A function parameter; name is null for an unnamed parameter of a
// prototype. The type carries the qualifier EQualIn, EQualOut, EQualInOut or
// EQualConstIn.
struct Parameter {
  PoolString* name;
  Type* type;
};

// A function's key stops growing at this length: a call with thousands of
// arguments of large structures would otherwise build (and copy into the
// tree) megabytes of key per call. Keys that agree up to the limit collide.
constexpr std::size_t kMaxFunctionKeyLength = 65536;

class Function : public Symbol {
 public:
  // No parameters yet: the decorated name is name followed by "(". The
  // first form keeps name (see Symbol), the second copies it.
  Function(const PoolString* name, const Type& returnType, Operator builtInOp = EOpNull);
  Function(std::string_view name, const Type& returnType, Operator builtInOp = EOpNull);

  const PoolString& decoratedName() const override { return decoratedName_; }
  void dump(InfoText& text) const override;
  Function* clone(const StructureRemap& remap) const override;

  // Appends the parameter and its type's decorated name (as far as the key
  // has room).
  void addParameter(const Parameter& parameter);
  // Appends an unnamed parameter of a copy of type, without the key: for the
  // argument list of a call, whose key is built once, when the call is
  // complete, by writeCallKey. The copy is made in a type this record held
  // for an earlier call when there is one (for the first few arguments).
  void addArgument(const Type& type);
  // Makes a spent call record what the constructor would make of these,
  // keeping the storage of its lists and types for the next call: a shader
  // makes a call record per call.
  void resetForCall(const PoolString* name, const Type& returnType, Operator builtInOp);
  // Sets key to what decoratedName would be had every parameter been added
  // by addParameter. A call's key is only looked up, never kept, so it is
  // built in storage the caller reuses from call to call.
  void writeCallKey(PoolString& key) const;
  std::size_t getParameterCount() const { return parameters_.size(); }
  const Parameter& getParameter(std::size_t index) const { return parameters_[index]; }

  const Type& getReturnType() const { return returnType_; }
  // EOpNull for user functions and for built-ins without an operator.
  Operator getBuiltInOp() const { return builtInOp_; }
  void setBuiltInOp(Operator op) { builtInOp_ = op; }
  // Empty unless the function belongs to an extension.
  const PoolString& getExtensionName() const { return extensionName_ ? *extensionName_ : emptyPoolString(); }
  // Takes a pool copy of name.
  void setExtensionName(std::string_view name);
  bool hasBody() const { return hasBody_; }
  void setHasBody(bool hasBody = true) { hasBody_ = hasBody; }

 private:
  PoolVector<Parameter> parameters_;
  Type returnType_;
  PoolString decoratedName_;
  Operator builtInOp_;
  // Null for the many functions of no extension.
  const PoolString* extensionName_ = nullptr;
  bool hasBody_ = false;
  // The types of a call record's first arguments, kept across resetForCall.
  static constexpr std::size_t kKeptArgumentTypes = 8;
  PoolVector<Type*> argumentTypes_;
};

inline Variable* Symbol::asVariable() { return isVariable() ? static_cast<Variable*>(this) : nullptr; }
inline const Variable* Symbol::asVariable() const { return isVariable() ? static_cast<const Variable*>(this) : nullptr; }
inline Function* Symbol::asFunction() { return isFunction() ? static_cast<Function*>(this) : nullptr; }
inline const Function* Symbol::asFunction() const { return isFunction() ? static_cast<const Function*>(this) : nullptr; }

// A key with its hash, so that a lookup through every scope hashes it once.

struct HashedKey {
  explicit HashedKey(std::string_view key) : text(key), hash(std::hash<std::string_view>{}(key)) {}
  std::string_view text;
  std::size_t hash;
  bool operator==(const HashedKey& other) const { return hash == other.hash && text == other.text; }
};
struct HashedKeyHash {
  std::size_t operator()(const HashedKey& key) const { return key.hash; }
};

// One scope.
class SymbolLevel : public PoolObject {
 public:
  SymbolLevel() = default;
  SymbolLevel(const SymbolLevel&) = delete;
  SymbolLevel& operator=(const SymbolLevel&) = delete;

  // Under the symbol's decoratedName; false (and nothing replaced) when the
  // key is already present, or when a variable or structure would take the
  // name of a function of this scope (one name space for all three).
  bool insert(Symbol* symbol);
  // As insert, but a function of this scope with the symbol's name does not
  // stop it: for a symbol that stands in a scope nested in this one.
  bool insertBesideFunctions(Symbol* symbol);
  // Whether some function of this scope is called name.
  bool hasFunction(std::string_view name) const { return hasFunction(HashedKey(name)); }
  bool hasFunction(const HashedKey& name) const;
  // Exact key; null when absent.
  Symbol* find(std::string_view key) const { return find(HashedKey(key)); }
  Symbol* find(const HashedKey& key) const;
  // Takes the symbol under key out of the scope without destroying it; null
  // when absent.
  Symbol* remove(std::string_view key);
  // Every overload of the function name gets the operator.
  void bindOperator(std::string_view name, Operator op);
  // Every overload of the function name belongs to the extension.
  void bindExtension(std::string_view name, std::string_view extensionName);

  // Calls visit(const Symbol&) for every symbol of the scope, in no
  // particular order.
  template <class Visit>
  void forEachSymbol(Visit visit) const {
    for (uint32_t i = 0; i < capacity_; ++i) {
      if (slots_[i].symbol) visit(static_cast<const Symbol&>(*slots_[i].symbol));
    }
  }
  std::size_t symbolCount() const { return count_; }

  // Empties the scope for reuse. A small table is kept, so that a scope
  // pushed next needs no memory; a large one is dropped, so that emptying
  // costs little whatever the scope once held.
  void clear();

 private:
  using Overloads = PoolVector<Function*>;
  using OverloadMap = PoolHashMap<HashedKey, Overloads, HashedKeyHash>;
  // A symbol under its key's hash; the key is the symbol's decoratedName,
  // which does not change while the symbol is in a scope.
  struct Slot {
    std::size_t hash;
    Symbol* symbol;  // null: empty
  };
  // Tables of up to this many slots survive clear.
  static constexpr uint32_t kKeptSlots = 16;

  // Under key, which is the symbol's decoratedName.
  bool insertUnder(const HashedKey& key, Symbol* symbol);
  // The slot holding key, or the empty slot where key would go; the table
  // must have room.
  Slot& slotFor(const HashedKey& key) const;
  // Doubles the table (from nothing to 8 slots).
  void grow();
  // Calls visit on every Function named name.
  template <class Visit>
  void forEachOverload(std::string_view name, Visit visit);

  // Lookups, which every identifier of a shader makes in each scope it
  // passes, take one hash; so does an insertion, however many symbols the
  // scope holds. Open addressing with linear probing in one array, at most
  // half full: a scope costs no memory per symbol, and a popped scope's
  // array serves the next one.
  Slot* slots_ = nullptr;
  uint32_t capacity_ = 0;  // 0 or a power of two
  uint32_t count_ = 0;
  // The functions of the scope by their plain name (views of their names),
  // for the checks that one name is not both a function and a variable and
  // for binding operators to every overload.
  OverloadMap overloads_;
};

class SymbolTable {
 public:
  // The default precisions of one scope: for float and int, or EPrecNone.
  struct PrecisionScope {
    Precision floatPrecision = EPrecNone;
    Precision intPrecision = EPrecNone;
  };

  // What level 0 of a table holds once the built-ins are in: the level, its
  // default precisions, and the id counter as the built-ins left it.
  struct BuiltInScope {
    SymbolLevel* level = nullptr;
    PrecisionScope precisions;
    int32_t uniqueIdCounter = 0;
    int32_t lastBuiltInId = 0;
  };

  SymbolTable() = default;
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;
  // Pops every level above the built-in level; their pool scope must still
  // be alive.
  ~SymbolTable();

  // A new empty level, with an empty precision scope: one that was popped
  // earlier in this compile, else a new one in the current pool.
  void pushLevel();
  // Drops the top level; ignored when there is none or when only a shared
  // built-in level is left (other tables still read it). Levels and their
  // symbols are never destroyed: all they own is pool memory, which goes
  // with the pool scope they were made in. A popped level above the user's
  // global level is emptied and kept for the next push; once only level 0
  // is left (the compile's end) no level is kept.
  void popLevel();
  // Gives the symbol the next unique id (inserted or not) and inserts it into
  // the top level; false when the key is already there.
  bool insert(Symbol* symbol);
  // Searches from the top level down; the first hit wins. builtIn: the hit is
  // in level 0; sameScope: the hit is in the top level. When nothing is found
  // both are set as if level 0 had been searched last.
  Symbol* find(std::string_view name, bool* builtIn = nullptr, bool* sameScope = nullptr) const;
  // The same search for a key whose hash the caller has kept (the lexer,
  // once per name).
  Symbol* find(const HashedKey& key, bool* builtIn = nullptr, bool* sameScope = nullptr) const;
  // Takes the symbol under key out of the top level (see SymbolLevel::remove).
  Symbol* removeFromTopLevel(std::string_view key);
  // Inserts as insert does, except that functions of the top level with the
  // symbol's name do not stop it (see SymbolLevel::insertBesideFunctions).
  bool insertBesideFunctions(Symbol* symbol);
  // Puts a symbol taken out by removeFromTopLevel back, with its id; false
  // when the key is taken meanwhile.
  bool restoreToTopLevel(Symbol* symbol);
  // The symbol under key in the top level only; null when absent.
  Symbol* findInTopLevel(std::string_view key) const;

  // Only float and int have default precisions; other types are ignored.
  void declareDefaultPrecision(BasicType type, Precision precision);
  // The innermost declared default; EPrecNone when none or not float/int.
  Precision defaultPrecisionFor(BasicType type) const;

  // Null when index is out of range.
  SymbolLevel* levelAt(std::size_t index) const;
  std::size_t levelCount() const { return levels_.size(); }
  // True when the top level is the built-in or the user's global level.
  bool atGlobalLevel() const { return levels_.size() <= 2; }
  int32_t getUniqueIdCounter() const { return uniqueIdCounter_; }

  // Level 0 as it stands; a null level when the table has none.
  BuiltInScope builtInScope() const;
  // Makes an empty table start from a built-in level made by another table:
  // the level becomes level 0 (never written, never popped by this table)
  // and ids continue after the built-ins' as if this table had made them.
  // Ignored unless the table is empty.
  void startFromBuiltIns(const BuiltInScope& builtIns);

 private:
  int32_t nextUniqueId();

  std::vector<SymbolLevel*> levels_;
  std::vector<PrecisionScope> precisionLevels_;
  // Popped, emptied levels of the current compile, for pushLevel to reuse:
  // a shader with thousands of blocks then needs memory for its deepest
  // nesting only.
  std::vector<SymbolLevel*> freeLevels_;
  // Level 0 came from startFromBuiltIns: it belongs to no one table.
  bool builtInsShared_ = false;
  int32_t uniqueIdCounter_ = 0;
  // The last id handed out while only the built-in level existed; ids wrap
  // around to just above it instead of overflowing.
  int32_t lastBuiltInId_ = 0;
};

}  // namespace esslc
