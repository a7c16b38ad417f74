// The one place where the engine's symbols and codes become the texts people
// read: its symbols as people write them (formulas in a program's syntax
// typeset: "√(K(t)/π)" of "sqrt(K(t)/pi)"), its call examples ("solve('geo_x', a=1, h='2 m')") as the values they
// hold ("a = 1, h = 2 m"), its capability keys as the capabilities' names,
// its choice codes as the words for them ("Gi*" of gi_star) and its units as
// people write them ("m²" of m^2, "µm" of um); an input or output by what it
// means ("map distance" of map_distance), a value with its unit and the
// digits it was written with ("12, 15", never "12.0, 15.0").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desk {

struct InputField;
struct CapabilityForm;

std::string readable_text(std::string_view text);

// The words for a choice of an input: "Gi*" of gi_star, "cylindrical
// equal-area" of cylindrical_equal_area; a choice that is a word already
// ("WGS84", "north") as it is.
std::string choice_text(std::string_view choice);

// The symbol a person writes for an input or output ("Iᵢ" of Is, "φ" of
// lat_center, "R"), or empty for a name that is no symbol ("std_distance"),
// whose meaning then says what it is.
std::string symbol_text(std::string_view symbol);

// What a value's row calls it: its meaning when that is words, else (a
// formula: "2.5 (NIR - R)/(NIR + 6R - 7.5B + 1)") the symbol and the formula
// ("EVI = 2.5 (NIR - R)/…").
std::string value_row_name(std::string_view written_symbol, std::string_view meaning);

// An output as the card names it: its symbol as people write it and its
// meaning, of the variant a choice input picked where the output is that
// choice's statistic (with the statistic Gi*: "Gᵢ*", "local G* of each
// location"; with Gi: "Gᵢ", "local G of each location").
struct OutputName {
    std::string symbol;
    std::string meaning;
};
OutputName output_name(std::string_view symbol, std::string_view meaning, const std::vector<InputField>& inputs);

// A unit as people write it: powers raised ("m²", "W/m²", "s⁻¹"), "·" for a
// product, "µm" of um, "Ω" of ohm.
std::string unit_text(std::string_view unit);

// What a person calls an input: its meaning without a closing remark in
// brackets ("latitude of the start point" of "latitude of the start point
// (decimal degrees)"), else its symbol as people write it.
std::string input_name(const InputField& input);
// The same for the input `symbol` of the capability `key`; a symbol the
// capability has no input of as people write it.
std::string input_name(std::string_view key, std::string_view symbol);

// A value as written: each number of a list with the digits it was given
// ("[12, 15]" of "[12.0, 15.0]"), anything else as it is (a choice keeps its
// code: the form sends it back).
std::string written_value_text(std::string_view value);

// "map distance = 4.2 cm": a value by the name of what it is, its unit as
// people write it.
std::string named_value_text(std::string_view name, std::string_view value, std::string_view unit);

// What a worked example was computed from: "distance measured on the map =
// 4.2 cm, scale denominator = 50000" (the target of a formula left out).
std::string example_inputs_text(const CapabilityForm& form);

// An engine message about the capability `key` as people read it: the
// lists of inputs it asks for by their names ("it needs: latitude of true
// scale, reference ellipsoid", "needs cell size") and the inputs its example
// sets ("cell size = 10 m"), then as readable_text.
std::string readable_message(std::string_view message, std::string_view key);

// Whether a question of the capability `key` names its inputs in words: no
// input set by its symbol ("lat = 50"), no symbol of the program's own
// making in it ("lat_ts", "lon0").
bool written_in_words(std::string_view question, std::string_view key);

// A question written with the capability's symbols ("Map scale: map_distance
// = 4.2 cm") with the inputs' names in their place, and its choices' codes
// ("statistic gi_star") by their words ("statistic Gi*").
std::string question_in_words(std::string_view question, std::string_view key);

}  // namespace desk
