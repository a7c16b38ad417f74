// The words of the languages people write their coordinates in, one
// vocabulary table per language: the hemispheres and compass points as
// words and letters ("Süd", "oeste", "O"), and the words of the axes
// ("Breite", "longitud"). A word is a row of its language's table, so that
// adding a word or a language is adding rows; the readers ask the tables,
// never spell the words themselves.
//
// Beside them each table holds the language's common function words
// (articles, prepositions, conjunctions: "le", "del", "und"), which tell
// the language a question is written in, and the words of the quantities a
// question asks or states ("azimut", "distancia"), each with the English
// word the capabilities are described in, so that a question in another
// language is weighed against what a capability reads and gives.
//
// One spelling may stand in several tables with different meanings: "O" is
// west in Spanish, Portuguese, French and Italian and east in German and
// Dutch. Such a word means one thing only where the question's own other
// words settle its language (`settled_languages`).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class Language : std::uint8_t { English, German, French, Spanish, Portuguese, Italian, Dutch, Norwegian, Danish, Swedish };
inline constexpr std::size_t kLanguageCount = 10;

// A set of languages, one bit each (bit n for the Language of value n).
using LanguageSet = std::uint16_t;
inline constexpr LanguageSet language_bit(Language l) { return static_cast<LanguageSet>(1u << static_cast<unsigned>(l)); }
inline constexpr LanguageSet kAllLanguages = static_cast<LanguageSet>((1u << kLanguageCount) - 1);

enum class WordClass : std::uint8_t {
    North, South, East, West,  // a hemisphere or a compass point
    Latitude, Longitude,       // the name of an axis
    Zone,                      // a zone of a grid system: "zone", "fuso", "huso", "fuseau"
    BandZone,                  // a zone written with its latitude band, never its hemisphere: "GZD"
    Lakh, Crore,               // the Indian counts of 1e5 and 1e7 after a number: "3.2 lakh"
    Function,                  // an article, preposition or conjunction: "le", "del", "und"
    Parameter,                 // a projection parameter's name, with its English one: "falso este" (false easting)
    And,                       // the word that joins two values: "and", "y", "e", "et", "und", "en"
    Quantity,                  // a quantity asked or stated, with its English gloss: "azimut" (azimuth)
    NumberSign,                // the sign before an item's number, with its mark: "no.", "Nr.", "n°"
    ScaleJoin,                 // joins a length on a map to the length on the ground it stands for: "1 cm to 250 m"
    UnitArticle,               // one of the unit after it, in a scale: "4 cm to the km", "1 inch to a mile"
    Reference,                 // the line a side is said of: "equator", "Greenwich", "Äquator", "hemisferio"
    Due,                       // a word that says a point of the compass exactly: "due west"
    Towards,                   // a word that says a heading's point follows: "towards", "heading"
    Determiner,                // an article that opens a noun's phrase: "the", "der", "le"
    Possessive,                // a possessive, a determiner that says whose: "our", "unser", "notre"
    Times,                     // joins two numbers of a size as "by" does: "3 por 3", "4 bij 4"
    ClockAt,                   // says a time of the clock follows: "at 1600", "um 1600"
    WorkedOn,                  // says a length names the band worked on, not a distance: "on 20 m", "auf 40 m"
    PlainMethod,               // the way of going a question means when it names none: "geodesic"
    MarkedMethod,              // a way of going the question must name to mean it: "rhumb", "loxodrome"
    Keeping,                   // a verb that keeps a course unchanged: "keeps", "holding", "maintain"
    Course,                    // the direction a course keeps: "heading", "course", "bearing"
    Condition,                 // opens a clause that puts a condition on the way or the result: "with", "avoiding"
    HeightLabel,               // names the height written after a point: "h", "alt", "height", "Höhe"
    Asking,                    // a word that asks, never the quantity asked: "qual", "quanto", "hoeveel", "wie"
    Greeting,                  // a greeting or thanks around a question, naming nothing: "hi", "hallo", "merci"
};

enum class WordForm : std::uint8_t {
    Word,    // written out, any case: "süd", "Oeste"
    Letter,  // a capital letter standing alone: "O", "N"
};

struct VocabularyRow {
    std::string_view spelling;  // UTF-8: a word in lower case, a letter as written ("O", "NB")
    WordClass word_class;
    WordForm form = WordForm::Word;
    // North ... West: the axis word the row says as well ("noorderbreedte"
    // is north latitude; "nördlicher" names no axis, "Breite" after it does)
    std::optional<WordClass> axis = std::nullopt;
    // Quantity: the English word the capabilities' meanings use ("azimuth");
    // Parameter: the English name ("false easting")
    std::string_view gloss = {};
};

struct LanguageVocabulary {
    Language language;
    std::string_view name;  // "German"
    std::span<const VocabularyRow> rows;
};

// Every language's table, in the order of the enumeration.
std::span<const LanguageVocabulary> language_vocabularies();
std::string_view language_name(Language l);

// The lower case of a word as the tables spell it: ASCII and the Latin-1
// capitals folded ("SÜD" is "süd").
std::string vocabulary_lower(std::string_view word);

// One meaning of a spelling: the language whose row it is, and the row.
struct WordMeaning {
    Language language;
    const VocabularyRow* row;
};

// The rows of hemispheres, compass points and axes spelled `word` in
// `form`, in every language of `among`. Letters are matched as written
// (capitals only), words in any case.
std::vector<WordMeaning> word_meanings(std::string_view word, WordForm form, LanguageSet among = kAllLanguages);

// The languages the question's words settle: the languages every word of
// the tables that names no English row allows (a word in several tables
// allows each of them; letters settle nothing), narrowed by the language
// its function words write (`written_languages`); with no such word, the
// language its function words write. 0 when nothing settles any, or the
// words disagree ("Süd" beside "longitud").
LanguageSet settled_languages(std::string_view text);

// The languages a text is written in by its function words: those whose
// rows it writes most often, at least twice and more often than English
// ones ("Distancia del Zócalo ... a la Catedral de Puebla" is Spanish);
// 0 for a text in English or too short to tell ("Rio de Janeiro").
LanguageSet written_languages(std::string_view text);
LanguageSet written_languages(std::span<const std::string_view> words);

// Whether `word` (any case) is a row of `c` in one of the languages `among`.
bool is_word_of(std::string_view word, WordClass c, LanguageSet among = kAllLanguages);

// Whether `word` is a function word of one of the languages `among`.
bool is_function_word(std::string_view word, LanguageSet among = kAllLanguages);

// The English glosses of the quantity `word` names in the languages
// `among` ("azimut": azimuth), none when no quantity row spells it.
std::vector<std::string_view> quantity_glosses(std::string_view word, LanguageSet among = kAllLanguages);

// The hemisphere or compass point `word` names in the languages `among`:
// the class every row agrees on; nothing when no row is spelled so or the
// rows disagree (see `disagreeing_meanings`).
std::optional<WordClass> direction_of(std::string_view word, WordForm form, LanguageSet among = kAllLanguages);

// Where rows of `word` in `among` name different points: the message that
// says which languages read it how ("west in Spanish, Portuguese, French
// and Italian, east in German and Dutch"); empty when they agree.
std::string disagreeing_meanings(std::string_view word, WordForm form, LanguageSet among = kAllLanguages);

// The point a word of the tables names where no English row spells it
// ("ost", "nord", "este"), the rows agreeing; nothing for a word English
// writes too ("west") or no table holds.
std::optional<WordClass> other_language_direction(std::string_view word);

// The count a number-group word after a number says ("lakh" 1e5, "crore"
// 1e7); 0 for any other word.
double number_group_value(std::string_view word);

// The English name of the projection parameter whose name in another
// language (any case, words one blank apart) opens `text`, the longest such,
// and how many bytes of `text` it spans: "falso este 500 000" gives false
// easting over 10 bytes. Nothing where no row opens it.
struct ParameterName {
    std::string_view english;
    std::size_t length = 0;
};
std::optional<ParameterName> parameter_name_opening(std::string_view text);

// Whether `word` (any case) joins two values as "and" does in one of the languages `among`.
bool is_and_word(std::string_view word, LanguageSet among = kAllLanguages);

// Whether `written` (any case, with its mark: "no.", "Nr.", "n°") is the
// sign some language writes before an item's number.
bool is_number_sign(std::string_view written);

// Whether `word` (any case) joins a length on a map to the length on the
// ground it stands for in some language, as "=" does ("1 cm to 250 m",
// "1 cm entspricht 250 m").
bool is_scale_join_word(std::string_view word);

// Whether `word` (any case) stands for one of the unit after it in a scale
// ("4 cm to the km") in some language.
bool is_unit_article(std::string_view word);

// Whether `word` (any case) opens a noun's phrase as an article or a
// possessive does in some language ("the", "our", "der", "nuestro").
bool is_determiner(std::string_view word);

// Whether `word` (any case) says whose a noun's thing is in some language
// ("our", "my", "unser", "notre").
bool is_possessive(std::string_view word);

// Whether `word` (any case) joins two numbers of a size as "by" does in some
// language other than English ("3 por 3", "4 bij 4").
bool is_times_word(std::string_view word);

// Whether `word` (any case) says a time of the clock follows it in some
// language ("at 1600", "um 1600").
bool is_clock_word(std::string_view word);

// Whether `word` (any case) says in some language that the length right
// after it is the band the work was done on ("worked him on 20 m").
bool is_worked_on_word(std::string_view word);

// Whether `word` (any case) is a function word of a language other than
// English that neither joins two values ("und", "y") nor two sides of a
// size ("por"): after an item's number it ends the item's name ("WEA 09 bei
// 54,18° N", "WEA 02 und dem Wohnhaus").
bool ends_a_name_abroad(std::string_view word);

// Whether `word` (any case) names the height written after a point in some
// language ("47.37 N 8.54 E, alt 410 m", "(Höhe 410 m)").
bool is_height_label(std::string_view word);

// Whether `word` (any case) names a zone of a grid system in some language.
bool is_zone_word(std::string_view word);

// Whether `word` (any case) names a zone whose letter is a latitude band
// ("GZD 36S": band S, north of the equator), never a hemisphere.
bool is_band_zone_word(std::string_view word);

// The azimuth of a compass point's class (north 0, east 90, south 180, west 270).
double azimuth_of_point(WordClass direction);

// The axis a direction class lies on: North and South on the latitude,
// East and West on the longitude.
WordClass axis_of(WordClass direction);

}  // namespace qv
