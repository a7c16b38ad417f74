// The words people write angles in, with how many of each make a full
// turn: the one table the notation readers convert angles by and the
// question readers ask when a unit of angle is named ("in radians").
#pragma once

#include <optional>
#include <string_view>

namespace qv {

enum class AngleUnitKind : unsigned char {
    Degree,
    Radian,
    Gon,        // grads, gons, gradians: 400 to the turn
    Mil,        // NATO mils: 6400 to the turn
    Turn,
    ArcMinute,
    ArcSecond,
    Unsettled,  // "grad": the gon in English, the degree in German
};

struct AngleUnit {
    AngleUnitKind kind = AngleUnitKind::Degree;
    std::string_view name;  // the unit named in a message: "radians", "grads"
    double per_turn = 360.0;
    // an angle only after a direction word: "800 mils" may be thousandths of
    // an inch, "3 turns" a count
    bool needs_direction = false;
};

// The angle unit a lower-case word names ("radians", "rad", "gons",
// "arcsec", "arc-minutes"), or none.
std::optional<AngleUnit> angle_unit_word(std::string_view lower);

// The same for two words written apart: "arc minutes", "arc seconds".
std::optional<AngleUnit> angle_unit_words(std::string_view first, std::string_view second);

}  // namespace qv
