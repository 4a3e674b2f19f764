// esslc: compiles OpenGL ES Shading Language 1.00 files with the library, as a
// host would, and prints the results. Uses only the public header.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli_options.h"
#include "esslc.h"
#include "gl_type_names.h"

using namespace esslc_cli;

namespace {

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
