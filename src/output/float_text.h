// Float constants as the desktop compiler reads them, whatever the process
// locale: the point is always ".".
#pragma once

#include <string>

namespace esslc {

// A whole number in fixed notation with one decimal (2.0, -3.0, 0.0);
// any other finite value in the %.8g form (0.5, 0.33333334, 9.9999997e-06),
// or %.9g where eight digits would read back as another float;
// infinities and NaN as the divisions (1.0 / 0.0), (-1.0 / 0.0), (0.0 / 0.0).
std::string floatText(float value);

}  // namespace esslc
