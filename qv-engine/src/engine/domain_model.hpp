// The model record the engine reads: the model pack and two plain functions of
// the model, the run function (a capability key and typed inputs in, a
// procedure outcome out) and the figure function. The procedure framework
// builds the one record of a model; the engine only reads it.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/src/pack/typed_input.hpp"

namespace qv {

// One output of a solved run: the str text of the result dict's key and its
// JSON value, in the dict's insertion order.
struct OutputEntry {
    std::string name;
    JsonValue value;
};

// What a run function gives back, one of three cases.
struct NativeInvalid {
    std::string message;  // the procedure's ValueError: lower case, no final full stop
};
struct NativeNotHandled {};  // unknown key, missing input, result not a dict, any other error
struct NativeSolved {
    std::vector<OutputEntry> outputs;
    // Largest difference the self-check found between two runs; NaN when the
    // second run failed.
    double residual = 0.0;
};
using NativeOutcome = std::variant<NativeInvalid, NativeNotHandled, NativeSolved>;

// Runs on the calling thread and returns normally in every case.
using RunFunction = NativeOutcome (*)(std::string_view key, const NativeInputs& inputs);

// Defined with the figure code (qv-engine/src/figures/figure.hpp).
struct Figure;
struct FigureRequest;
// The model's own figures of a solved answer, in the model's order. The
// request is lent for the call: its run counter counts the model's runs.
using FigureFunction = std::vector<Figure> (*)(FigureRequest& request);

struct DomainModel {
    ModelPack pack;
    RunFunction run = nullptr;  // none: every native procedure answers INTERNAL_ERROR
    FigureFunction figure = nullptr;
};

// Builds a model record from the pack text the model carries. A pack that does
// not load is a broken invariant of the program: panics with
// the bundled model data is valid: "<error>".
DomainModel build_model_record(std::string_view pack_text, RunFunction run, FigureFunction figure);

}  // namespace qv
