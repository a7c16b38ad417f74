// The one way figure texts write a number, as the answer writes its values:
// plain digits from 1e-4 up to the answer's own limit of plain digits
// (integer digits kept whole, five digits and more grouped in threes with a
// narrow no-break space), beyond that the significant digits times a power
// of ten ("2 × 10⁻⁵"), tiny values (below 1e-12) as 0.
#pragma once

#include <string>
#include <vector>

namespace qv {

// significant: the digits kept after the decimal point count as significant
// digits of the value; the integer digits are never rounded away.
std::string figure_number(double x, unsigned significant);

// The labels of an axis's ticks: four significant digits, or as many more
// as neighbouring ticks need to read differently (12.955 and 12.96, not
// 12.96 twice); plain up to eight integer digits.
std::vector<std::string> tick_texts(const std::vector<double>& ticks);

}  // namespace qv
