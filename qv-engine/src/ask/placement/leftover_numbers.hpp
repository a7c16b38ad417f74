// A stated number that no input took, weighed once placement is done: a
// value that could still compete for an input of the capability, or context
// the question states beside the data (people counted, a question's number,
// a legend value, a quantity of a kind no input takes).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

struct UnplacedNumber {
    std::size_t position = 0;
    std::optional<UnitReading> unit;
    bool percent = false;
    const char* axis = nullptr;  // "latitude" or "longitude" when a hemisphere letter follows
    std::vector<Dimension> stated_with;  // the dimensions of the other quantities the question states
};

// What the question says the number is, read from the words beside it:
// "question number" ("Homework question 3", "Problem 29"), "people" ("14
// of us", "7 pax"), the things counted ("six villages" has no number, "8
// fields" does), "legend value" ("(1 = shares a border)", "black (1)"),
// "label" ("GCP 3", "plot 14", "GEOG 2310": the name of an item), "digits"
// ("(10 digits)" beside a grid reference of 1 m).
// Empty when the words say nothing, or when they are words of the
// capability ("5 clusters" for a clustering is its input).
// "(1 = neighbour)", "(1 = neighbours, 0 = not)", "(1 means the regions
// share a border)", "0/1 weights": a legend of a binary scale said in so
// many words, as sure a sign as a count's noun; its values are no input's.
bool is_stated_legend(const std::vector<Token>& tokens, std::size_t position);

std::string context_of_number(const std::vector<Token>& tokens, std::size_t position, const Procedure& p,
                              const AskIndex& index);

// "the client wants 3 cm/px or better", "ceiling 400 ft AGL": a quantity the
// question states as a requirement or a limit on the work, not as a value
// the computation starts from: "target" or "limit". Nothing when the word
// is one of the capability's inputs' own ("maximum network distance").
std::optional<std::string> stated_requirement(const std::vector<Token>& tokens, std::size_t position, const Procedure& p);

// Whether the length at `position` says where a place lies from a feature
// ("40 cm below the old spoil heap"), not from a surface heights are measured
// from ("below the ground", "above sea level").
bool lies_from_a_feature(const std::vector<Token>& tokens, std::size_t position);

// "a 3 x 3 grid", "5 x 5 DEM": a number of the size of data the question
// gives as a grid, no value of its own.
bool is_grid_size(const std::vector<Token>& tokens, std::size_t position);

// Words that say the number counts the people asking or travelling.
bool counts_people(std::string_view w);

// "3 field assistants", "2 drones": the people who do the work or the gear
// they use, never the things a list of data holds values of.
bool counts_workers_or_gear(std::string_view w);

// "well 7 at ...", "GCP 3:", "day 5 of the campaign": a number that names an
// item by its noun and could name no input of the capability (a node of its
// network, a row, a zone); it takes no input and is said aside.
bool names_an_item(const ValueReaderState& s, const ReaderContext& c, std::size_t position);

// "a 50 m tape", "the 40 m dipole": a quantity between a determiner and the
// noun of a thing no input or result of its kind is about. Such a quantity
// gives way to the others of its kind, which the inputs take first.
bool sizes_a_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit);

// The leftover as the reading keeps it: set aside when it could fill no
// input of the capability that is open or filled by another value.
// Run after every value of the pass is stored in `s.filled`.
// Whether the number at `position` is part of a code written as one run
// ("M-3", "DDH-24-017", "parcel 1234/5") that names an item.
bool in_written_code(const std::vector<Token>& tokens, std::size_t position);

// "2 x 2 quadrats (2 columns, 2 rows)": whether the number at `position` is
// a side of a size written as two whole numbers, both left over, whose values
// two whole-number inputs already hold (in either order): the counts said again.
bool restates_held_counts(const ValueReaderState& s, const ReaderContext& c, std::size_t position);

// "2023: (0, 0), ... 2024: (0, 0), ...": whether the whole number at
// `position` heads a run of placed values as its label, written before a
// colon after a heading's colon or another placed run.
bool labels_placed_run(const ValueReaderState& s, const ReaderContext& c, std::size_t position);

LeftoverValue weigh_unplaced_number(const ValueReaderState& s, const ReaderContext& c, const UnplacedNumber& n);

// Weighs the number and keeps it in the reading: counted unread when it
// could fill an input, else set aside and marked so in the ledger.
void leave_unplaced_number(ValueReaderState& s, const ReaderContext& c, const UnplacedNumber& n);

}  // namespace qv
