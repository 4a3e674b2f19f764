// One parameterised test per case file under tests/golden/ (see
// golden_support.h for the format).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "golden/golden_support.h"

namespace esslc_golden {
namespace {

const std::string kGoldenRoot = std::string(ESSLC_TEST_DATA) + "/golden";

// Collects the full paths of the case files at any depth. The sort is needed because directory
// iteration has no specified order, and the numeric suffixes testName adds depend on the order it
// sees.
std::vector<std::string> caseFiles() {
  std::vector<std::string> files;
  std::error_code error;
  // The error_code forms keep a missing or unreadable directory from throwing here: the loop ends
  // and the files found so far are returned, possibly none.
  for (auto it = std::filesystem::recursive_directory_iterator(kGoldenRoot, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".case") files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The generic form uses forward slashes on every platform, so the names built from it do not vary
// with the separator.
std::string relativeName(const std::string& path) {
  return std::filesystem::relative(path, kGoldenRoot).generic_string();
}

// Lines that are not blank, for the sections whose layout does not matter.
std::string withoutBlankLines(const std::string& text) {
  // Lines that remain are also trimmed at both ends, so "  uniform u GL_FLOAT 1 " compares like
  // the unindented line. Their order is kept.
  std::string result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!trimmed(line).empty()) result += trimmed(line) + "\n";
  }
  return result;
}

std::string evidence(const GoldenCase& golden, const CompileResult& result) {
  std::string text = "case file: " + golden.path + "\n";
  for (std::size_t i = 0; i < golden.request.sources.size(); ++i)
    text += "--- source string " + std::to_string(i) + "\n" + golden.request.sources[i];
  text += std::string("--- result: ") + (result.success ? "success" : "failure") + "\n";
  text += "--- info log\n" + result.infoLog;
  text += "--- object code\n" + result.objectCode;
  text += "--- variables\n" + variablesText(result);
  return text;
}

// Truncates the file and writes it anew from the parsed case, so it must run only after the case
// was read without error; otherwise header or source text could be lost. Binary mode keeps "\n" as
// it is, matching how readFile reads.
void updateCase(const GoldenCase& golden, const CompileResult& result, bool addMissing) {
  std::ofstream stream(golden.path, std::ios::binary | std::ios::trunc);
  stream << rewrittenCase(golden, result, addMissing);
}

class GoldenTest : public testing::TestWithParam<std::string> {};

// Reads the case, compiles it once, then either rewrites the file or compares the sections it
// contains.
TEST_P(GoldenTest, MatchesExpectedOutput) {
  const GoldenCase golden = readCase(GetParam());
  ASSERT_TRUE(golden.error.empty()) << GetParam() << ": " << golden.error;

  const CompileResult result = compileShader(golden.request);
  ASSERT_TRUE(result.constructed) << GetParam() << ": the compiler could not be constructed";
  // Attaches the sources and all actual results to every failure reported from here to the end of
  // the test.
  SCOPED_TRACE(evidence(golden, result));

  const char* update = std::getenv("ESSLC_UPDATE_GOLDEN");
  // Any other value of the variable leaves the file alone and the comparisons below run.
  if (update != nullptr && (std::string(update) == "1" || std::string(update) == "all")) {
    updateCase(golden, result, std::string(update) == "all");
    return;
  }

  // A section that is absent is not checked. One that is present but empty is: an empty result
  // section matches neither word and fails until an update fills it.
  if (const Section* expected = golden.find(kSectionResult)) {
    EXPECT_EQ(trimmed(expected->text), result.success ? "success" : "failure");
  }
  if (const Section* expected = golden.find(kSectionInfoLog)) {
    // Compared byte for byte. A blank line left before the next section header belongs to this
    // text and makes the comparison fail.
    EXPECT_EQ(expected->text, result.infoLog);
  }
  if (const Section* expected = golden.find(kSectionObjectCode)) {
    EXPECT_EQ(expected->text, result.objectCode);
  }
  if (const Section* expected = golden.find(kSectionVariables)) {
    // Only the expected side is normalised, since variablesText writes no blank lines. The order
    // still counts: attributes first, then uniforms, as the compiler lists them.
    EXPECT_EQ(withoutBlankLines(expected->text), variablesText(result));
  }
}

// The output dialect changes the object code and nothing else: the verdict,
// the info log (tree dump and warnings included) and the variable lists of
// every case with object code are the same in each core dialect.
TEST_P(GoldenTest, CoreDialectsChangeOnlyTheObjectCode) {
  const GoldenCase golden = readCase(GetParam());
  ASSERT_TRUE(golden.error.empty()) << GetParam() << ": " << golden.error;
  // Cases that do not ask for object code pass without compiling, as do all cases while the update
  // variable is set, whatever its value.
  if ((golden.request.options & OPT_OBJECT_CODE) == 0 || std::getenv("ESSLC_UPDATE_GOLDEN") != nullptr) return;
  CompileRequest plain = golden.request;
  // Both dialect bits are cleared so that a case which selects a core dialect itself still gets a
  // baseline without one, and each round below carries exactly one dialect bit.
  plain.options &= ~(OPT_OUTPUT_GLSL_150 | OPT_OUTPUT_GLSL_330);
  const CompileResult expected = compileShader(plain);
  for (int dialect : {OPT_OUTPUT_GLSL_150, OPT_OUTPUT_GLSL_330}) {
    CompileRequest request = plain;
    request.options |= dialect;
    const CompileResult result = compileShader(request);
    EXPECT_EQ(result.success, expected.success) << dialect;
    EXPECT_EQ(result.infoLog, expected.infoLog) << dialect;
    EXPECT_EQ(variablesText(result), variablesText(expected)) << dialect;
    // The texts may differ between dialects, so only their being empty or not is compared.
    EXPECT_EQ(result.objectCode.empty(), expected.objectCode.empty()) << dialect;
  }
}

// GoogleTest accepts only letters, digits and underscores in parameter names and requires them to
// be unique. A path such as "errors/a-b.case" becomes "errors_a_b".
std::string testName(const testing::TestParamInfo<std::string>& info) {
  std::string name = relativeName(info.param);
  if (name.size() > 5) name.resize(name.size() - 5);  // drop ".case"
  // The cast matters for bytes above 127: passing a negative char to isalnum is undefined.
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  // "a-b.case" and "a_b.case" would otherwise share a test name.
  static std::set<std::string> used;
  // Suffixes are added to this unchanged base, so repeated clashes give "a_b", "a_b_2", "a_b_3"
  // and not "a_b_2_3".
  const std::string base = name;
  for (int suffix = 2; !used.insert(name).second; ++suffix) name = base + "_" + std::to_string(suffix);
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTest, testing::ValuesIn(caseFiles()), testName);
// Without this, GoogleTest reports a failure when caseFiles returns an empty list and the suite
// has no instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenTest);

// The reader itself, on texts beside their expected parse.
TEST(GoldenCaseReaderTest, ParsesHeaderAndSections) {
  // "=== next string" is not a section name, so parseCase leaves it in the source text and
  // splitSourceStrings cuts there. The blank line before "=== result" stays in the second string.
  const GoldenCase golden = parseCase("inline.case",
                                      "# comment\n"
                                      "kind: vert\n"
                                      "spec: webgl\n"
                                      "options: object_code source_path\n"
                                      "resource: maxDrawBuffers=4\n"
                                      "resource: standardDerivatives=1\n"
                                      "=== source\n"
                                      "path.vert\n"
                                      "=== next string\n"
                                      "void main() {}\n"
                                      "\n"
                                      "=== result\n"
                                      "failure\n"
                                      "=== info log\n"
                                      "=== object code\n"
                                      "line\n");
  ASSERT_EQ(golden.error, "");
  EXPECT_EQ(golden.request.kind, GL_VERTEX_SHADER);
  EXPECT_EQ(golden.request.spec, SPEC_WEBGL);
  EXPECT_EQ(golden.request.options, OPT_OBJECT_CODE | OPT_SOURCE_PATH);
  EXPECT_EQ(golden.request.resources.maxDrawBuffers, 4);
  EXPECT_EQ(golden.request.resources.standardDerivatives, 1);
  // No header line sets this field, so it keeps the value given by the request's constructor.
  EXPECT_EQ(golden.request.resources.maxVertexAttribs, 8);
  ASSERT_EQ(golden.request.sources.size(), 2u);
  EXPECT_EQ(golden.request.sources[0], "path.vert\n");
  EXPECT_EQ(golden.request.sources[1], "void main() {}\n\n");
  ASSERT_NE(golden.find(kSectionInfoLog), nullptr);
  // A present but empty section is found with empty text, while an absent one gives null. The
  // golden test relies on the difference to decide what to check.
  EXPECT_EQ(golden.find(kSectionInfoLog)->text, "");
  EXPECT_EQ(golden.find(kSectionObjectCode)->text, "line\n");
  EXPECT_EQ(golden.find(kSectionVariables), nullptr);
}

// parseCase keeps the first error it meets. The "geom" row counts as having a kind line, so it
// reports the bad value and not a missing line.
TEST(GoldenCaseReaderTest, ReportsMalformedHeaders) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"=== source\n", "missing 'kind:' line"},
      {"kind: geom\n=== source\n", "kind must be vert or frag: kind: geom"},
      {"kind: frag\n", "missing '=== source' section"},
      {"kind: frag\noptions: fast\n=== source\n", "unknown option 'fast'"},
      {"kind: frag\nresource: maxFoo=1\n=== source\n", "bad resource assignment: resource: maxFoo=1"},
      {"kind: frag\nresource: maxDrawBuffers=x\n=== source\n", "bad resource assignment: resource: maxDrawBuffers=x"},
      {"kind: frag\ncolour: red\n=== source\n", "unknown header key 'colour'"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseCase("bad.case", c.text).error, c.error) << c.text;
}

TEST(GoldenCaseReaderTest, RewriteKeepsHeaderAndSourceAndReplacesExpectations) {
  const GoldenCase golden = parseCase("x.case", "kind: frag\n=== source\nvoid main() {}\n=== result\nsuccess\n=== info log\nold\n");
  CompileResult result;
  // The result contradicts the case's "success" and "old", so both sections must change while
  // header and source stay as written.
  result.success = false;
  result.infoLog = "ERROR: 0:1: 'x' : bad \n";
  result.uniforms.push_back(ActiveVariable{"u", 0x8B5C, 2});
  // Without addMissing the uniform leaves no trace, because the case has no variables section.
  EXPECT_EQ(rewrittenCase(golden, result, false),
            "kind: frag\n=== source\nvoid main() {}\n=== result\nfailure\n=== info log\nERROR: 0:1: 'x' : bad \n");
  // With addMissing the absent sections follow in fixed order. The empty object code still gets
  // its header, with no lines under it.
  EXPECT_EQ(rewrittenCase(golden, result, true),
            "kind: frag\n=== source\nvoid main() {}\n=== result\nfailure\n=== info log\nERROR: 0:1: 'x' : bad \n"
            "=== object code\n=== variables\nuniform u GL_FLOAT_MAT4 2\n");
}

}  // namespace
}  // namespace esslc_golden
