// The command-line tool's exit statuses and usage errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct ToolRun {
  int status;
  std::string output;  // standard output and standard error together
};

ToolRun runTool(const std::string& arguments) {
  // Standard input is empty unless the arguments redirect it again.
  const std::string command = std::string("'") + ESSLC_TOOL_PATH + "' </dev/null " + arguments + " 2>&1";
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string writeFile(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(CliTest, UsageErrorsExitWithTwoAndSayWhy) {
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
  for (const char* word : {"Usage: esslc [options] FILE...", "-o ", "-i ", "-u ", "-l ", "--kind vert|frag",
                           "in place of the extension", "// FILE", "-h, --help", "--  ",
                           "--spec webgl|gles2", "--resource NAME=VALUE", "maxDrawBuffers", "Exit status"}) {
    EXPECT_NE(run.output.find(word), std::string::npos) << word << "\n" << run.output;
  }
}

TEST(CliTest, UnreadableFileExitsWithTwoNamingIt) {
  const std::string missing = testing::TempDir() + "no_such_shader.vert";
  const ToolRun run = runTool("'" + missing + "'");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_EQ(run.output, "esslc: cannot read '" + missing + "': No such file or directory\n");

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
  EXPECT_NE(run.output.find("esslc: " + bad + ": compilation failed\n"), std::string::npos) << run.output;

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
  EXPECT_EQ(run.output,
            "uniform sampler2D s;\n"
            "varying vec2 v;\n"
            "void main(){\n"
            "(gl_FragColor = texture2D(s, v));\n"
            "}\n"
            "uniform s GL_SAMPLER_2D 1\n");

  // --kind wins over the extension, as the help says.
  const ToolRun forced = runTool("--kind vert '" + shader + "'");
  EXPECT_EQ(forced.status, 1) << forced.output;
  EXPECT_NE(forced.output.find("'gl_FragColor' : undeclared identifier"), std::string::npos) << forced.output;

  // Standard input with an explicit kind (and a resource, which must parse).
  const ToolRun piped = runTool("--kind vert --resource maxDrawBuffers=4 -o - < '" + shader + "'");
  EXPECT_EQ(piped.status, 1) << piped.output;  // a fragment shader is no vertex shader
  EXPECT_NE(piped.output.find("esslc: <stdin>: compilation failed\n"), std::string::npos) << piped.output;
}

}  // namespace
