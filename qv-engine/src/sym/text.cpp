// The text form of expressions: "**" for powers, "*" and "/" for products
// and quotients, sqrt for square roots, pi, E, zoo and nan for the constants.
// Sums print highest degree first; products put factors with negative
// number exponents under one "/".
#include "qv-engine/src/sym/build.hpp"

#include <algorithm>

namespace qv {

namespace {

// The degree serves only to order the terms of a sum. Symbols count 1, numeric powers of a symbol
// count their exponent, and products add up, so x**2*y has degree 3. Functions, powers of sums and
// symbolic exponents count 0.
mpq_class term_degree(const SymRef& t) {
    switch (t->kind) {
    case SymKind::Symbol: return 1;
    case SymKind::Pow:
        if (pow_base(t)->kind == SymKind::Symbol && is_number(pow_exponent(t))) return pow_exponent(t)->number;
        return 0;
    case SymKind::Mul: {
        mpq_class d = 0;
        for (const SymRef& f : t->args) d += term_degree(f);
        return d;
    }
    default: return 0;
    }
}

// A sum inside a product needs brackets, or (x + 1)*y would read as x + 1*y.
std::string factor_text(const SymRef& f) {
    std::string s = sym_to_text(*f);
    return f->kind == SymKind::Add ? "(" + s + ")" : s;
}

std::string sum_text(const SymExpr& e) {
    struct Entry {
        mpq_class degree;
        bool number;
        SymRef term;
    };
    std::vector<Entry> entries;
    for (const SymRef& t : e.args) entries.push_back({term_degree(t), is_number(t), t});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        // Within one degree, plain numbers go last, and the stable sort leaves other ties in their
        // stored order. So 1, sin(x) and x**2 print as x**2 + sin(x) + 1.
        if (x.degree != y.degree) return x.degree > y.degree;
        return !x.number && y.number;
    });
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string s = sym_to_text(*entries[i].term);
        if (i == 0) {
            out = s;
        } else if (!s.empty() && s[0] == '-') {
            // The term's own minus sign becomes the operator: x followed by -2*y prints as x -
            // 2*y, not x + -2*y.
            out += " - " + s.substr(1);
        } else {
            out += " + " + s;
        }
    }
    return out;
}

std::string product_text(const SymRef& e) {
    // The rational coefficient c is taken apart from the other factors so that its numerator,
    // denominator and sign can be placed separately. With c = -3/2 and the factors x and y**(-1),
    // the text is -3*x/(2*y).
    auto [c, rest] = split_coefficient(e);
    std::vector<SymRef> factors;
    if (rest->kind == SymKind::Mul) {
        factors = rest->args;
    } else {
        factors.push_back(rest);
    }
    std::vector<SymRef> num, den;
    for (const SymRef& f : factors) {
        if (f->kind == SymKind::Pow && is_number(pow_exponent(f)) && sgn(pow_exponent(f)->number) < 0) {
            // The factor moves below the line with its exponent negated, so y**(-2) is written
            // there as y**2.
            den.push_back(sym_pow(pow_base(f), sym_number(-pow_exponent(f)->number)));
        } else {
            num.push_back(f);
        }
    }
    std::vector<std::string> num_parts, den_parts;
    mpz_class cn = abs(c.get_num());
    // A numerator of 1 is left out when another factor stands above the line. When none does it
    // has to stay, so that 1/x has something before the slash.
    if (!(cn == 1 && !num.empty())) num_parts.push_back(cn.get_str());
    for (const SymRef& f : num) num_parts.push_back(factor_text(f));
    if (c.get_den() != 1) den_parts.push_back(c.get_den().get_str());
    for (const SymRef& f : den) den_parts.push_back(factor_text(f));
    auto join = [](const std::vector<std::string>& parts) {
        std::string s;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i) s += "*";
            s += parts[i];
        }
        return s;
    };
    std::string out = sgn(c) < 0 ? "-" : "";
    out += join(num_parts);
    if (den_parts.size() == 1) {
        out += "/" + den_parts[0];
    } else if (den_parts.size() > 1) {
        // Several divisors need brackets, because a/b*c would mean (a/b)*c.
        out += "/(" + join(den_parts) + ")";
    }
    return out;
}

std::string power_text(const SymExpr& e) {
    const SymRef& b = e.args[0];
    const SymRef& x = e.args[1];
    std::string bt = sym_to_text(*b);
    // These bases would be misread without brackets, since ** binds tighter than a sign, a product
    // or a quotient: (-2)**x and (1/2)**x. The sqrt forms below use the bare text, as the call
    // already has brackets.
    bool wrap = b->kind == SymKind::Add || b->kind == SymKind::Mul || b->kind == SymKind::Pow ||
                (is_number(b) && (sgn(b->number) < 0 || b->number.get_den() != 1));
    std::string B = wrap ? "(" + bt + ")" : bt;
    if (!is_number(x)) {
        std::string xt = sym_to_text(*x);
        bool bare = x->kind == SymKind::Pi || x->kind == SymKind::E || x->kind == SymKind::Symbol;
        return B + "**" + (bare ? xt : "(" + xt + ")");
    }
    const mpq_class& q = x->number;
    if (q == mpq_class(1, 2)) return "sqrt(" + bt + ")";
    if (q == -1) return "1/" + B;
    if (q == mpq_class(-1, 2)) return "1/sqrt(" + bt + ")";
    // Whole exponents from 0 up are printed bare, as in x**3. Negative and fractional ones need
    // brackets, as in x**(-2) or x**(2/3).
    if (q.get_den() == 1 && sgn(q) >= 0) return B + "**" + q.get_num().get_str();
    return B + "**(" + q.get_str() + ")";
}

}  // namespace

std::string sym_to_text(const SymExpr& e) {
    switch (e.kind) {
    case SymKind::Number: return e.number.get_str();
    case SymKind::Pi: return "pi";
    case SymKind::E: return "E";
    case SymKind::Symbol: return e.name;
    case SymKind::ComplexInfinity: return "zoo";
    case SymKind::NaN: return "nan";
    case SymKind::Func: return std::string(sym_function_name(e.func)) + "(" + sym_to_text(*e.args[0]) + ")";
    case SymKind::Add: return sum_text(e);
    case SymKind::Mul: {
        // The product text reads the node through split_coefficient, which
        // wants a shared reference; the copy shares the children.
        return product_text(std::make_shared<SymExpr>(e));
    }
    case SymKind::Pow: return power_text(e);
    }
    return "";
}

}  // namespace qv
