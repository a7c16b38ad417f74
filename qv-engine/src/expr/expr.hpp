// Expression trees: the small formula language in which a model pack states
// computations as data (output expressions, condition tests, the sides of a
// displayed equation, the forms and terms of a formula relation).
//
// Trees are read once from the pack (read_expr_node) and evaluated over the
// SI values of named symbols in complex double precision (eval_expr). For the
// relation solver there is also an evaluation that carries an absolute
// rounding-error bound (eval_expr_bounded), the real Lambert W function, and
// analyses that say what is known about a value that plain evaluation cannot
// give reliably: whether it is known at all, its order of magnitude and its
// sign, found without forming values that overflow.
//
// Every operation is a pure function of its arguments. Failures are returned
// as error texts; overflow, division by zero and domain errors of the real
// functions are not failures: they leave infinities and NaN in the value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

struct JsonValue;

// The functions a Call node may apply; the order is the function's code.
// LambertW carries its branch, fixed when the tree is read.
enum class ExprFunction : std::uint8_t {
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Exp,
    Expm1,
    Log,  // natural logarithm
    Log1p,
    Abs,
    Sinh,
    Cosh,
    Tanh,
    LambertW0,   // principal branch
    LambertWm1,  // lower branch (-1)
};

// The name of a function as trees write it ("sin", "Abs", "LambertW").
std::string_view expr_function_name(ExprFunction f);

struct ExprNode;

// An owned child that copies deeply, so that trees are plain values.
class ExprChild {
public:
    ExprChild();
    ExprChild(ExprNode node);
    ExprChild(const ExprChild& other);
    ExprChild(ExprChild&&) noexcept = default;
    ExprChild& operator=(const ExprChild& other);
    ExprChild& operator=(ExprChild&&) noexcept = default;
    ~ExprChild();

    const ExprNode& operator*() const { return *node_; }
    const ExprNode* operator->() const { return node_.get(); }

private:
    std::unique_ptr<ExprNode> node_;
};

struct ExprNum {
    double value = 0.0;  // finite
};
struct ExprRatio {
    double p = 0.0;  // numerator
    double q = 1.0;  // denominator
};
struct ExprComplex {
    double re = 0.0;
    double im = 0.0;
};
struct ExprSymbol {
    std::string name;
};
struct ExprSum {
    std::vector<ExprNode> terms;  // may be empty
};
struct ExprProduct {
    std::vector<ExprNode> factors;  // may be empty
};
struct ExprPower {
    ExprChild base;
    ExprChild exponent;
};
// Only the first argument is evaluated; a LambertW branch argument stays in
// args unevaluated.
struct ExprCall {
    ExprFunction function = ExprFunction::Sin;
    std::vector<ExprNode> args;
};

// The variants in the order in which the reader tries the JSON keys.
struct ExprNode {
    std::variant<ExprNum, ExprRatio, ExprComplex, ExprSymbol, ExprSum, ExprProduct, ExprPower,
                 ExprCall>
        node;
};

// Builders, for code and tests that make trees by hand.
ExprNode expr_num(double value);
ExprNode expr_ratio(double p, double q);
ExprNode expr_complex(double re, double im);
ExprNode expr_symbol(std::string name);
ExprNode expr_sum(std::vector<ExprNode> terms);
ExprNode expr_product(std::vector<ExprNode> factors);
ExprNode expr_power(ExprNode base, ExprNode exponent);
ExprNode expr_call(ExprFunction function, std::vector<ExprNode> args);

// Symbol name (compared byte for byte) to its value in SI units.
using SymbolValues = std::map<std::string, double, std::less<>>;

// A value or the error text that replaced it.
template <class T>
struct ExprResult {
    T value{};
    std::string error;
    bool ok = true;

    static ExprResult success(T v) { return ExprResult{std::move(v), {}, true}; }
    static ExprResult failure(std::string message) { return ExprResult{T{}, std::move(message), false}; }
};

struct ExprValue {
    double re = 0.0;
    double im = 0.0;
};

// A value with a bound on its absolute rounding error (non-negative, possibly
// +infinity).
struct BoundedValue {
    double re = 0.0;
    double im = 0.0;
    double err = 0.0;
};

// Reading from the JSON form of a pack.
ExprResult<ExprNode> read_expr_node(const JsonValue& json);
ExprResult<std::vector<ExprNode>> read_expr_list(const JsonValue& json);

// Evaluation.
ExprResult<ExprValue> eval_expr(const ExprNode& node, const SymbolValues& values);
ExprResult<BoundedValue> eval_expr_bounded(const ExprNode& node, const SymbolValues& values);

// The real Lambert W function on the principal (w >= -1) or lower (w <= -1)
// branch.
ExprResult<double> lambert_w(double x, bool lower_branch);

// Analyses; an evaluation error inside them means "not known".
bool expr_value_known(const ExprNode& node, const SymbolValues& values);
std::optional<double> expr_magnitude(const ExprNode& node, const SymbolValues& values);  // log10 |v|
bool expr_magnitude_reliable(const ExprNode& node, const SymbolValues& values);
std::optional<double> expr_sign(const ExprNode& node, const SymbolValues& values);  // +1.0 or -1.0
bool expr_uses_log1p(const ExprNode& node);

// The sum of the terms, all real, with `symbol` set to `value`, and the sum of
// their error bounds; none when a term fails or is not a finite real.
std::optional<std::pair<double, double>> eval_terms_with(const std::vector<ExprNode>& terms,
                                                         const SymbolValues& values,
                                                         std::string_view symbol, double value);

}  // namespace qv
