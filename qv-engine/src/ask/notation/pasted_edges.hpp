// Edges of a network written in running text with their lengths in
// parentheses or with a unit ("0-1 (10 km), 1-2 (15 km) and 2-3 (12 km)",
// "0–1 1.5 km, 1–2 0.8 km"), plain ("0-1 2, 1-2 3"), between named
// waypoints ("WP0–WP1 12, WP1–WP2 9.5"), and paths through whole-numbered
// nodes ("0–1–2–3–4"). Lengths keep the question's unit, which every edge
// must share; a heading before the edges may name it ("Legs in km:").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct WrittenEdges {
    std::string text;                  // "0-1 10; 1-2 15", as the edges input reads it
    std::vector<std::size_t> covered;  // the tokens read
    std::string unit;                  // the lengths' unit as written beside them, or empty
    std::vector<std::string> names;    // node i's name as written, for nodes named in prose; else empty
};

// Whether a record's keys name the two ends of an edge ("from" and "to",
// "source" and "target", "u" and "v"): such records are edges, not points.
bool names_edge_ends(const std::vector<std::string_view>& keys);

// The one name of a unit in which a network's lengths or travel times are
// written: "km" for "kilometres", "min" for "minutes", "nmi" for "nm".
// Empty for any other word.
std::string network_unit_name(std::string_view lower_word);

// How many of `to` one `from` is, for two network units of one quantity
// ("km" to "m": 1000; "h" to "min": 60); nothing across length and time.
std::optional<double> network_unit_factor(std::string_view from, std::string_view to);

// What a network's limit written in `unit` is multiplied by to be in the
// unit of its lengths: 1 when the two agree; nothing across length and
// time, and nothing when the lengths' unit is unsaid (empty): "cutoff 3 km"
// over "0-1 2000, 1-2 1500" may be 3 or 3000 of them.
std::optional<double> limit_in_lengths_unit(std::string_view unit, std::string_view lengths);

// As limit_in_lengths_unit, and where the lengths' unit is unsaid, 1 when
// the limit falls among the lengths of `edges` ("0-1 1.2; 1-2 0.8"): at
// least the shortest, at most all of them together. A unit said once on the
// limit is then plainly the network's ("within 3.5 km" over "0-1 1.2, 1-2
// 0.8"), since the same limit a thousand or sixty times larger or smaller
// would fall outside them; outside them it is not ("cutoff 3 km" over
// "0-1 2000, 1-2 1500" may be 3000 of them).
std::optional<double> limit_in_network_unit(std::string_view unit, std::string_view lengths, double limit,
                                            std::string_view edges);

// Why a limit in `unit` is not read over lengths in `lengths` (empty when unsaid).
std::string limit_unit_doubt(std::string_view unit, std::string_view lengths);

// The unit the question says its network's lengths or travel times are in,
// in words of their own: "(lengths in m)", "travel times are in minutes",
// "edge weights (km)", or a unit in brackets right after a run of edges
// ("(0,1,1.5), (1,2,2) (miles)"). Empty when it says none.
std::string stated_network_unit(const std::vector<Token>& tokens);

// The edges written from t, none of whose tokens is used: two edges at
// least, each length in parentheses or followed by a unit, or a path of
// three nodes or more. Nothing for the plain "0-1 2, 1-2 3".
std::optional<WrittenEdges> written_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                             std::size_t t);

// A network written without brackets: "0-1 2, 1-2 3 and 2-3 1.5", "0-1: 2,
// 1-2: 3", "0->1 2, 1->2 3" or "0-1; 1-2" (two edges at least), as "0-1 2;
// 1-2 3; 2-3 1.5".
std::optional<WrittenEdges> plain_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                           std::size_t t);

// Edges between named waypoints, "WP0-WP1 12, WP1-WP2 9.5" (one name
// before every number, two edges at least), as "0-1 12; 1-2 9.5".
std::optional<WrittenEdges> waypoint_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                              std::size_t t);

// Edges between nodes named by capitalised words, "A-B 4 km, B-C 3 km",
// "Kibera-Mathare 7.5, Mathare-Kasarani 6.0", "A - B (4 km)" (a length after
// every edge, one unit for all, two edges at least). The nodes are numbered
// in the order they first appear, and their names kept in that order.
std::optional<WrittenEdges> named_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                           std::size_t t);

// Whether a word may name a node: capitalised letters, "A", "Kibera", "Ruiru".
bool is_node_name(std::string_view word);

// Edges written as a list of rows, "[[0, 1, 1.2], [1, 2, 0.9]]" (from, to
// and a length each, or from and to alone; two rows at least), with the unit
// written around it: "[from, to, km]: [[...]]", "[[...]] (km)", "[[...]] in
// minutes", "[[...]] km".
std::optional<WrittenEdges> listed_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                            std::size_t t);

// The unit a heading just before the edges from t names: "Legs in km:",
// "Roads (km):", "Network in minutes:". Empty when there is none.
std::string heading_unit_before(const std::vector<Token>& tokens, std::size_t t);

// The unit in brackets alone right after a network's last length: "0-1
// 2000, 1-2 1500 (metres)". Empty when there is none.
std::string bracketed_unit_after(const std::vector<Token>& tokens, std::size_t last);

// Edges written as one JSON object each, as a routing tool exports them:
// {"from": 0, "to": 1, "min": 4.5} {"from": 1, "to": 2, "min": 3} (two at
// least, every object with the same keys: the two nodes as "from" and "to",
// "source" and "target" or "u" and "v", and at most one length, keyed by its
// unit or by "length", "weight", "cost", "time" or "distance").
std::optional<WrittenEdges> object_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                            std::size_t t);

}  // namespace qv
