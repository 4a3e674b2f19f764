#include "companion_shaders.h"

#include <cstdlib>
#include <sstream>

const char* const kTrivialFragmentShader = "void main(){\n(gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0));\n}\n";
const char* const kTrivialCoreFragmentShader =
    "#version 150\nout vec4 esslc_FragColor;\nvoid main(){\n(esslc_FragColor = vec4(1.0, 1.0, 1.0, 1.0));\n}\n";

namespace {

bool startsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// Zero assignments for "[invariant ]varying TYPE a, b[2];" (or "in" for
// "varying"): the driver refuses to link a fragment input that the vertex
// shader never writes.
std::string zeroWrites(const std::string& declaration) {
  std::istringstream words(declaration);
  std::string word;
  std::string type;
  while (words >> word) {
    if (word != "invariant" && word != "varying" && word != "in") {
      type = word;
      break;
    }
  }
  std::string writes;
  std::string declarators;
  std::getline(words, declarators, ';');
  std::istringstream list(declarators);
  for (std::string name; std::getline(list, name, ',');) {
    name.erase(0, name.find_first_not_of(' '));
    const std::size_t bracket = name.find('[');
    if (bracket == std::string::npos) {
      writes += "(" + name + " = " + type + "(0.0));\n";
      continue;
    }
    const int size = std::atoi(name.c_str() + bracket + 1);
    for (int i = 0; i < size; ++i)
      writes += "(" + name.substr(0, bracket) + "[" + std::to_string(i) + "] = " + type + "(0.0));\n";
  }
  return writes;
}

// "invariant a, gl_FragCoord;" in the fragment shader: the same statement for
// its varyings, which must match in invariance; the fragment built-ins have
// no place in a vertex shader. Empty when only built-ins are named.
std::string invariantVaryings(const std::string& statement) {
  std::string names;
  std::istringstream list(statement.substr(std::string("invariant ").size()));
  for (std::string name; std::getline(list, name, ',');) {
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(" ;") + 1);
    if (startsWith(name, "gl_")) continue;
    names += (names.empty() ? "" : ", ") + name;
  }
  return names.empty() ? "" : "invariant " + names + ";\n";
}

}  // namespace

std::string companionVertexShader(const std::string& fragmentObjectCode) {
  std::string versionLine;
  std::string varyings;
  std::string writes;
  std::istringstream stream(fragmentObjectCode);
  for (std::string line; std::getline(stream, line);) {
    if (startsWith(line, "#version ")) versionLine = line + "\n";
    // The writer puts each global declaration on a line of its own.
    if (startsWith(line, "in ") || startsWith(line, "invariant in ")) {
      const std::size_t in = line.find("in ");
      varyings += line.substr(0, in) + "out " + line.substr(in + 3) + "\n";
      writes += zeroWrites(line);
    } else if (startsWith(line, "varying ") || startsWith(line, "invariant varying ")) {
      varyings += line + "\n";
      writes += zeroWrites(line);
    } else if (startsWith(line, "invariant ")) {
      varyings += invariantVaryings(line);
    }
  }
  return versionLine + varyings + "void main(){\n(gl_Position = vec4(0.0, 0.0, 0.0, 1.0));\n" + writes + "}\n";
}
