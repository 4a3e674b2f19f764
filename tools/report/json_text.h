// JSON text for whatever bytes a shader holds. Shader source comes from web
// pages, so names, tokens and logs may carry any byte: quotes, control
// characters and broken UTF-8 all have to come out as valid JSON.
#pragma once

#include <string>
#include <string_view>

namespace esslc_report {

// Appends bytes as a quoted JSON string: '"', '\\' and control characters are
// escaped, valid UTF-8 is copied, and every byte that does not start a valid
// UTF-8 sequence becomes U+FFFD.
void appendJsonString(std::string& out, std::string_view bytes);

}  // namespace esslc_report
