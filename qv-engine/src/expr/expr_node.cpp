// Construction of expression trees: owned children and the builders.
#include "qv-engine/src/expr/expr.hpp"

namespace qv {

// Builds expression trees whose power nodes own their children through ExprChild, a pointer that
// copies like a value. Copying clones the node beneath, so two trees do not share a child. The
// builders take their parts by value and move them in, and they check nothing: a call without
// arguments is built as given and fails only when evaluated.
ExprChild::ExprChild() : node_(std::make_unique<ExprNode>()) {}
ExprChild::ExprChild(ExprNode node) : node_(std::make_unique<ExprNode>(std::move(node))) {}
ExprChild::ExprChild(const ExprChild& other) : node_(std::make_unique<ExprNode>(*other.node_)) {}
ExprChild& ExprChild::operator=(const ExprChild& other) {
    // The clone is finished before the old node is released, so a source lying inside this subtree
    // is still valid while it is copied.
    if (this != &other) node_ = std::make_unique<ExprNode>(*other.node_);
    return *this;
}
ExprChild::~ExprChild() = default;

std::string_view expr_function_name(ExprFunction f) {
    switch (f) {
        case ExprFunction::Sin: return "sin";
        case ExprFunction::Cos: return "cos";
        case ExprFunction::Tan: return "tan";
        case ExprFunction::Asin: return "asin";
        case ExprFunction::Acos: return "acos";
        case ExprFunction::Atan: return "atan";
        case ExprFunction::Exp: return "exp";
        case ExprFunction::Expm1: return "expm1";
        case ExprFunction::Log: return "log";
        case ExprFunction::Log1p: return "log1p";
        case ExprFunction::Abs: return "Abs";
        case ExprFunction::Sinh: return "sinh";
        case ExprFunction::Cosh: return "cosh";
        case ExprFunction::Tanh: return "tanh";
        // Both branches share one name, so the name alone does not identify the function.
        case ExprFunction::LambertW0:
        case ExprFunction::LambertWm1: return "LambertW";
    }
    return "";
}

ExprNode expr_num(double value) { return ExprNode{ExprNum{value}}; }
// p and q stay apart until evaluation, which recognises cube roots by them.
ExprNode expr_ratio(double p, double q) { return ExprNode{ExprRatio{p, q}}; }
ExprNode expr_complex(double re, double im) { return ExprNode{ExprComplex{re, im}}; }
ExprNode expr_symbol(std::string name) { return ExprNode{ExprSymbol{std::move(name)}}; }
ExprNode expr_sum(std::vector<ExprNode> terms) { return ExprNode{ExprSum{std::move(terms)}}; }
ExprNode expr_product(std::vector<ExprNode> factors) {
    return ExprNode{ExprProduct{std::move(factors)}};
}
ExprNode expr_power(ExprNode base, ExprNode exponent) {
    return ExprNode{ExprPower{ExprChild(std::move(base)), ExprChild(std::move(exponent))}};
}
ExprNode expr_call(ExprFunction function, std::vector<ExprNode> args) {
    return ExprNode{ExprCall{function, std::move(args)}};
}

}  // namespace qv
