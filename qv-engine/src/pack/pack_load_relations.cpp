/*
 * Turns one relation record of the pack document into a Relation, stopping at the first fault.
 * read_relation reads the symbols in the sequence given by `order`, then the forms, the plain
 * texts and the residual lists. read_symbol and read_form handle the nested records, and their
 * error texts are passed up unchanged. The sequence of the checks therefore decides which fault is
 * reported when a record has several.
 */
#include "qv-engine/src/pack/pack_load_relations.hpp"

#include <cmath>
#include <string>

#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/pack/pack_fields.hpp"
#include "qv-engine/src/units/unit_char.hpp"

namespace qv {

namespace pf = pack_fields;

namespace {

// T cannot be deduced from the message, so each caller names its own result type, as in
// fail<double>.
template <class T>
ExprResult<T> fail(std::string message) {
    return ExprResult<T>::failure(std::move(message));
}

// The `value` of a symbol default: a JSON number never fails (not finite gives
// 0); a string is trimmed and read as a float; anything else is a fault
// naming the relation.
ExprResult<double> read_default_value(const JsonValue& fallback, std::string_view relation_key) {
    const JsonValue& v = pf::field(fallback, "value");
    if (v.kind == JsonKind::Number) {
        std::optional<double> x = json_number_f64(v);
        return ExprResult<double>::success(x && std::isfinite(*x) ? *x : 0.0);
    }
    if (v.kind == JsonKind::String) {
        std::string_view trimmed = trim_unicode_space(v.text);
        // The test follows the trimming, so a text of spaces alone gets this message and not the
        // one for a bad literal.
        if (trimmed.empty()) return fail<double>("cannot parse float from empty string");
        std::optional<double> x = read_decimal(trimmed);
        if (!x) return fail<double>("invalid float literal");
        return ExprResult<double>::success(*x);
    }
    return fail<double>(std::string(relation_key) + ": bad default");
}

ExprResult<RelationSymbol> read_symbol(const JsonValue& object, std::string name,
                                       std::string_view relation_key) {
    RelationSymbol symbol;
    symbol.name = std::move(name);
    const JsonValue& fallback = pf::field(object, "default");
    // Only an object counts as a default. A bare number such as "default": 9.8 is passed over and
    // the symbol has no default value.
    if (fallback.kind == JsonKind::Object) {
        ExprResult<double> value = read_default_value(fallback, relation_key);
        if (!value.ok) return fail<RelationSymbol>(std::move(value.error));
        SymbolDefault d;
        d.value = value.value;
        d.unit = pf::text(fallback, "unit");
        const JsonValue& assumption = pf::field(fallback, "assumption");
        // Tested by kind instead of read with pf::text, which would turn a missing assumption into
        // an empty one; here the two stay distinct.
        if (assumption.kind == JsonKind::String) d.assumption = assumption.text;
        d.unless = pf::text_list(fallback, "unless");
        symbol.default_value = std::move(d);
    }
    symbol.role = pf::text(object, "role");
    // The assignment above has replaced the member's initial "plain" with an empty text when the
    // field is missing, so the default must be put back. The same holds for sign below.
    if (symbol.role.empty()) symbol.role = "plain";
    symbol.sign = pf::text(object, "sign");
    if (symbol.sign.empty()) symbol.sign = "any";
    symbol.kind = pf::text(object, "kind");
    symbol.desc = pf::text(object, "desc");
    return ExprResult<RelationSymbol>::success(std::move(symbol));
}

// alt and variants are optional, while form, terms and bounded_terms must be present. The optional
// parts are read first, so a bad alt is reported before a bad form.
ExprResult<RelationForm> read_form(const JsonValue& record) {
    RelationForm form;
    const JsonValue& alt = pf::field(record, "alt");
    if (alt.kind == JsonKind::Object) {
        ExprResult<ExprNode> node = read_expr_node(alt);
        if (!node.ok) return fail<RelationForm>(std::move(node.error));
        form.alt = std::move(node.value);
    }
    // expr_list fails on anything but an array, so the kind is tested first to let a record go
    // without variants. Once the array is there, a bad element in it is still a fault.
    if (pf::field(record, "variants").kind == JsonKind::Array) {
        ExprResult<std::vector<ExprNode>> variants = pf::expr_list(record, "variants");
        if (!variants.ok) return fail<RelationForm>(std::move(variants.error));
        form.variants = std::move(variants.value);
    }
    ExprResult<ExprNode> node = read_expr_node(pf::field(record, "form"));
    if (!node.ok) return fail<RelationForm>(std::move(node.error));
    form.form = std::move(node.value);
    // A form without terms must say so with an empty list; leaving the field out fails with
    // "expected a list". The same goes for bounded_terms.
    ExprResult<std::vector<ExprNode>> terms = pf::expr_list(record, "terms");
    if (!terms.ok) return fail<RelationForm>(std::move(terms.error));
    form.terms = std::move(terms.value);
    ExprResult<std::vector<ExprNode>> bounded = pf::expr_list(record, "bounded_terms");
    if (!bounded.ok) return fail<RelationForm>(std::move(bounded.error));
    form.bounded_terms = std::move(bounded.value);
    return ExprResult<RelationForm>::success(std::move(form));
}

}  // namespace

ExprResult<Relation> read_relation(const JsonValue& record) {
    Relation relation;
    const JsonValue& symbols = pf::field(record, "symbols");
    if (symbols.kind != JsonKind::Object) return fail<Relation>("no symbols");
    // The key names the relation in the fault of a bad default, which comes
    // before the key is stored.
    std::string key = pf::text(record, "key");
    // `order` alone decides which symbols are kept: one defined under `symbols` but not listed
    // here is left out, and a name listed twice is added twice.
    for (const std::string& name : pf::text_list(record, "order")) {
        // json_get gives a null pointer for an unknown name, which pf::field would hide behind
        // JSON null.
        const JsonValue* object = json_get(symbols, name);
        if (!object) return fail<Relation>("order names " + name + ", which is not among the symbols");
        ExprResult<RelationSymbol> symbol = read_symbol(*object, name, key);
        if (!symbol.ok) return fail<Relation>(std::move(symbol.error));
        relation.symbols.push_back(std::move(symbol.value));
    }

    const JsonValue& forms = pf::field(record, "forms");
    if (forms.kind != JsonKind::Object) return fail<Relation>("no forms");
    for (const JsonMember& entry : forms.members) {
        // A single entry that is not an array rejects the whole relation, while an empty array is
        // stored as an empty list under its key.
        if (entry.value.kind != JsonKind::Array) return fail<Relation>("bad forms");
        std::vector<RelationForm> list;
        for (const JsonValue& element : entry.value.items) {
            ExprResult<RelationForm> form = read_form(element);
            if (!form.ok) return fail<Relation>(std::move(form.error));
            list.push_back(std::move(form.value));
        }
        relation.forms.insert_or_assign(entry.key, std::move(list));
    }

    relation.key = std::move(key);
    relation.name = pf::text(record, "name");
    relation.equation = pf::text(record, "equation");
    relation.lhs = pf::text(record, "lhs");
    relation.assumptions = pf::text_list(record, "assumptions");
    relation.requires_words = pf::text_list(record, "requires");
    relation.excludes = pf::text_list(record, "excludes");
    relation.dimensions_consistent = pf::flag(record, "dimensions_consistent", false);

    // Both residual lists are required, as the terms of a form are: [] passes, a missing field is
    // a fault.
    ExprResult<std::vector<ExprNode>> residual = pf::expr_list(record, "residual_terms");
    if (!residual.ok) return fail<Relation>(std::move(residual.error));
    relation.residual_terms = std::move(residual.value);
    ExprResult<std::vector<ExprNode>> bounded = pf::expr_list(record, "residual_bounded");
    if (!bounded.ok) return fail<Relation>(std::move(bounded.error));
    relation.residual_bounded = std::move(bounded.value);

    relation.family = pf::text(record, "family");
    relation.examples = pf::text_list(record, "examples");
    return ExprResult<Relation>::success(std::move(relation));
}

}  // namespace qv
