#include "generated_shader.h"

namespace esslc_bench {

namespace {

// Each function mixes arithmetic, a built-in, a branch and a short loop, so
// every stage of the compile gets a share of the work.
void appendFunction(std::string& text, int index) {
  std::string name = "f" + std::to_string(index);
  std::string previous = index == 0 ? std::string() : "f" + std::to_string(index - 1);
  text += "vec4 " + name + "(vec4 v, float s) {\n";
  text += "    vec4 r = v * s + vec4(0.25, 0.5, 0.75, 1.0);\n";
  text += "    if (r.x > r.y) {\n";
  text += "        r.xy = r.yx;\n";
  text += "    } else {\n";
  text += "        r.z = clamp(r.z, 0.0, 1.0);\n";
  text += "    }\n";
  text += "    for (int i = 0; i < 2; i++) {\n";
  text += "        r += vec4(float(i) * 0.5);\n";
  text += "    }\n";
  if (!previous.empty()) text += "    r = " + previous + "(r, s * 0.5);\n";
  text += "    return normalize(r);\n";
  text += "}\n";
}

}  // namespace

std::string generatedShader(int functionCount) {
  std::string text = "precision mediump float;\nuniform vec4 seed;\nvarying vec2 coord;\n";
  for (int i = 0; i < functionCount; ++i) appendFunction(text, i);
  text += "void main() {\n";
  if (functionCount > 0) {
    text += "    gl_FragColor = f" + std::to_string(functionCount - 1) + "(seed, coord.x);\n";
  } else {
    text += "    gl_FragColor = seed;\n";
  }
  text += "}\n";
  return text;
}

}  // namespace esslc_bench
