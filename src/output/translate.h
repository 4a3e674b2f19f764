// GLSL output: turns the tree of a successful compile into desktop GLSL
// source in the compiler's object code: 1.10 or 1.20 for compatibility
// contexts, or 1.50 or 3.30 core for core-profile ones (translation_target.h).
//
// This subsystem owns the choice of version line (VersionDetector), what the
// writer must know of the whole tree first (TranslationSurvey) and the text of
// every node (GlslWriter). It leaves everything about meaning to the
// front end: the writer prints the tree as it is, reorders nothing and drops
// precision, which desktop GLSL 1.10 does not know. It renames only what a
// desktop compiler would refuse (desktop_names.h) and never what the host
// binds.
//
// The decision a newcomer would question: every operator expression is
// wrapped in parentheses, so (a + (b * c)) rather than a + b * c. Printing
// the tree's shape literally means the writer never needs a precedence
// table, and the desktop compiler cannot read a different grouping than the
// one the front end checked.
#pragma once

#include <cstddef>

#include "output/translation_target.h"

namespace esslc {

// The most text one translation may produce. Folded constants are written
// out at every use, so a constant structure of many fields used many times
// would turn kilobytes of source into gigabytes of text; no real shader comes
// near this. Writing the text costs time before the limit is found out:
// 32 MiB took most of a second, 8 MiB takes a fifth of one.
constexpr std::size_t kMaxObjectCodeBytes = 8u << 20;

class TreeNode;
class TranslationSurvey;
struct InfoSink;

// Appends the translation of root to sink.obj: for the compatibility dialect
// "#version 120\n" first when the shader needs 1.20, for a core dialect its
// version line and the fragment outputs, then the shader; a warning to sink.info for each
// attribute or uniform name kept although desktop GLSL reserves it. A null
// root appends nothing. Returns false, with an error in sink.info and
// sink.obj emptied, when the translation outgrew maxBytes: the compile has
// then failed.
bool translateToGlsl(TreeNode* root, InfoSink& sink, const TranslationTarget& target,
                     std::size_t maxBytes = kMaxObjectCodeBytes);
// The same with the survey of root already made (survey.survey(root)).
bool translateSurveyedToGlsl(TreeNode* root, TranslationSurvey& survey, InfoSink& sink,
                             const TranslationTarget& target, std::size_t maxBytes = kMaxObjectCodeBytes);

}  // namespace esslc
