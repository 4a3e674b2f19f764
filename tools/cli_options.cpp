/*
 * Turns the argument list into an Options value, or into an exit status when there is nothing to
 * compile. parseArguments walks the arguments once from left to right and stops at the first bad
 * one or at a help request. The helpers recognise an option with a value in both its forms and
 * take that value, moving the walk's index past it when it is a separate argument. Checks that
 * need the complete command line, such as the shader kind of each file, wait until the walk is
 * over.
 */
#include "cli_options.h"

#include <cstring>
#include <iostream>

#include "resource_fields.h"

namespace esslc_cli {

namespace {

// The option names and values here are repeated by hand in parseArguments, so a change to one
// needs the same change in the other. The limit of 256 threads is applied by threadCount in
// tools/esslc_main.cpp, not during parsing.
const char* const kHelp =
    "Usage: esslc [options] FILE...\n"
    "Compiles OpenGL ES Shading Language 1.00 shaders and translates them to desktop GLSL.\n"
    "\n"
    "The shader kind comes from the file extension: .vert for a vertex shader, .frag\n"
    "for a fragment shader. --kind sets it for every file instead; it is needed for\n"
    "other names and for '-' (standard input).\n"
    "\n"
    "Options:\n"
    "  -o                   print the object code (the desktop GLSL translation)\n"
    "  --output glsl|glsl150|glsl330\n"
    "                       the dialect of the object code, and print it: GLSL\n"
    "                       1.10/1.20 for compatibility contexts (default), 1.50 or\n"
    "                       3.30 core for core-profile contexts\n"
    "  -i                   append the intermediate tree to the info log\n"
    "  -u                   print the active attributes and uniforms: kind, name,\n"
    "                       GL type (such as GL_FLOAT_VEC4) and size, one per line\n"
    "  -l                   check the WebGL loop and indexing limitations (always on\n"
    "                       with --spec webgl)\n"
    "  --kind vert|frag     shader kind of every file, in place of the extension's\n"
    "  --spec webgl|gles2   rule set (default gles2)\n"
    "  --resource NAME=VALUE\n"
    "                       set a built-in resource limit; NAME is one of\n"
    "                       maxVertexAttribs, maxVertexUniformVectors, maxVaryingVectors,\n"
    "                       maxVertexTextureImageUnits, maxCombinedTextureImageUnits,\n"
    "                       maxTextureImageUnits, maxFragmentUniformVectors,\n"
    "                       maxDrawBuffers, standardDerivatives (repeatable)\n"
    "  --json               print one JSON document with the results of every file\n"
    "                       (verdict, info log, diagnostics, object code, variables)\n"
    "                       on standard output in place of the text results\n"
    "  --diagnostics log|gnu\n"
    "                       diagnostics as the info log writes them (default) or\n"
    "                       as \"FILE:LINE: error: TEXT\" for editors and build tools\n"
    "  -j N                 compile on N threads (default 1; 0: one per core; at\n"
    "                       most 256); the results are the same, in the order of\n"
    "                       the files\n"
    "  -h, --help           print this help\n"
    "  --                   end of options\n"
    "\n"
    "The info log (diagnostics and the tree) goes to standard error, the results\n"
    "to standard output; with several files each file's results are preceded by a\n"
    "line \"// FILE\". With --json nothing of a file's results goes to standard\n"
    "error; a file that cannot be read appears with an \"error\" member.\n"
    "\n"
    "Exit status: 0 when every file compiled, 1 when any failed to compile,\n"
    "2 for a usage error or a file that cannot be read.\n";

// Returns the exit status so that a caller can report and leave in one return statement.
int usageError(const std::string& message) {
  std::cerr << "esslc: " << message << "\n"
            << "Try 'esslc --help' for more information.\n";
  return kExitUsage;
}

bool endsWith(const std::string& text, const char* suffix) {
  const std::size_t length = std::strlen(suffix);
  // The size test has to come first: with a text shorter than the suffix the unsigned subtraction
  // would wrap round, and compare would throw for a position past the end.
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// The 0 for an unknown word is also what Options::kind uses for "take it from the extension", so
// the caller must reject it at once.
int kindFromWord(const std::string& word) {
  if (word == "vert") return GL_VERTEX_SHADER;
  if (word == "frag") return GL_FRAGMENT_SHADER;
  return 0;
}


// The value of an option given as "--name VALUE" or "--name=VALUE".
bool optionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string* value) {
  const std::string& arg = args[i];
  if (arg == name) {
    // False here means that the option was the last argument and has no value. Otherwise i is
    // moved on to the value, so the caller's loop does not read it again as an option or a file.
    if (i + 1 >= args.size()) return false;
    *value = args[++i];
    return true;
  }
  // The "=" is part of the comparison, so "--kinder" does not match "--kind". With "--kind=" the
  // value is empty and the result still true, which leaves the refusal to the caller's check of
  // the value.
  if (arg.compare(0, name.size() + 1, name + "=") == 0) {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

// Accepts the same two forms as optionValue. Once this has matched, a false from optionValue can
// only mean a missing value, and the messages in parseArguments rely on that.
bool isValueOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

}  // namespace

// A forced kind wins over the extension, even for a file named .vert or .frag. The extension is
// compared with case, so "a.VERT" gives 0.
int kindOfFile(const std::string& file, int forcedKind) {
  if (forcedKind != 0) return forcedKind;
  if (endsWith(file, ".vert")) return GL_VERTEX_SHADER;
  if (endsWith(file, ".frag")) return GL_FRAGMENT_SHADER;
  return 0;
}

int parseArguments(const std::vector<std::string>& args, Options& options) {
  // The defaults must be set before the walk, or they would overwrite the limits given with
  // --resource.
  ShInitBuiltInResources(&options.resources);
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    // A lone "-" counts as a file, as does anything after "--", so "-- -x.vert" compiles a file
    // named "-x.vert". The empty test keeps arg[0] from being read on an empty argument, which
    // becomes a file name too.
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kHelp;
      // Leaves at once, so later arguments are not checked. An error earlier on the line has
      // already been reported by then.
      return kExitSuccess;
    } else if (arg == "-o") {
      options.compileOptions |= OPT_OBJECT_CODE;
    } else if (arg == "-i") {
      options.compileOptions |= OPT_INTERMEDIATE_TREE;
    } else if (arg == "-u") {
      options.compileOptions |= OPT_ATTRIBUTES_UNIFORMS;
    } else if (arg == "-l") {
      options.compileOptions |= OPT_VALIDATE_LOOP_INDEXING;
    } else if (arg == "-j" || (arg.compare(0, 2, "-j") == 0 && arg[2] >= '0' && arg[2] <= '9')) {
      // "-j N" or "-jN".
      if (arg.size() > 2) {
        value = arg.substr(2);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      }
      // When -j is the last argument, value is still empty here, so the usage error depends on
      // parseInt refusing an empty string.
      int jobs = 0;
      if (!esslc_host::parseInt(value, &jobs) || jobs < 0)
        return usageError("-j needs a number of threads (0 for one per core)");
      // The negative case is excluded above; otherwise the cast would turn -1 into a huge thread
      // count. The value 0 is kept and becomes the core count later.
      options.jobs = static_cast<unsigned>(jobs);
    } else if (arg == "--json") {
      options.json = true;
    } else if (isValueOption(arg, "--output")) {
      if (!optionValue(args, i, "--output", &value)) return usageError("--output needs a value: glsl, glsl150 or glsl330");
      // Both dialect bits are cleared first so that the last --output wins: glsl150 followed by
      // glsl330 leaves just the 330 bit. Plain glsl has no bit of its own and is expressed by both
      // being clear.
      options.compileOptions &= ~(OPT_OUTPUT_GLSL_150 | OPT_OUTPUT_GLSL_330);
      if (value == "glsl150") {
        options.compileOptions |= OPT_OUTPUT_GLSL_150;
      } else if (value == "glsl330") {
        options.compileOptions |= OPT_OUTPUT_GLSL_330;
      } else if (value != "glsl") {
        return usageError("unknown output '" + value + "' (use glsl, glsl150 or glsl330)");
      }
      // Choosing a dialect also asks for the object code, so -o is not needed beside --output.
      options.compileOptions |= OPT_OBJECT_CODE;
    } else if (isValueOption(arg, "--diagnostics")) {
      if (!optionValue(args, i, "--diagnostics", &value)) return usageError("--diagnostics needs a value: log or gnu");
      if (value != "log" && value != "gnu") return usageError("unknown diagnostics form '" + value + "' (use log or gnu)");
      options.gnuDiagnostics = value == "gnu";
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
  // Checked after the walk because files and options may come in any order: in "shader.txt --kind
  // vert" the kind is known only after the file name. For "-" there is no extension to go by, so
  // it fails here unless --kind was given.
  if (options.files.empty()) return usageError("no input files");
  for (const std::string& file : options.files) {
    if (kindOfFile(file, options.kind) == 0)
      return usageError("cannot tell the shader kind of '" + file + "': name it .vert or .frag, or use --kind");
  }
  return -1;
}

}  // namespace esslc_cli
