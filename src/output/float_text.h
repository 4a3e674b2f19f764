// Float constants as the desktop compiler reads them, whatever the process
// locale: the point is always ".".
#pragma once

#include <string>

namespace esslc {

// A whole number in fixed notation with one decimal (2.0, -3.0, 0.0);
// anything else in the %.8g form (0.5, 0.33333334, 9.9999997e-06).
std::string floatText(float value);

}  // namespace esslc
