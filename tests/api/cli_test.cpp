// The command-line tool: exit statuses, usage errors, its JSON document and
// its GNU diagnostics.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "json_reader.h"

namespace {

// The status is the exit status, or -1 when the pipe could not be opened or the command did not
// exit normally; no test here expects -1, so either case fails the test.
struct ToolRun {
  int status;
  std::string output;  // standard output and standard error together
};

// The arguments go into the shell command unquoted, which lets a test add its own redirection;
// paths must therefore arrive already quoted. In the shell a later redirection of standard input
// replaces the earlier one.
ToolRun runTool(const std::string& arguments) {
  // Standard input is empty unless the arguments redirect it again.
  const std::string command = std::string("'") + ESSLC_TOOL_PATH + "' </dev/null " + arguments + " 2>&1";
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  // Appending by length keeps NUL bytes, and reading to the end before pclose lets the tool write
  // as much as it likes without blocking on a full pipe.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Binary mode keeps the bytes as given. The stream is a temporary, so it is flushed and closed at
// the end of its statement, before the path is handed to a tool run. The tests share one
// directory, so each file needs a name of its own.
std::string writeFile(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The text in single quotes for the shell, whatever bytes it holds.
std::string quoted(const std::string& text) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: a'b becomes 'a'\''b'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Uses EXPECT because ASSERT cannot return from a function with a result; after a parse error the
// caller goes on with whatever the reader had stored, and the test is already marked as failed.
json_reader::Value readJson(const std::string& text) {
  json_reader::Value value;
  json_reader::Reader reader(text);
  EXPECT_TRUE(reader.read(&value)) << reader.error() << "\n" << text;
  return value;
}

TEST(CliTest, UsageErrorsExitWithTwoAndSayWhy) {
  // The test writes none of the files named here. Since the output is compared whole, a complaint
  // about a missing file would fail the case: bad arguments have to be refused with the usage
  // message alone.
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"", "esslc: no input files\n"},
      {"-x a.frag", "esslc: unknown option '-x'\n"},
      {"--kind geom a.frag", "esslc: unknown shader kind 'geom' (use vert or frag)\n"},
      {"--kind", "esslc: --kind needs a value: vert or frag\n"},
      {"--spec gles3 a.frag", "esslc: unknown spec 'gles3' (use webgl or gles2)\n"},
      {"--resource maxFoo=1 a.frag", "esslc: bad resource 'maxFoo=1' (NAME=VALUE with a field of BuiltInResources)\n"},
      {"--resource maxDrawBuffers=many a.frag",
       "esslc: bad resource 'maxDrawBuffers=many' (NAME=VALUE with a field of BuiltInResources)\n"},
      {"shader.glsl", "esslc: cannot tell the shader kind of 'shader.glsl': name it .vert or .frag, or use --kind\n"},
      {"-", "esslc: cannot tell the shader kind of '-': name it .vert or .frag, or use --kind\n"},
      {"--diagnostics msvc a.frag", "esslc: unknown diagnostics form 'msvc' (use log or gnu)\n"},
      {"--diagnostics", "esslc: --diagnostics needs a value: log or gnu\n"},
      {"--output glsl400 a.frag", "esslc: unknown output 'glsl400' (use glsl, glsl150 or glsl330)\n"},
      {"--output", "esslc: --output needs a value: glsl, glsl150 or glsl330\n"},
      {"-j", "esslc: -j needs a number of threads (0 for one per core)\n"},
      {"-j -1 a.frag", "esslc: -j needs a number of threads (0 for one per core)\n"},
      {"-j two a.frag", "esslc: -j needs a number of threads (0 for one per core)\n"},
      {"-j2x a.frag", "esslc: -j needs a number of threads (0 for one per core)\n"},
      {"-json a.frag", "esslc: unknown option '-json'\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
    EXPECT_EQ(run.output, std::string(c.message) + "Try 'esslc --help' for more information.\n") << c.arguments;
  }
}

TEST(CliTest, HelpDocumentsEveryOption) {
  const ToolRun run = runTool("--help");
  EXPECT_EQ(run.status, 0);
  // The trailing spaces matter: "-o " is not satisfied by "--output", nor "--  " by the start of a
  // long option such as "--kind".
  for (const char* word : {"Usage: esslc [options] FILE...", "-o ", "-i ", "-u ", "-l ", "--kind vert|frag",
                           "in place of the extension", "// FILE", "-h, --help", "--  ",
                           "--spec webgl|gles2", "--resource NAME=VALUE", "maxDrawBuffers", "--json", "--diagnostics log|gnu", "-j N",
                           "--output glsl|glsl150|glsl330", "Exit status"}) {
    EXPECT_NE(run.output.find(word), std::string::npos) << word << "\n" << run.output;
  }
}

TEST(CliTest, UnreadableFileExitsWithTwoNamingIt) {
  const std::string missing = testing::TempDir() + "no_such_shader.vert";
  const ToolRun run = runTool("'" + missing + "'");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_EQ(run.output, "esslc: cannot read '" + missing + "': No such file or directory\n");

  // The .frag ending gives the directory a valid shader kind, so the run gets as far as reading
  // it. On Linux a directory can be opened for reading and fails only at the read, a different
  // path from the missing file above.
  const std::string directory = testing::TempDir() + "a_directory.frag";
  std::filesystem::create_directories(directory);
  const ToolRun onDirectory = runTool("'" + directory + "'");
  EXPECT_EQ(onDirectory.status, 2) << onDirectory.output;
  EXPECT_EQ(onDirectory.output, "esslc: cannot read '" + directory + "': Is a directory\n");
}

TEST(CliTest, FailedCompileExitsWithOneAndTheWorstStatusWins) {
  const std::string bad = writeFile("cli_bad.frag", "this is not a shader\n");
  ToolRun run = runTool("-o '" + bad + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  // Searches instead of comparing the whole output, because the compile errors are printed as
  // well.
  EXPECT_NE(run.output.find("esslc: " + bad + ": compilation failed\n"), std::string::npos) << run.output;

  // The first file alone would give 1 and the missing one 2; the run must report the higher
  // status.
  run = runTool("--kind frag '" + bad + "' '" + testing::TempDir() + "missing.frag'");
  EXPECT_EQ(run.status, 2) << run.output;
}

TEST(CliTest, CompiledFilePrintsItsResultsAndExitsWithZero) {
  const std::string shader = writeFile("cli_good.frag",
                                       "precision mediump float;\n"
                                       "uniform sampler2D s;\n"
                                       "varying vec2 v;\n"
                                       "void main() { gl_FragColor = texture2D(s, v); }\n");
  const ToolRun run = runTool("-o -u '" + shader + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  // The object code comes first, without the precision statement, then one line per active uniform
  // with name, type and size. The varying is not listed.
  EXPECT_EQ(run.output,
            "uniform sampler2D s;\n"
            "varying vec2 v;\n"
            "void main(){\n"
            "(gl_FragColor = texture2D(s, v));\n"
            "}\n"
            "uniform s GL_SAMPLER_2D 1\n");

  // --output chooses the dialect and prints the object code; the last one
  // given counts.
  const ToolRun core = runTool("--output glsl150 --output glsl330 '" + shader + "'");
  EXPECT_EQ(core.status, 0) << core.output;
  // The core dialect declares its own output in place of gl_FragColor, turns varying into in, and
  // calls texture instead of texture2D.
  EXPECT_EQ(core.output,
            "#version 330 core\n"
            "layout(location = 0) out vec4 esslc_FragColor;\n"
            "uniform sampler2D s;\n"
            "in vec2 v;\n"
            "void main(){\n"
            "(esslc_FragColor = texture(s, v));\n"
            "}\n");
  // The expected text is the first run's output cut before its uniform line. The space after the s
  // in the search text keeps it from matching the declaration "uniform sampler2D s;".
  EXPECT_EQ(runTool("--output glsl150 --output glsl '" + shader + "'").output, run.output.substr(0, run.output.rfind("uniform s ")));

  // --kind wins over the extension, as the help says.
  const ToolRun forced = runTool("--kind vert '" + shader + "'");
  // gl_FragColor does not exist in a vertex shader, so this error shows that the option decided
  // the kind although the file ends in .frag.
  EXPECT_EQ(forced.status, 1) << forced.output;
  EXPECT_NE(forced.output.find("'gl_FragColor' : undeclared identifier"), std::string::npos) << forced.output;

  // Standard input with an explicit kind (and a resource, which must parse).
  const ToolRun piped = runTool("--kind vert --resource maxDrawBuffers=4 -o - < '" + shader + "'");
  // Status 1 instead of 2 also shows that the resource setting was accepted, since a bad one is a
  // usage error.
  EXPECT_EQ(piped.status, 1) << piped.output;  // a fragment shader is no vertex shader
  EXPECT_NE(piped.output.find("esslc: <stdin>: compilation failed\n"), std::string::npos) << piped.output;
}

TEST(CliTest, JsonHoldsEveryFileInOrderAndNothingElse) {
  // Three files cover the three outcomes of an entry: a failed compile, a successful one and a
  // file that cannot be read.
  const std::string bad = writeFile("json_bad.frag",
                                    "precision mediump float;\n"
                                    "void main() {\n"
                                    "  gl_FragColor = x;\n"
                                    "}\n");
  const std::string good = writeFile("json_good.vert",
                                     "attribute vec4 position;\n"
                                     "uniform mat4 transforms[2];\n"
                                     "void main() { gl_Position = transforms[1] * position; }\n");
  const std::string missing = testing::TempDir() + "json_missing.frag";
  // Standard error is in the same stream: anything besides the document breaks it.
  const ToolRun run =
      runTool("--json -o -u --spec webgl " + quoted(bad) + " " + quoted(good) + " " + quoted(missing));
  // The missing file decides the status: 2 outranks the 1 of the failed compile.
  EXPECT_EQ(run.status, 2) << run.output;
  const json_reader::Value document = readJson(run.output);
  const json_reader::Value& files = document["files"];
  // An assertion, because the indexing below relies on all three entries being there.
  ASSERT_EQ(files.items.size(), 3u) << run.output;

  const json_reader::Value& failed = files[0];
  EXPECT_EQ(failed["file"].text, bad);
  EXPECT_EQ(failed["kind"].text, "fragment");
  EXPECT_EQ(failed["spec"].text, "webgl");
  EXPECT_EQ(failed["compiled"].kind, json_reader::Value::Bool);
  EXPECT_FALSE(failed["compiled"].boolean);
  // The error field belongs to files that could not be read; a failed compile explains itself
  // through infoLog and diagnostics.
  EXPECT_FALSE(failed.has("error"));
  // The leading space is part of the message, so the log shows two spaces after the colon and the
  // diagnostic keeps one. The trailing space after "undeclared identifier" in the log, by
  // contrast, is absent from its diagnostic.
  const std::string conversion = " cannot convert from 'float' to 'FragColor mediump 4-component vector of float'";
  EXPECT_EQ(failed["infoLog"].text,
            "ERROR: 0:3: 'x' : undeclared identifier \n"
            "ERROR: 0:3: 'assign' : " + conversion + "\n");
  ASSERT_EQ(failed["diagnostics"].items.size(), 2u);
  const json_reader::Value& diagnostic = failed["diagnostics"][0];
  EXPECT_EQ(diagnostic["severity"].text, "error");
  EXPECT_EQ(diagnostic["string"].number, 0);
  EXPECT_EQ(diagnostic["line"].number, 3);
  EXPECT_EQ(diagnostic["token"].text, "x");
  EXPECT_EQ(diagnostic["message"].text, "undeclared identifier");
  EXPECT_EQ(failed["diagnostics"][1]["token"].text, "assign");
  EXPECT_EQ(failed["diagnostics"][1]["message"].text, conversion);
  EXPECT_EQ(failed["objectCode"].kind, json_reader::Value::Null);  // asked for, but the compile failed
  EXPECT_TRUE(failed["attributes"].items.empty());
  // A list stays an array when there is nothing to put in it, whereas objectCode turns to null.
  EXPECT_EQ(failed["uniforms"].kind, json_reader::Value::Array);

  const json_reader::Value& compiled = files[1];
  EXPECT_EQ(compiled["kind"].text, "vertex");
  EXPECT_TRUE(compiled["compiled"].boolean);
  EXPECT_EQ(compiled["infoLog"].text, "");
  EXPECT_TRUE(compiled["diagnostics"].items.empty());
  EXPECT_EQ(compiled["objectCode"].text,
            "attribute vec4 position;\n"
            "uniform mat4 transforms[2];\n"
            "void main(){\n"
            "(gl_Position = (transforms[1] * position));\n"
            "}\n");
  ASSERT_EQ(compiled["attributes"].items.size(), 1u);
  ASSERT_EQ(compiled["uniforms"].items.size(), 1u);
  const json_reader::Value& attribute = compiled["attributes"][0];
  EXPECT_EQ(attribute["name"].text, "position");
  EXPECT_EQ(attribute["type"].text, "FLOAT_VEC4");
  // glType holds the numeric OpenGL enum of the type named in the line before: 0x8B52 is
  // GL_FLOAT_VEC4, and 0x8B5C below is GL_FLOAT_MAT4.
  EXPECT_EQ(attribute["glType"].number, 0x8B52);
  EXPECT_EQ(attribute["size"].number, 1);
  const json_reader::Value& uniform = compiled["uniforms"][0];
  // A uniform array is one entry, named after its first element, with the number of elements as
  // its size.
  EXPECT_EQ(uniform["name"].text, "transforms[0]");
  EXPECT_EQ(uniform["type"].text, "FLOAT_MAT4");
  EXPECT_EQ(uniform["glType"].number, 0x8B5C);
  EXPECT_EQ(uniform["size"].number, 2);

  const json_reader::Value& unreadable = files[2];
  EXPECT_EQ(unreadable["file"].text, missing);
  EXPECT_FALSE(unreadable["compiled"].boolean);
  // The same wording as the plain diagnostic, without the "esslc: " prefix and the newline.
  EXPECT_EQ(unreadable["error"].text, "cannot read '" + missing + "': No such file or directory");
  EXPECT_EQ(unreadable["objectCode"].kind, json_reader::Value::Null);
  EXPECT_TRUE(unreadable["diagnostics"].items.empty());

  // Without -o and -u: no object code and empty lists, even for a good shader.
  const json_reader::Value plain = readJson(runTool("--json " + quoted(good)).output);
  EXPECT_EQ(plain["files"][0]["objectCode"].kind, json_reader::Value::Null);
  EXPECT_TRUE(plain["files"][0]["uniforms"].items.empty());
}

TEST(CliTest, JsonIsValidForAnyBytesInTheSourceAndTheName) {
  std::string everyByte;
  for (int round = 0; round < 2; ++round) {
    // Starts at 1 to leave out NUL. Byte 10 is a newline, so each comment or directive built from
    // this string ends partway and the remaining bytes reach the compiler as shader text.
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  }
  // Bytes in a comment, a directive, names and a broken UTF-8 sequence at the end.
  const std::string source = "// " + everyByte + "\n#error " + everyByte + "\n#define " + everyByte +
                             "\nvoid \xC3(\xE2\x82 \x7f\x01\"\\) {}\n" + everyByte + "\xF0\x9F";
  // Three bytes here are not valid UTF-8: \xFF can never occur, while \xC3 and \xE9 lack the
  // continuation bytes they announce. The quote, backslash, newline and tab need JSON escapes.
  const std::string name = "json_\"\\\n\t\xFF\xC3\x28 '\xE9.frag";
  const std::string file = writeFile(name, source);
  // The second name does not exist, which sends the same awkward bytes through the error message
  // too.
  const ToolRun run = runTool("--json -o -u -i " + quoted(file) + " " + quoted(file + ".missing.frag"));
  EXPECT_EQ(run.status, 2);
  const json_reader::Value document = readJson(run.output);
  ASSERT_EQ(document["files"].items.size(), 2u) << run.output;
  const json_reader::Value& entry = document["files"][0];
  EXPECT_FALSE(entry["compiled"].boolean);
  EXPECT_FALSE(entry["diagnostics"].items.empty());
  // Each invalid byte becomes one U+FFFD, written EF BF BD in UTF-8. The parenthesis after \xC3
  // survives, so a broken sequence must not swallow the byte that follows it.
  EXPECT_EQ(entry["file"].text, testing::TempDir() + "json_\"\\\n\t\xEF\xBF\xBD\xEF\xBF\xBD( '\xEF\xBF\xBD.frag");
  EXPECT_NE(document["files"][1]["error"].text.find("json_\"\\\n\t\xEF\xBF\xBD"), std::string::npos);
}

TEST(CliTest, GnuDiagnosticsNameTheFileAndLine) {
  // One warning and one error in the same file: the GNU form has to show the severity, and has to
  // cope with a message that has no quoted token, as the division by zero has none.
  const std::string first = writeFile("gnu_first.frag",
                                      "precision mediump float;\n"
                                      "void main() {\n"
                                      "  gl_FragColor = vec4(1.0 / 0.0);\n"
                                      "  undeclared;\n"
                                      "}\n");
  const std::string second = writeFile("gnu_second.vert", "void main() { gl_Position = 1; }\n");
  const ToolRun run = runTool("--diagnostics gnu " + quoted(first) + " " + quoted(second));
  EXPECT_EQ(run.status, 1);
  // The log of a file comes before its results, as without --diagnostics.
  EXPECT_EQ(run.output,
            first + ":3: warning: Divide by zero error during constant folding\n" +
            first + ":4: error: 'undeclared' : undeclared identifier\n" +
            "// " + first + "\n" +
            "esslc: " + first + ": compilation failed\n" +
            second + ":1: error: 'assign' :  cannot convert from 'const mediump int' to 'Position highp 4-component vector of float'\n" +
            "// " + second + "\n" +
            "esslc: " + second + ": compilation failed\n");

  // Also covers the form with an equals sign, and the name that standard input gets in place of a
  // path.
  const ToolRun piped = runTool("--diagnostics=gnu --kind frag - < " + quoted(first));
  EXPECT_NE(piped.output.find("<stdin>:4: error: 'undeclared' : undeclared identifier\n"), std::string::npos)
      << piped.output;
}

// Enough files for the threads to finish out of order: the examples, a
// failing shader and an unreadable file, several times over.
std::string batchOfFiles() {
  const std::string failing = writeFile("batch_bad.frag", "precision mediump float;\nvoid main() { gl_FragColor = x; }\n");
  std::string files;
  for (int round = 0; round < 4; ++round) {
    // The iteration order is unspecified, but the list is built once and reused for every run of a
    // comparison, so it cannot cause a difference.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ESSLC_SOURCE_DIR) + "/examples")) {
      const std::string path = entry.path().string();
      // The length check comes first because size() - 5 is unsigned and would wrap round for a
      // shorter path.
      if (path.size() > 5 && (path.substr(path.size() - 5) == ".vert" || path.substr(path.size() - 5) == ".frag"))
        files += " " + quoted(path);
    }
    files += " " + quoted(failing) + " " + quoted(testing::TempDir() + "batch_missing.vert");
  }
  return files;
}

TEST(CliTest, ThreadsPrintWhatOneThreadPrints) {
  const std::string files = batchOfFiles();
  for (const char* options : {"-o -u", "--json -o -u -i", "--diagnostics gnu -o -i --spec webgl"}) {
    // Standard output and standard error in one stream: their order counts too.
    const ToolRun one = runTool(std::string(options) + " -j 1" + files);
    // The unreadable file in the batch sets the status, whatever becomes of the others.
    EXPECT_EQ(one.status, 2) << options;
    EXPECT_EQ(one.output.find('\r'), std::string::npos) << "no progress count without a terminal";
    // Covers the number both apart from and attached to the option, 0 for one thread per core, and
    // a large thread count.
    for (const char* jobs : {" -j 4", " -j0", " -j 64"}) {
      const ToolRun many = runTool(std::string(options) + jobs + files);
      EXPECT_EQ(many.status, one.status) << options << jobs;
      // A plain comparison keeps a failure short; EXPECT_EQ would print both complete outputs.
      EXPECT_TRUE(many.output == one.output) << options << jobs;
    }
  }
}

TEST(CliTest, ProgressCountOnATerminal) {
  const std::string shader = writeFile("progress.frag", "void main() {}\n");
  std::vector<std::string> args = {ESSLC_TOOL_PATH, "-j", "1"};
  for (int i = 0; i < 12; ++i) args.push_back(shader);
  std::vector<char*> argv;
  // These pointers refer to the strings inside args, so args must be complete by now: growing it
  // later could move them. The null pointer that execv needs as terminator follows the loop.
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);

  int terminal = -1;
  // forkpty makes the new terminal the child's standard input, output and error, and gives the
  // parent the other end to read from.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) GTEST_SKIP() << "no pseudo-terminal here";
  if (child == 0) {
    // Only standard error stays on the terminal.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
    // the test process, and 127 fails the status check below.
    _exit(127);
  }
  std::string seen;
  char buffer[4096];
  // Reading before waiting keeps the child from blocking on a full terminal buffer. When the
  // child's side closes, Linux reports an error instead of end of file; both end the loop.
  for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<std::size_t>(got));
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
  // The carriage return puts each count over the one before it. With a single job, both the first
  // and the last but one of the 12 files must have shown a count.
  for (const char* count : {"\resslc: 1/12 files", "\resslc: 11/12 files"}) {
    EXPECT_NE(seen.find(count), std::string::npos) << seen;
  }
  // The final count is not shown: once the last file is done there is nothing left to wait for,
  // and the line is cleared.
  EXPECT_EQ(seen.find("12/12"), std::string::npos) << seen;
  // Carriage return to the first column, then the terminal sequence that erases to the end of the
  // line.
  const std::string clear = "\r\033[K";
  // Stops the test when the output is shorter than these four characters, where the subtraction
  // below would wrap round and substr would throw.
  ASSERT_GE(seen.size(), clear.size());
  EXPECT_EQ(seen.substr(seen.size() - clear.size()), clear) << "the line is cleared at the end";
}

}  // namespace
