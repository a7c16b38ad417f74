// Reading expression trees from the JSON form of a model pack.
//
// A node is an object whose first present key, in the order n, k, q, c, s,
// +, *, ^, f (with a), decides its variant:
//   {"n": 2.5}  {"k": "pi"}  {"q": [1, 3]}  {"c": [0, 1]}  {"s": "x"}
//   {"+": [..]}  {"*": [..]}  {"^": [base, exponent]}
//   {"f": "log", "a": [arg]}  {"f": "LambertW", "a": [arg, {"n": -1}]}
#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/text/num.hpp"

#include <array>
#include <cmath>

namespace qv {

namespace {

using NodeResult = ExprResult<ExprNode>;

// Builds ExprNode trees from parsed JSON by recursive descent: read_expr_node picks the variant,
// read_expr_list runs it over an array, and the two call each other for sums, products, powers and
// calls, so recursion goes as deep as the input nests. Failures travel as values: the first error
// met is moved up unchanged and the nodes built so far are dropped. read_call settles the function
// before it reads the arguments, so a bad name is reported ahead of a bad argument.
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

struct NamedFunction {
    std::string_view name;
    ExprFunction function;
};
// Names match by exact case, so "Abs" is found and "abs" is not. LambertW has no row because its
// function depends on the second argument. Raise the count with each new row: too small a count
// does not compile, and too large a one leaves rows whose name is empty.
constexpr std::array<NamedFunction, 14> kFunctions{{
    {"sin", ExprFunction::Sin},     {"cos", ExprFunction::Cos},
    {"tan", ExprFunction::Tan},     {"asin", ExprFunction::Asin},
    {"acos", ExprFunction::Acos},   {"atan", ExprFunction::Atan},
    {"exp", ExprFunction::Exp},     {"expm1", ExprFunction::Expm1},
    {"log", ExprFunction::Log},     {"log1p", ExprFunction::Log1p},
    {"Abs", ExprFunction::Abs},     {"sinh", ExprFunction::Sinh},
    {"cosh", ExprFunction::Cosh},   {"tanh", ExprFunction::Tanh},
}};

// A JSON number whose text reads as a finite double.
std::optional<double> finite_number(const JsonValue& v) {
    const std::optional<double> x = json_number_f64(v);
    // Unreadable and infinite values both end as nullopt, so callers have one failure to test.
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

// Element i of an array as a finite double, or `otherwise`.
double element_or(const JsonValue& array, std::size_t i, double otherwise) {
    // There is no bounds check here: i must be below the array's size, which both callers ensure
    // by asking for two elements first. An element that is no finite number takes the default
    // instead of failing the node, so an unreadable second element of "q" gives the denominator 1.
    return finite_number(array.items[i]).value_or(otherwise);
}

// The shortest round-trip digits in plain notation, without a point for an
// integer: 1, 0.5, -2, 1e+20 as 100000000000000000000.
std::string plain_shortest(double x) {
    if (!std::isfinite(x)) return std::isnan(x) ? "nan" : (x > 0 ? "inf" : "-inf");
    // x == 0.0 holds for both zeros, so only the sign bit tells -0 from 0.
    if (x == 0.0) return std::signbit(x) ? "-0" : "0";
    const ShortestDecimal d = shortest_decimal(x);
    const std::string digits(d.digits, static_cast<std::size_t>(d.len));
    std::string out = x < 0 ? "-" : "";
    // The exponent is the power of ten of the first digit. For 0.05 the digits are "5" and the
    // exponent is -2, so one zero follows the point.
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += digits;
    } else if (d.exponent + 1 >= d.len) {
        // The digits end at or before the units place: 1200 has the digits "12" and exponent 3, so
        // 3 + 1 - 2 = 2 zeros are appended.
        out += digits;
        out.append(static_cast<std::size_t>(d.exponent + 1 - d.len), '0');
    } else {
        // The point falls inside the digits: 12.5 has "125" and exponent 1, so two digits stand
        // before it.
        const auto whole = static_cast<std::size_t>(d.exponent + 1);
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
    }
    return out;
}

// The branch of a LambertW call: the optional second argument {"n": 0} or
// {"n": -1}.
ExprResult<ExprFunction> lambert_branch(const JsonValue& args) {
    using Result = ExprResult<ExprFunction>;
    if (args.kind != JsonKind::Array || args.items.empty() || args.items.size() > 2)
        return Result::failure("bad LambertW arguments");
    if (args.items.size() == 1) return Result::success(ExprFunction::LambertW0);
    const JsonValue* n = json_get(args.items[1], "n");
    if (n == nullptr || n->kind != JsonKind::Number) return Result::failure("bad LambertW branch");
    // NaN equals neither branch number, so an unreadable number falls through to the failure below
    // and prints as "nan".
    const double branch = json_number_f64(*n).value_or(std::nan(""));
    if (branch == 0.0) return Result::success(ExprFunction::LambertW0);
    if (branch == -1.0) return Result::success(ExprFunction::LambertWm1);
    return Result::failure("unsupported LambertW branch " + plain_shortest(branch));
}

NodeResult read_call(const JsonValue& f, const JsonValue& a) {
    if (f.kind != JsonKind::String) return NodeResult::failure("unsupported function ");
    std::optional<ExprFunction> function;
    if (f.text == "LambertW") {
        // The branch comes from the raw JSON. The second argument is read again as an ordinary
        // node below and stays in the call's argument list, while the function value carries the
        // branch.
        ExprResult<ExprFunction> branch = lambert_branch(a);
        if (!branch.ok) return NodeResult::failure(std::move(branch.error));
        function = branch.value;
    } else {
        for (const NamedFunction& named : kFunctions)
            if (named.name == f.text) function = named.function;
        if (!function) return NodeResult::failure("unsupported function " + f.text);
    }
    ExprResult<std::vector<ExprNode>> args = read_expr_list(a);
    if (!args.ok) return NodeResult::failure(std::move(args.error));
    // Only the first argument is ever evaluated: a call needs one.
    if (args.value.empty()) return NodeResult::failure("no argument for " + f.text);
    return NodeResult::success(expr_call(*function, std::move(args.value)));
}

}  // namespace

ExprResult<std::vector<ExprNode>> read_expr_list(const JsonValue& json) {
    using Result = ExprResult<std::vector<ExprNode>>;
    // An empty array succeeds with no nodes. Callers set their own minimum: a power needs two and
    // a call one, while sums and products take an empty list.
    if (json.kind != JsonKind::Array) return Result::failure("bad list");
    std::vector<ExprNode> nodes;
    nodes.reserve(json.items.size());
    for (const JsonValue& item : json.items) {
        NodeResult node = read_expr_node(item);
        if (!node.ok) return Result::failure(std::move(node.error));
        nodes.push_back(std::move(node.value));
    }
    return Result::success(std::move(nodes));
}

ExprResult<ExprNode> read_expr_node(const JsonValue& json) {
    if (json.kind != JsonKind::Object)
        return NodeResult::failure("an expression node must be an object");

    // A present "n" settles the variant: a bad number fails here and later keys are not tried.
    if (const JsonValue* n = json_get(json, "n")) {
        const std::optional<double> x = finite_number(*n);
        if (!x) return NodeResult::failure("bad number");
        return NodeResult::success(expr_num(*x));
    }
    // "k" and "q" of another kind give way to the keys after them.
    if (const JsonValue* k = json_get(json, "k"); k != nullptr && k->kind == JsonKind::String) {
        if (k->text == "pi") return NodeResult::success(expr_num(kPi));
        if (k->text == "e") return NodeResult::success(expr_num(kE));
        return NodeResult::failure("unknown constant " + k->text);
    }
    if (const JsonValue* q = json_get(json, "q"); q != nullptr && q->kind == JsonKind::Array) {
        // Elements past the second are ignored.
        if (q->items.size() < 2) return NodeResult::failure("bad ratio");
        return NodeResult::success(expr_ratio(element_or(*q, 0, 0.0), element_or(*q, 1, 1.0)));
    }
    if (const JsonValue* c = json_get(json, "c")) {
        if (c->kind != JsonKind::Array || c->items.size() < 2)
            return NodeResult::failure("bad complex");
        return NodeResult::success(expr_complex(element_or(*c, 0, 0.0), element_or(*c, 1, 0.0)));
    }
    if (const JsonValue* s = json_get(json, "s")) {
        if (s->kind != JsonKind::String) return NodeResult::failure("bad symbol");
        return NodeResult::success(expr_symbol(s->text));
    }
    if (const JsonValue* terms = json_get(json, "+")) {
        ExprResult<std::vector<ExprNode>> list = read_expr_list(*terms);
        if (!list.ok) return NodeResult::failure(std::move(list.error));
        return NodeResult::success(expr_sum(std::move(list.value)));
    }
    if (const JsonValue* factors = json_get(json, "*")) {
        ExprResult<std::vector<ExprNode>> list = read_expr_list(*factors);
        if (!list.ok) return NodeResult::failure(std::move(list.error));
        return NodeResult::success(expr_product(std::move(list.value)));
    }
    if (const JsonValue* power = json_get(json, "^")) {
        ExprResult<std::vector<ExprNode>> list = read_expr_list(*power);
        if (!list.ok) return NodeResult::failure(std::move(list.error));
        std::vector<ExprNode>& ops = list.value;
        if (ops.size() < 2) return NodeResult::failure("bad power");
        // The last two elements are base and exponent; earlier ones are dropped.
        ExprNode exponent = std::move(ops.back());
        // Popping makes the base the last element, so this must stand between the two moves. For
        // [a, b, c] the exponent is c and the base b.
        ops.pop_back();
        return NodeResult::success(expr_power(std::move(ops.back()), std::move(exponent)));
    }
    const JsonValue* f = json_get(json, "f");
    const JsonValue* a = json_get(json, "a");
    if (f == nullptr || a == nullptr) return NodeResult::failure("unknown expression node");
    return read_call(*f, *a);
}

}  // namespace qv
