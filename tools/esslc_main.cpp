// esslc: compiles OpenGL ES Shading Language 1.00 files with the library, as a
// host would, and prints the results. Uses only the public header.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "esslc.h"
#include "gl_type_names.h"
#include "resource_fields.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitCompileFailed = 1;
constexpr int kExitUsage = 2;

const char* const kHelp =
    "Usage: esslc [options] FILE...\n"
    "Compiles OpenGL ES Shading Language 1.00 shaders and translates them to desktop GLSL.\n"
    "\n"
    "The shader kind comes from the file extension: .vert for a vertex shader, .frag\n"
    "for a fragment shader. Use --kind for other names and for '-' (standard input).\n"
    "\n"
    "Options:\n"
    "  -o                   print the object code (the desktop GLSL translation)\n"
    "  -i                   append the intermediate tree to the info log\n"
    "  -u                   print the active attributes and uniforms: kind, name,\n"
    "                       GL type (such as GL_FLOAT_VEC4) and size, one per line\n"
    "  -l                   check the WebGL loop and indexing limitations (always on\n"
    "                       with --spec webgl)\n"
    "  --kind vert|frag     shader kind for files without a .vert or .frag extension\n"
    "  --spec webgl|gles2   rule set (default gles2)\n"
    "  --resource NAME=VALUE\n"
    "                       set a built-in resource limit; NAME is one of\n"
    "                       maxVertexAttribs, maxVertexUniformVectors, maxVaryingVectors,\n"
    "                       maxVertexTextureImageUnits, maxCombinedTextureImageUnits,\n"
    "                       maxTextureImageUnits, maxFragmentUniformVectors,\n"
    "                       maxDrawBuffers, standardDerivatives (repeatable)\n"
    "  -h, --help           print this help\n"
    "  --                   end of options\n"
    "\n"
    "The info log (diagnostics and the tree) goes to standard error, the results\n"
    "to standard output; with several files each file's results are preceded by a\n"
    "line \"// FILE\".\n"
    "\n"
    "Exit status: 0 when every file compiled, 1 when any failed to compile,\n"
    "2 for a usage error or a file that cannot be read.\n";

struct Options {
  int compileOptions = 0;
  int kind = 0;  // 0: from the extension
  ShaderSpec spec = SPEC_GLES2;
  BuiltInResources resources{};
  std::vector<std::string> files;
};

int usageError(const std::string& message) {
  std::cerr << "esslc: " << message << "\n"
            << "Try 'esslc --help' for more information.\n";
  return kExitUsage;
}

bool endsWith(const std::string& text, const char* suffix) {
  const std::size_t length = std::strlen(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

int kindFromWord(const std::string& word) {
  if (word == "vert") return GL_VERTEX_SHADER;
  if (word == "frag") return GL_FRAGMENT_SHADER;
  return 0;
}

int kindOfFile(const std::string& file, int forcedKind) {
  if (forcedKind != 0) return forcedKind;
  if (endsWith(file, ".vert")) return GL_VERTEX_SHADER;
  if (endsWith(file, ".frag")) return GL_FRAGMENT_SHADER;
  return 0;
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool optionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string* value) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) return false;
    *value = args[++i];
    return true;
  }
  if (arg.compare(0, name.size() + 1, name + "=") == 0) {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

bool isValueOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

// Returns -1 to go on, or the exit status.
int parseArguments(const std::vector<std::string>& args, Options& options) {
  ShInitBuiltInResources(&options.resources);
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kHelp;
      return kExitSuccess;
    } else if (arg == "-o") {
      options.compileOptions |= OPT_OBJECT_CODE;
    } else if (arg == "-i") {
      options.compileOptions |= OPT_INTERMEDIATE_TREE;
    } else if (arg == "-u") {
      options.compileOptions |= OPT_ATTRIBUTES_UNIFORMS;
    } else if (arg == "-l") {
      options.compileOptions |= OPT_VALIDATE_LOOP_INDEXING;
    } else if (isValueOption(arg, "--kind")) {
      if (!optionValue(args, i, "--kind", &value)) return usageError("--kind needs a value: vert or frag");
      options.kind = kindFromWord(value);
      if (options.kind == 0) return usageError("unknown shader kind '" + value + "' (use vert or frag)");
    } else if (isValueOption(arg, "--spec")) {
      if (!optionValue(args, i, "--spec", &value)) return usageError("--spec needs a value: webgl or gles2");
      if (value == "webgl") {
        options.spec = SPEC_WEBGL;
      } else if (value == "gles2") {
        options.spec = SPEC_GLES2;
      } else {
        return usageError("unknown spec '" + value + "' (use webgl or gles2)");
      }
    } else if (isValueOption(arg, "--resource")) {
      if (!optionValue(args, i, "--resource", &value)) return usageError("--resource needs NAME=VALUE");
      if (!esslc_host::setResource(options.resources, value))
        return usageError("bad resource '" + value + "' (NAME=VALUE with a field of BuiltInResources)");
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  if (options.files.empty()) return usageError("no input files");
  for (const std::string& file : options.files) {
    if (kindOfFile(file, options.kind) == 0)
      return usageError("cannot tell the shader kind of '" + file + "': name it .vert or .frag, or use --kind");
  }
  return -1;
}

// Reads the whole file ('-' is standard input); false with errno set when
// it cannot be read (a directory, say).
bool readSource(const std::string& file, std::string* text) {
  FILE* stream = file == "-" ? stdin : std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return false;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text->append(buffer, got);
  const bool failed = std::ferror(stream) != 0;
  const int readError = errno;
  if (stream != stdin) std::fclose(stream);
  errno = readError;
  return !failed;
}

int queryInfo(CompilerHandle handle, int selector) {
  int value = 0;
  ShGetInfo(handle, selector, &value);
  return value;
}

std::string infoLog(CompilerHandle handle) {
  std::vector<char> buffer(static_cast<std::size_t>(queryInfo(handle, GL_INFO_LOG_LENGTH)) + 1, '\0');
  ShGetInfoLog(handle, buffer.data());
  return buffer.data();
}

std::string objectCode(CompilerHandle handle) {
  std::vector<char> buffer(static_cast<std::size_t>(queryInfo(handle, GL_SHADER_SOURCE_LENGTH)) + 1, '\0');
  ShGetObjectCode(handle, buffer.data());
  return buffer.data();
}

void printVariables(CompilerHandle handle, bool attributes) {
  const int count = queryInfo(handle, attributes ? GL_ACTIVE_ATTRIBUTES : GL_ACTIVE_UNIFORMS);
  const int maxLength = queryInfo(handle, attributes ? GL_ACTIVE_ATTRIBUTE_MAX_LENGTH : GL_ACTIVE_UNIFORM_MAX_LENGTH);
  for (int i = 0; i < count; ++i) {
    std::vector<char> name(static_cast<std::size_t>(maxLength) + 1, '\0');
    int length = 0, size = 0, type = 0;
    if (attributes) {
      ShGetActiveAttrib(handle, i, &length, &size, &type, name.data());
    } else {
      ShGetActiveUniform(handle, i, &length, &size, &type, name.data());
    }
    std::cout << (attributes ? "attribute " : "uniform ") << name.data() << " " << esslc_host::glTypeName(type) << " "
              << size << "\n";
  }
}

std::string displayName(const std::string& file) { return file == "-" ? "<stdin>" : file; }

// Compiles one file; returns its exit status.
int compileFile(const std::string& path, const Options& options, bool withFileLines) {
  const std::string file = displayName(path);
  std::string source;
  if (!readSource(path, &source)) {
    std::cerr << "esslc: cannot read '" << file << "': " << std::strerror(errno) << "\n";
    return kExitUsage;
  }
  CompilerHandle handle = ShConstructCompiler(kindOfFile(path, options.kind), options.spec, &options.resources);
  if (handle == nullptr) {
    std::cerr << "esslc: " << file << ": cannot construct a compiler\n";
    return kExitCompileFailed;
  }
  const char* strings[] = {source.c_str()};
  const bool compiled = ShCompile(handle, strings, 1, options.compileOptions) == 1;

  std::cerr << infoLog(handle);
  if (withFileLines) std::cout << "// " << file << "\n";
  if (options.compileOptions & OPT_OBJECT_CODE) std::cout << objectCode(handle);
  if (options.compileOptions & OPT_ATTRIBUTES_UNIFORMS) {
    printVariables(handle, true);
    printVariables(handle, false);
  }
  std::cout.flush();
  if (!compiled) std::cerr << "esslc: " << file << ": compilation failed\n";
  ShDestruct(handle);
  return compiled ? kExitSuccess : kExitCompileFailed;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  const int parsed = parseArguments(args, options);
  if (parsed >= 0) return parsed;

  if (ShInitialize() != 1) {
    std::cerr << "esslc: the library could not be initialised\n";
    return kExitCompileFailed;
  }
  int status = kExitSuccess;
  for (const std::string& file : options.files) {
    const int fileStatus = compileFile(file, options, options.files.size() > 1);
    if (fileStatus > status) status = fileStatus;
  }
  ShFinalize();
  return status;
}
