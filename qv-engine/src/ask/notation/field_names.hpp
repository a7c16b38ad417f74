// The field's names in one table: every method, projection, ellipsoid,
// datum, statistic, interpolation method, bearing kind and convention that
// people name in a question, with what computes it here or the word that
// nothing does. The reader reads a question that names one as asking for
// that one: its capability answers it, or the question is refused naming it.
//
// The rows are in field_name_rows.cpp, one `FieldName` a row:
//   kind      what sort of name it is (`FieldKind`)
//   names     how people write it, lower case, ASCII, its words apart by one
//             blank; several spellings apart by '|' ("gauss kruger|gauss
//             krueger"). A blank matches a blank, a hyphen, an underscore or,
//             between a letter and a digit, nothing: "ed 50" is "ED50",
//             "ED-50", "ED 50". Accented letters are read without their
//             accents ("Krüger" as "kruger"); a name of two letters is an
//             abbreviation and matches only in capitals ("ED50", not "Ed 50").
//             An accented spelling may be listed too, for the word tables
//             that read the question's words as written ("plate carrée").
//   writes    the name as a message writes it ("Winkel tripel")
//   computes  what computes it: capability keys apart by blanks
//             ("geo_mercator_forward geo_mercator_inverse"), or an input's
//             choice as "input=choice" ("ellipsoid=GRS80"); empty when
//             nothing here computes it
//   proj      its PROJ short name ("robin" of "+proj=robin", "intl" of
//             "+ellps=intl"), or empty
//   detail    for a datum, the ellipsoid it stands on as a message writes it;
//             for a name nothing computes, the nearest ones that are computed,
//             as the refusal lists them ("Mollweide, sinusoidal, ...")
//   needs     words one of which must stand just before or just after the
//             name for it to be this one ("datum on" for "Tokyo", a city as
//             often as a datum); empty when the name alone says it
//   rivals    for a statistic, interpolation method, bearing, variant or
//             convention: the capabilities that read the same values and
//             must not answer it, keys apart by blanks, "*" for every one
//             that does not compute it. Such a row is weighed against each
//             reading (only its rivals are held back or refused) rather
//             than against the whole question, and its spellings are read
//             word by word in normal form ("Moran's I", "Gi*"; "#" stands
//             for any number: "# leg of #" of "3 legs of 2.5 km")
//   weighted_edges  the row holds only where the network's edges carry
//             lengths ("counting links" is what unweighted edges give anyway)
//   unit, unit_scale  for a unit of measure: the symbol of the engine's units
//             table a value written in it is read in, and what one of it is
//             in that symbol (0.01 for ares written as hectares); an empty
//             unit for a unit that has no one exact length here, refused
//             with `detail` as the reason
// A `Convention` row is a way of reading the values, refused as one.
// A name that is a prefix of a longer one ("Mercator" of "Mercator
// transverse") is matched longest first, so each row names one thing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/notation_text.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

enum class FieldKind : std::uint8_t {
    Projection,
    Ellipsoid,
    Datum,
    Statistic,
    Interpolation,
    Bearing,
    Variant,
    Convention,
    Terrain,
    // words that change what the stated values are, read word by word in
    // the question's tokens and never as a method's name
    Exclusion,  // leaves stated items out: "except", "leave out", "drop"
    Doubt,      // puts what it governs in doubt: "maybe drop D?"
    Repeat,     // repeats or changes a value stated before it: "then the same distance again", "double it"
    Unit,  // a unit of measure written in words after a number
};

struct FieldName {
    FieldKind kind = FieldKind::Projection;
    std::string_view names;
    std::string_view writes;
    std::string_view computes;
    std::string_view proj = {};
    std::string_view detail = {};
    std::string_view needs = {};
    std::string_view rivals = {};
    bool weighted_edges = false;
    std::string_view unit = {};
    double unit_scale = 1.0;
};

// Whether the row is weighed against each reading: every kind but the
// projections, ellipsoids and datums, which the whole question is read by,
// and the units, which are read with the number they follow.
inline bool is_read_per_reading(const FieldName& f) {
    return f.kind != FieldKind::Projection && f.kind != FieldKind::Ellipsoid && f.kind != FieldKind::Datum &&
           f.kind != FieldKind::Exclusion && f.kind != FieldKind::Doubt && f.kind != FieldKind::Repeat &&
           f.kind != FieldKind::Unit;
}

// Whether the row is a word that changes the meaning of the values rather
// than a name of something computed.
inline bool is_meaning_word(const FieldName& f) {
    return f.kind == FieldKind::Exclusion || f.kind == FieldKind::Doubt || f.kind == FieldKind::Repeat;
}

// Every row of the table.
std::span<const FieldName> field_names();

// The parts of one of a row's lists: the spellings of `names` ('|'), the
// entries of `computes` (' ').
std::vector<std::string_view> field_parts(std::string_view list, char sep);

// Whether anything here computes the name.
inline bool is_computed(const FieldName& f) { return !f.computes.empty(); }

// Whether the capability counts its rows, columns, vertices or nodes from 0.
bool counts_from_zero(std::string_view key);

// Whether the row's `computes` holds `key_or_choice` ("geo_utm_forward", "ellipsoid=GRS80").
bool computes(const FieldName& f, std::string_view key_or_choice);

// The choice of `input` the row names ("GRS80" of "ellipsoid=GRS80"), or empty.
std::string_view choice_of(const FieldName& f, std::string_view input);

// The row of `kind` whose PROJ short name is `short_name` (any case), or null.
const FieldName* field_name_by_proj(FieldKind kind, std::string_view short_name);

// The row one of whose spellings is exactly `spelling` ("epsg 4267"), or null.
const FieldName* field_name_spelled(std::string_view spelling);

// A field name written in the text from character i: the row and the
// characters it covers, the longest such name from i; none when i stands in
// a word or the name's `needs` are not met.
struct FieldNameAt {
    const FieldName* row = nullptr;
    std::size_t end = 0;
};
std::optional<FieldNameAt> field_name_at(const NotationText& t, std::size_t i);

// The unit of measure written in words from character i ("US survey feet",
// "chains"), the longest such; none when i stands in a word.
std::optional<FieldNameAt> unit_name_at(const NotationText& t, std::size_t i);

// Every field name the text says, in text order, PROJ parameters
// ("+proj=moll", "+ellps=GRS80") among them.
std::vector<FieldNameAt> field_names_in(std::string_view text);

// A meaning word of the question: its row and the tokens [begin, end) its
// spelling covers, the longest spelling at each token.
struct MeaningWordAt {
    const FieldName* row = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::vector<MeaningWordAt> meaning_words_in(const std::vector<Token>& tokens);

// The meaning word of `kind` whose spelling starts at token k, or none.
std::optional<MeaningWordAt> meaning_word_at(const std::vector<Token>& tokens, std::size_t k, FieldKind kind);

// Why a name nothing here computes is refused: "Winkel tripel is not one of
// this program's projections; it has Mollweide, sinusoidal, ...".
std::string not_computed_reason(const FieldName& f);

}  // namespace qv
