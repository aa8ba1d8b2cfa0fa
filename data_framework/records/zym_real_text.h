#pragma once

#include <QString>

namespace zym {

// The text of a real wherever one is shown or compared as text (formatted values, filter
// texts, text operators): the shortest digits that read back to the same double, so 0.3
// is "0.3", never "0.29999999999999999". Whole numbers keep one decimal ("5.0", "-0.0").
// Magnitudes from 1e-6 up to 1e21 are written in decimal, others in exponent form
// ("1e+21", "1.5e-7"); NaN and the infinities as "NaN", "Infinity", "-Infinity".
[[nodiscard]] QString zymRealText(double value);

}  // namespace zym
