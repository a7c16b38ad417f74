/*
 * Reads blank-separated numbers written with decimal commas, such as "12,5 13,7", from their
 * tokens, where each one arrives as a number, a comma and a number. Spacing decides what belongs
 * together: none inside a value, some between values. A run that could be read another way is
 * still returned, with its doubt in words. A separate check tells whether a label for a single
 * axis stands right before a position.
 */
#include "qv-engine/src/ask/placement/blank_decimals.hpp"

#include <algorithm>
#include <string_view>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/decimal_text.hpp"

namespace qv {

std::optional<BlankDecimals> blank_decimal_run(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t) {
    // A run is taken only from its first value, so a start in the middle of a longer list gives
    // nothing.
    if (t > 0 && (tokens[t - 1].kind == TokenKind::Number || tokens[t - 1].text == "," || tokens[t - 1].text == ";")) {
        return std::nullopt;
    }
    auto digits = [](std::string_view text, bool sign) {
        if (sign && !text.empty() && text[0] == '-') text.remove_prefix(1);
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    auto number = [&](std::size_t k) { return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number; };
    auto pair_at = [&](std::size_t k) {
        // The first value needs no blank before it; only the whole part may carry a minus, so
        // "3,-5" is no decimal.
        return number(k) && (k == t || tokens[k].space_before) && k + 2 < tokens.size() && tokens[k + 1].text == "," &&
               !tokens[k + 1].space_before && !used[k + 1] && number(k + 2) && !tokens[k + 2].space_before &&
               digits(tokens[k].text, true) && digits(tokens[k + 2].text, false);
    };
    BlankDecimals run;
    std::size_t k = t;
    bool thousands = false;
    while (pair_at(k)) {
        const std::string& whole = tokens[k].text;
        const std::string& part = tokens[k + 2].text;
        const std::string unsigned_whole = whole[0] == '-' ? whole.substr(1) : whole;
        // One such value marks the whole run: "1,500 2,25" is doubted for its "1,500", while
        // "05,250" does not count because of its leading zero.
        thousands = thousands || (part.size() == 3 && unsigned_whole.size() <= 3 &&
                                  (unsigned_whole.size() == 1 || unsigned_whole[0] != '0'));
        const std::optional<double> v = read_decimal(whole + "." + part);
        if (!v) return std::nullopt;
        run.values.push_back(*v);
        run.covered.insert(run.covered.end(), {k, k + 1, k + 2});
        if (!run.written.empty()) run.written += ' ';
        run.written += whole + "," + part;
        k += 3;
    }
    // A lone "12,5" gives nothing, and so does "1,234,567", which stops after its first pair.
    if (run.values.size() < 2) return std::nullopt;
    // "1,5 2,5 3" stops at the 3 and keeps both values, but with a doubt.
    const bool goes_on = k < tokens.size() && (tokens[k].kind == TokenKind::Number || tokens[k].text == "," ||
                                               tokens[k].text == ";" || tokens[k].text == "/");
    if (goes_on) {
        run.doubt = run.written + " is followed by a value of another shape: decimals with commas or pairs of values";
    } else if (thousands) {
        run.doubt = run.written + " may be decimals with commas, numbers grouped in thousands or pairs of values";
    }
    return run;
}

bool one_axis_label_before(const std::vector<Token>& tokens, std::size_t t) {
    if (t < 2 || (tokens[t - 1].text != "=" && tokens[t - 1].text != ":") || tokens[t - 2].kind != TokenKind::Word) {
        return false;
    }
    const std::string& label = tokens[t - 2].lower;
    if (one_of(label, {"lat", "lon", "latitude", "longitude", "latitudes", "longitudes", "easting", "northing",
                       "eastings", "northings", "xs", "ys", "zs"})) {
        return true;
    }
    // A bare "x" passes too, as no characters are left to test; "x1" passes and "xa" does not.
    return !label.empty() && one_of(label.substr(0, 1), {"x", "y", "z"}) &&
           std::all_of(label.begin() + 1, label.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace qv
