/*
 * Finds the angle unit that a written word or pair of words names, by exact comparison with fixed
 * spellings. Both lookups return copies of the same constants, so "arcmin", "arc-minute" and "arc
 * minute" give one unit. Units convert through their share of a turn: 90 degrees is 90 / 360 =
 * 0.25, and 0.25 * 400 is 100 grads.
 */
#include "qv-engine/src/ask/notation/angle_units.hpp"

#include <numbers>

namespace qv {

namespace {

struct AngleUnitRow {
    std::string_view word;
    AngleUnit unit;
};

constexpr AngleUnit kDegree{AngleUnitKind::Degree, "degrees", 360.0, false};
constexpr AngleUnit kRadian{AngleUnitKind::Radian, "radians", 2.0 * std::numbers::pi, false};
constexpr AngleUnit kGon{AngleUnitKind::Gon, "grads", 400.0, false};
constexpr AngleUnit kMil{AngleUnitKind::Mil, "mils", 6400.0, true};
constexpr AngleUnit kTurn{AngleUnitKind::Turn, "turns", 1.0, true};
constexpr AngleUnit kArcMinute{AngleUnitKind::ArcMinute, "arc-minutes", 21600.0, false};
constexpr AngleUnit kArcSecond{AngleUnitKind::ArcSecond, "arc-seconds", 1296000.0, false};
// The 0.0 gives no scale to divide by, so the kind must be tested before converting.
constexpr AngleUnit kUnsettled{AngleUnitKind::Unsettled, "grad", 0.0, false};

// Plural "grads" is the gon while singular "grad" stays unsettled, so their rows must differ.
constexpr AngleUnitRow kRows[] = {
    {"deg", kDegree},           {"degs", kDegree},          {"degree", kDegree},       {"degrees", kDegree},
    {"rad", kRadian},           {"rads", kRadian},          {"radian", kRadian},       {"radians", kRadian},
    {"grads", kGon},            {"gon", kGon},              {"gons", kGon},            {"gradian", kGon},
    {"gradians", kGon},         {"grad", kUnsettled},       {"mil", kMil},
    {"mils", kMil},             {"turn", kTurn},            {"turns", kTurn},          {"revolution", kTurn},
    {"revolutions", kTurn},     {"arcmin", kArcMinute},     {"arcmins", kArcMinute},   {"arcminute", kArcMinute},
    {"arcminutes", kArcMinute}, {"arc-minute", kArcMinute}, {"arc-minutes", kArcMinute}, {"arcsec", kArcSecond},
    {"arcsecs", kArcSecond},    {"arcsecond", kArcSecond},  {"arcseconds", kArcSecond}, {"arc-second", kArcSecond},
    {"arc-seconds", kArcSecond},
};

}  // namespace

std::optional<AngleUnit> angle_unit_word(std::string_view lower) {
    for (const AngleUnitRow& row : kRows) {
        // Case counts: "Deg" matches no row.
        if (row.word == lower) return row.unit;
    }
    return std::nullopt;
}

// Only full words pair up here: "arc min" gives none, though "arcmin" is in the table.
std::optional<AngleUnit> angle_unit_words(std::string_view first, std::string_view second) {
    if (first != "arc") return std::nullopt;
    if (second == "minute" || second == "minutes") return kArcMinute;
    if (second == "second" || second == "seconds") return kArcSecond;
    return std::nullopt;
}

}  // namespace qv
