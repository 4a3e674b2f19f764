// esslc: compiles OpenGL ES Shading Language 1.00 files with the library, as a
// host would, and prints the results. Uses only the public header. Each file's
// results are gathered as text first and printed afterwards, in the order of
// the files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "cli_options.h"
#include "esslc.h"
#include "gl_type_names.h"
#include "ordered_batch.h"
#include "report/compile_results.h"
#include "report/diagnostics.h"
#include "report/json_text.h"

using namespace esslc_cli;
using esslc_report::CompileResults;

namespace {

// What one file prints, and its exit status.
struct FileOutput {
  std::string out;  // standard output
  std::string err;  // standard error: the info log, before the results
  std::string failure;  // standard error after the results
  int status = kExitSuccess;
};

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

// strerror's text; strerror itself may share one buffer between threads.
std::string errorText(int error) {
  char buffer[256] = "unknown error";
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  return strerror_r(error, buffer, sizeof buffer);
#else
  return strerror_r(error, buffer, sizeof buffer) == 0 ? buffer : "unknown error";
#endif
}

std::string displayName(const std::string& file) { return file == "-" ? "<stdin>" : file; }

void appendVariables(std::string& out, const std::vector<esslc_report::ActiveVariable>& variables,
                     const char* kind) {
  for (const esslc_report::ActiveVariable& variable : variables) {
    out += kind + variable.name + " " + esslc_host::glTypeName(variable.glType) + " " +
           std::to_string(variable.size) + "\n";
  }
}

// The file's member of the JSON document: {"file", "kind", "spec", then either
// the results or "compiled": false with an "error" and empty results}.
std::string jsonFile(const std::string& file, int kind, const Options& options, const CompileResults& results,
                     const std::string& error) {
  std::string out = "{\"file\": ";
  esslc_report::appendJsonString(out, file);
  out += kind == GL_VERTEX_SHADER ? ", \"kind\": \"vertex\"" : ", \"kind\": \"fragment\"";
  out += options.spec == SPEC_WEBGL ? ", \"spec\": \"webgl\", " : ", \"spec\": \"gles2\", ";
  if (!error.empty()) {
    out += "\"error\": ";
    esslc_report::appendJsonString(out, error);
    out += ", ";
  }
  esslc_report::appendResultsJson(out, results);
  out += "}";
  return out;
}

std::string textResults(const std::string& file, const Options& options, const CompileResults& results,
                        bool withFileLines) {
  std::string out;
  if (withFileLines) out += "// " + file + "\n";
  if (results.hasObjectCode) out += results.objectCode;
  if (options.compileOptions & OPT_ATTRIBUTES_UNIFORMS) {
    appendVariables(out, results.attributes, "attribute ");
    appendVariables(out, results.uniforms, "uniform ");
  }
  return out;
}

FileOutput compileFile(const std::string& path, const Options& options, bool withFileLines) {
  const std::string file = displayName(path);
  const int kind = kindOfFile(path, options.kind);
  FileOutput output;
  std::string source;
  std::string error;
  CompileResults results;
  if (!readSource(path, &source)) {
    error = "cannot read '" + file + "': " + errorText(errno);
    output.status = kExitUsage;
  } else if (CompilerHandle handle = ShConstructCompiler(kind, options.spec, &options.resources)) {
    const char* strings[] = {source.c_str()};
    results = esslc_report::compileAndCollect(handle, strings, 1, options.compileOptions);
    ShDestruct(handle);
    output.status = results.compiled ? kExitSuccess : kExitCompileFailed;
  } else {
    error = file + ": cannot construct a compiler";
    output.status = kExitCompileFailed;
  }

  if (options.json) {
    output.out = jsonFile(file, kind, options, results, error);
    return output;
  }
  if (!error.empty()) {
    output.err = "esslc: " + error + "\n";
    return output;
  }
  output.err = options.gnuDiagnostics ? esslc_report::gnuDiagnostics(results.infoLog, file) : results.infoLog;
  output.out = textResults(file, options, results, withFileLines);
  if (!results.compiled) output.failure = "esslc: " + file + ": compilation failed\n";
  return output;
}

// The one-line count of finished files on a terminal's standard error, for
// batches long enough to want one. It is taken off the line before anything
// else is written to standard error and drawn again afterwards.
class Progress {
 public:
  static constexpr std::size_t kMinimumFiles = 10;

  explicit Progress(std::size_t files) : files_(files), shown_(files >= kMinimumFiles && isatty(STDERR_FILENO) == 1) {}

  void update(std::size_t done) {
    done_ = done;
    draw();
  }
  void hide() {
    if (shown_ && drawn_) std::cerr << "\r\033[K" << std::flush;
    drawn_ = false;
  }
  void draw() {
    if (!shown_ || done_ == files_) return hide();
    std::cerr << "\resslc: " << done_ << "/" << files_ << " files" << std::flush;
    drawn_ = true;
  }

 private:
  std::size_t files_;
  std::size_t done_ = 0;
  bool shown_;
  bool drawn_ = false;
};

// Each running compile holds its source and its compiler's memory: far more
// threads than cores would only multiply that.
constexpr unsigned kMaxThreads = 256;

unsigned threadCount(unsigned asked) {
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned threads = asked != 0 ? asked : cores == 0 ? 1 : cores;
  return threads < kMaxThreads ? threads : kMaxThreads;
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
  const std::size_t count = options.files.size();
  Progress progress(count);
  if (options.json) std::cout << "{\"files\": [\n";
  runOrdered<FileOutput>(
      count, threadCount(options.jobs),
      [&](std::size_t i) { return compileFile(options.files[i], options, count > 1); },
      [&](std::size_t done) { progress.update(done); },
      [&](std::size_t i, const FileOutput& output) {
        progress.hide();
        if (options.json && i != 0) std::cout << ",\n";
        std::cerr << output.err;
        std::cerr.flush();
        std::cout << output.out;
        std::cout.flush();
        std::cerr << output.failure;
        std::cerr.flush();
        if (output.status > status) status = output.status;
        progress.draw();
      });
  if (options.json) std::cout << "\n]}\n";
  ShFinalize();
  return status;
}
