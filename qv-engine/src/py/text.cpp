/*
 * Builds the display texts of runtime values by switching on the tag of each value. Container
 * texts come from recursion: value_repr writes the brackets and calls itself for the items,
 * holding a read borrow on a list, dict or set until its text is complete. value_str differs from
 * value_repr only for texts and fractions and hands every other value on to it. Big integers pass
 * through bigint_to_decimal, which refuses numbers over the digit limit; value_repr has no error
 * result, so it prints a placeholder for those instead.
 */
#include "qv-engine/src/py/text.hpp"

#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/py/services.hpp"

#include <cmath>
#include <cstring>

namespace qv {

namespace {

void append_items(std::string& out, const std::vector<PyValue>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += value_repr(items[i]);
    }
}

std::string complex_repr(double re, double im) {
    // An imaginary text without a leading minus gets a "+", so the parts 1.5 and -2.5 are joined
    // as 1.5-2.5j and the parts 1.5 and 2.5 as 1.5+2.5j, both in parentheses.
    std::string imag = format_complex_part(im);
    // Only +0.0 (all bits zero) drops the real part; -0.0 keeps it.
    std::uint64_t bits;
    // The bits are compared because -0.0 == 0.0 holds for doubles, so a plain comparison would
    // drop a negative zero too.
    std::memcpy(&bits, &re, sizeof bits);
    if (bits == 0) return imag + "j";
    std::string signed_imag = (!imag.empty() && imag[0] == '-') ? imag : "+" + imag;
    return "(" + format_complex_part(re) + signed_imag + "j)";
}

std::string bigint_repr(const mpz_class& n) {
    auto text = bigint_to_decimal(n);
    if (text.ok()) return text.take();
    // Reached when the digit limit is exceeded. The bit count is that of the magnitude, so the
    // sign of the number does not show.
    return "<int of " + std::to_string(mpz_sizeinbase(n.get_mpz_t(), 2)) + " bits>";
}

}  // namespace

std::string value_repr(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::None: return "None";
    case PyTag::Bool: return v.as_bool() ? "True" : "False";
    case PyTag::Int: return std::to_string(v.as_int());
    case PyTag::BigInt: return bigint_repr(v.as_bigint());
    case PyTag::Float: return float_repr(v.as_float());
    case PyTag::Complex: return complex_repr(v.complex_re(), v.complex_im());
    case PyTag::Fraction: {
        const mpq_class& q = v.as_fraction();
        return "Fraction(" + q.get_num().get_str() + ", " + q.get_den().get_str() + ")";
    }
    case PyTag::Str: return str_repr(v.as_str());
    case PyTag::List: {
        PyList& l = v.as_list();
        // The borrow stays registered while the items are written, so a change to this list during
        // the recursion panics instead of invalidating the loop.
        ReadBorrow read(l.borrow);
        std::string out = "[";
        append_items(out, l.items);
        return out + "]";
    }
    case PyTag::Tuple: {
        const auto& items = v.as_tuple().items;
        // The trailing comma tells a one-item tuple from a parenthesized value: (5,) and not (5).
        // An empty tuple takes the path below and gives ().
        if (items.size() == 1) return "(" + value_repr(items[0]) + ",)";
        std::string out = "(";
        append_items(out, items);
        return out + ")";
    }
    case PyTag::Dict: {
        PyDict& d = v.as_dict();
        ReadBorrow read(d.borrow);
        std::string out = "{";
        for (std::size_t i = 0; i < d.entries.size(); ++i) {
            if (i) out += ", ";
            out += value_repr(d.entries[i].first);
            out += ": ";
            out += value_repr(d.entries[i].second);
        }
        return out + "}";
    }
    case PyTag::Set: {
        PySet& s = v.as_set();
        ReadBorrow read(s.borrow);
        // An empty pair of braces is already the text of an empty dict, so the empty set needs a
        // form of its own.
        if (s.members.empty()) return "set()";
        std::string out = "{";
        append_items(out, s.members);
        return out + "}";
    }
    case PyTag::Function: return "<function>";
    case PyTag::Pattern:
    case PyTag::Match: return v.as_opaque().repr_text();
    case PyTag::Sym: return sym_to_text(*v.as_sym().expr);
    case PyTag::Poly: {
        const Poly& p = v.as_poly().value;
        return "Poly(" + sym_to_text(*poly_to_expr(p)) + ", " + p.generator + ", domain='QQ')";
    }
    // The number is converted by bigfloat_to_f64 first, so the digits shown are those of the
    // converted float.
    case PyTag::Mpf: return "mpf('" + float_repr(bigfloat_to_f64(v.as_mpf().value.number)) + "')";
    case PyTag::NoValue: break;
    }
    return "<no value>";
}

// Texts come back without quotes or escapes, and a fraction as 3/4 rather than Fraction(3, 4).
// This holds at the top level only: items inside a container are written by value_repr, so a list
// holding the text a gives ['a'].
std::string value_str(const PyValue& v) {
    if (v.is(PyTag::Str)) return std::string(v.as_str());
    if (v.is(PyTag::Fraction)) {
        const mpq_class& q = v.as_fraction();
        if (q.get_den() == 1) return q.get_num().get_str();
        return q.get_num().get_str() + "/" + q.get_den().get_str();
    }
    return value_repr(v);
}

std::string str_repr(std::string_view text) {
    bool has_single = text.find('\'') != std::string_view::npos;
    bool has_double = text.find('"') != std::string_view::npos;
    // With both kinds of quote in the text, single quotes enclose it and the inner single quotes
    // are escaped below.
    char quote = (has_single && !has_double) ? '"' : '\'';
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    // Escapes concern ASCII bytes only; the bytes of multi-byte characters
    // are all at or above 0x80 and pass through unchanged.
    for (unsigned char ch : text) {
        if (ch == '\t') {
            out += "\\t";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\\') {
            out += "\\\\";
        } else if (ch == static_cast<unsigned char>(quote)) {
            out += '\\';
            // Only the enclosing quote character is escaped; the other kind passes through as it
            // is.
            out += quote;
        } else if (ch < 0x20 || ch == 0x7f) {
            // Always two hex digits: byte 0x1f becomes \x1f and byte 0x01 becomes \x01.
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    out += quote;
    return out;
}

PyError int_digit_limit_error() {
    return value_error(
        "Exceeds the limit (4300 digits) for integer string conversion; "
        "use sys.set_int_max_str_digits() to increase the limit");
}

PyResultOf<std::string> bigint_to_decimal(const mpz_class& n) {
    // Up to 14284 bits a number has at most 4300 digits, from 14289 bits on it
    // has more; only the narrow band between is written out and counted.
    std::size_t bits = mpz_sizeinbase(n.get_mpz_t(), 2);
    // Refusing by bit count first avoids the costly conversion of a huge number whose text would
    // be thrown away.
    if (bits > 14288) return int_digit_limit_error();
    std::string text = n.get_str();
    if (bits >= 14285) {
        // The minus sign is no digit: a negative number with 4300 digits has a text of 4301
        // characters and is still accepted.
        std::size_t digits = text.size() - (sgn(n) < 0 ? 1 : 0);
        if (digits > kMaxIntStrDigits) return int_digit_limit_error();
    }
    return text;
}

}  // namespace qv
