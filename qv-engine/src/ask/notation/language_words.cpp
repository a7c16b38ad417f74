/*
 * Looks words up in tables of spellings, one per language, and tells what they mean: a compass
 * point, an axis, a quantity, a projection parameter or a plain function word. A whole word is
 * folded to lower case and compared with the rows of the languages the caller admits; a hemisphere
 * letter is compared as written. The language of a question comes from the same tables: its
 * coordinate words narrow the set and its function words choose within it. A direction on which
 * the languages disagree is left undecided. The tables are constants, so the views and row
 * pointers handed out stay valid.
 */
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/table_words.hpp"

#include <algorithm>
#include <array>

#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

using enum WordClass;
// Letter rows are compared as written, so "N" is a hemisphere and "n" is not. Word rows are
// compared with text that vocabulary_lower has already folded, so a spelling entered with a
// capital in such a row would never match.
constexpr WordForm kLetter = WordForm::Letter;

// A function word, and a quantity with the English word it glosses.
constexpr VocabularyRow fn(std::string_view spelling) { return {spelling, Function}; }
// One word may hold a function row and a determiner row, as "the" and "der" do: the first counts
// towards the language of a text, the second answers is_determiner.
constexpr VocabularyRow det(std::string_view spelling) { return {spelling, Determiner}; }
// A possessive answers both is_possessive and is_determiner, so it needs no determiner row as
// well. It is not counted as a function word: "unser" adds nothing to the count that tells the
// language.
constexpr VocabularyRow own(std::string_view spelling) { return {spelling, Possessive}; }
constexpr VocabularyRow qty(std::string_view spelling, std::string_view gloss) {
    // The fourth value stays empty here: it is the place where the Dutch "noorderbreedte" gives
    // the axis it fixes along with its direction. The gloss follows it and is what
    // quantity_glosses returns.
    return {spelling, Quantity, WordForm::Word, std::nullopt, gloss};
}
// A projection parameter's name, with the English name the capabilities read.
constexpr VocabularyRow par(std::string_view spelling, std::string_view english) {
    // The English name goes out through parameter_name_opening. A spelling here may hold blanks
    // and apostrophes, which a single word from letter_runs cannot, so these rows are matched
    // against the opening of a text and not word by word.
    return {spelling, Parameter, WordForm::Word, std::nullopt, english};
}
// Function words that English writes as well ("a", "in", "no", "as") or
// that are letters of coordinates ("y", "e", "o") tell no language and stand
// in no table.

// ---- English -----------------------------------------------------------------
constexpr VocabularyRow kEnglish[] = {
    // the sign before an item's number: "parcel no. 12"
    {"no.", NumberSign},     {"num.", NumberSign},
    {"north", North},        {"south", South},        {"east", East},          {"west", West},
    {"northern", North},     {"southern", South},     {"eastern", East},       {"western", West},
    {"northward", North},    {"southward", South},    {"eastward", East},      {"westward", West},
    {"northwards", North},   {"southwards", South},   {"eastwards", East},     {"westwards", West},
    {"equator", Reference},  {"greenwich", Reference}, {"prime", Reference},   {"meridian", Reference},
    {"hemisphere", Reference}, {"due", Due},          {"towards", Towards},    {"toward", Towards},
    {"heading", Towards},    {"pointing", Towards},   {"bearing", Towards},
    // the shortest path is meant unless the question names the path of constant bearing
    {"geodesic", PlainMethod}, {"rhumb", MarkedMethod}, {"loxodrome", MarkedMethod},
    // a parallel of latitude is a rhumb line: "go 500 km east along the 52nd parallel"
    {"parallel", MarkedMethod},
    // a course kept unchanged is a rhumb line: "keeps heading 045", "holding her course"
    {"keep", Keeping},       {"keeps", Keeping},      {"keeping", Keeping},    {"kept", Keeping},
    {"hold", Keeping},       {"holds", Keeping},      {"holding", Keeping},    {"held", Keeping},
    {"maintain", Keeping},   {"maintains", Keeping},  {"maintaining", Keeping}, {"maintained", Keeping},
    {"heading", Course},     {"course", Course},      {"bearing", Course},
    // a clause that puts a condition on the way or the result: "with a 3 knot
    // current", "allowing for tides", "through the canal", "measured along the coast"
    {"with", Condition},     {"allowing", Condition}, {"avoiding", Condition}, {"including", Condition},
    {"through", Condition},  {"via", Condition},      {"measured", Condition},
    // the height after a point: "..., alt 410 m", "(h = 78.5 m)"
    {"height", HeightLabel}, {"altitude", HeightLabel}, {"elevation", HeightLabel}, {"h", HeightLabel},
    {"alt", HeightLabel},    {"elev", HeightLabel},
    {"N", North, kLetter},   {"S", South, kLetter},   {"E", East, kLetter},    {"W", West, kLetter},
    {"latitude", Latitude},  {"longitude", Longitude},  {"zone", Zone},  {"and", And},
    // the grid zone designator of a military grid reference: its letter is a band
    {"gzd", BandZone},
    // the counts of Indian English: "3.2 lakh", "1.5 crore"
    {"lakh", Lakh},          {"lakhs", Lakh},           {"crore", Crore},        {"crores", Crore},
    // a map's scale in words: "1 cm to 250 m", "1 inch represents 40 feet"
    {"to", ScaleJoin},       {"represents", ScaleJoin}, {"represent", ScaleJoin}, {"equals", ScaleJoin},  {"shows", ScaleJoin},
    {"is", ScaleJoin},       {"for", ScaleJoin},        {"the", UnitArticle},    {"a", UnitArticle},
    {"an", UnitArticle},     {"one", UnitArticle},
    fn("the"), fn("of"), fn("and"), fn("in"), fn("on"), fn("at"), fn("to"), fn("from"), fn("with"),
    fn("for"), fn("between"), fn("by"), fn("a"), fn("an"), fn("is"), fn("what"), fn("which"), fn("how"),
    det("the"), own("our"), own("my"), own("their"), det("this"), {"at", ClockAt}, {"on", WorkedOn},
    // the greetings and thanks around a question: "Hi! ...", "... Thanks, Anna"
    {"hi", Greeting},        {"hello", Greeting},     {"hey", Greeting},       {"hiya", Greeting},
    {"greetings", Greeting}, {"thanks", Greeting},    {"thank", Greeting},     {"thx", Greeting},
    {"cheers", Greeting},    {"regards", Greeting},
};

// ---- German ------------------------------------------------------------------
// "48° 51' nördlicher Breite", "2° 21' östlicher Länge", "33,87° Süd, 151,21° O"
constexpr VocabularyRow kGerman[] = {
    {"höhe", HeightLabel},
    {"nr.", NumberSign},     {"nr", NumberSign},      {"entspricht", ScaleJoin},
    {"nord", North},         {"süd", South},          {"sued", South},         {"ost", East},
    {"west", West},          {"nördlich", North},     {"nördliche", North},    {"nördlicher", North},
    {"südlich", South},      {"südliche", South},     {"südlicher", South},    {"östlich", East},
    {"östliche", East},      {"östlicher", East},     {"westlich", West},      {"westliche", West},
    {"westlicher", West},    {"N", North, kLetter},   {"S", South, kLetter},   {"O", East, kLetter},
    {"W", West, kLetter},    {"breite", Latitude},    {"breitengrad", Latitude}, {"länge", Longitude},
    {"laenge", Longitude},   {"längengrad", Longitude}, {"zone", Zone},  {"und", And},
    {"äquator", Reference},  {"aequator", Reference}, {"nullmeridian", Reference}, {"greenwich", Reference},
    {"halbkugel", Reference}, {"hemisphäre", Reference}, {"genau", Due},
    fn("der"), fn("die"), fn("das"), fn("den"), fn("dem"), fn("und"), fn("mit"), fn("von"), fn("vom"),
    fn("zum"), fn("zur"), fn("im"), fn("am"), fn("für"), fn("auf"), fn("bei"), fn("nach"), fn("zwischen"),
    fn("ist"), fn("welche"), fn("welcher"), fn("wie"), fn("ein"), fn("eine"), fn("einer"), fn("aus"),
    det("der"), det("die"), det("das"), own("unser"), own("unsere"), own("mein"), own("meine"), {"um", ClockAt}, {"auf", WorkedOn},
    qty("azimut", "azimuth"),       qty("peilung", "bearing"),      qty("kurs", "bearing"),
    qty("entfernung", "distance"),  qty("abstand", "distance"),     qty("distanz", "distance"),
    qty("fläche", "area"),          qty("flächeninhalt", "area"),   qty("umfang", "perimeter"),
    qty("mittelpunkt", "midpoint"), qty("neigung", "slope"),        qty("hangneigung", "slope"),
    qty("exposition", "aspect"),    qty("höhe", "height"),          qty("sichtbar", "visible"),
    qty("sieht", "visible"),        qty("sehen", "visible"),        
    qty("maßstab", "scale"),        qty("krümmung", "curvature"),   qty("kachel", "tile"),
    qty("eckpunkte", "vertices"),   qty("schummerung", "hillshade"), qty("dichte", "density"),
    qty("richtung", "direction"),     qty("koordinaten", "coordinates"),
    // "54° 28' 12,6\" N in Dezimalgrad", "in Grad, Minuten, Sekunden umrechnen"
    qty("grad", "degrees"),         qty("minuten", "minutes"),      qty("sekunden", "seconds"),
    qty("semivariogramm", "semivariogram"),
    qty("dezimalgrad", "decimal"),  qty("dezimalgrade", "decimal"), qty("dezimalgraden", "decimal"),
    // the asking words around a question: "Umrechnung bitte: ..."
    fn("bitte"), fn("umrechnen"), fn("umrechnung"),
    // "Transversale Mercator, Mittelmeridian 9°, Breite des Ursprungs 0°, ..."
    par("mittelmeridian", "central meridian"),      par("zentralmeridian", "central meridian"),
    par("hauptmeridian", "central meridian"),       par("breite des ursprungs", "latitude of origin"),
    par("ursprungsbreite", "latitude of origin"),   par("maßstabsfaktor", "scale factor"),
    par("massstabsfaktor", "scale factor"),         par("standardparallelen", "standard parallels"),
    par("standardparallele", "standard parallel"),  par("falscher ostwert", "false easting"),
    par("falscher nordwert", "false northing"),
    // "Wie groß ist die Fläche ...?", "Hallo, ... Danke!": words that ask or greet
    {"wie", Asking},         {"wieviel", Asking},     {"wieviele", Asking},    {"welche", Asking},
    {"welcher", Asking},     {"welches", Asking},     {"groß", Asking},
    {"wo", Asking},          {"hallo", Greeting},     {"moin", Greeting},      {"servus", Greeting},
    {"danke", Greeting},
    // the verb after a word that asks: "wie groß ist", "wie viel beträgt"
    {"beträgt", Asking},
};

// ---- French ------------------------------------------------------------------
constexpr VocabularyRow kFrench[] = {
    {"hauteur", HeightLabel},
    {"n°", NumberSign},      {"nº", NumberSign},      {"représente", ScaleJoin},
    {"nord", North},         {"sud", South},          {"est", East},           {"ouest", West},
    {"N", North, kLetter},   {"S", South, kLetter},   {"E", East, kLetter},    {"O", West, kLetter},
    {"latitude", Latitude},  {"longitude", Longitude},  {"fuseau", Zone},        {"zone", Zone},  {"et", And},
    {"équateur", Reference}, {"méridien", Reference}, {"greenwich", Reference}, {"hémisphère", Reference},
    {"plein", Due},
    fn("le"), fn("la"), fn("les"), fn("du"), fn("des"), fn("de"), fn("et"), fn("au"),
    fn("aux"), fn("pour"), fn("sur"), fn("dans"), fn("avec"), fn("sans"), fn("entre"), fn("depuis"),
    fn("vers"), fn("quel"), fn("quels"), fn("quelle"), fn("quelles"), fn("une"), fn("un"), fn("à"),
    fn("en"), fn("par"), fn("ou"), fn("jusqu"), fn("qu"),
    det("le"), det("la"), own("notre"), own("mon"), own("ma"), {"par", Times}, {"sur", WorkedOn},
    qty("azimut", "azimuth"),       qty("gisement", "bearing"),     qty("relèvement", "bearing"),
    qty("cap", "bearing"),          qty("superficie", "area"),      qty("aire", "area"),
    qty("périmètre", "perimeter"),  qty("milieu", "midpoint"),      qty("pente", "slope"),
    qty("fuseau", "zone"),          qty("bande", "band"),           qty("méridien", "meridian"),
    qty("exposition", "aspect"),    qty("hauteur", "height"),       qty("voient", "visible"),
    qty("voit", "visible"),         qty("visibles", "visible"),     qty("échelle", "scale"),
    qty("courbure", "curvature"),   qty("semivariogramme", "semivariogram"),
    qty("tuile", "tile"),           qty("ombrage", "hillshade"),    qty("densité", "density"),     qty("coordonnées", "coordinates"),
    qty("coordonnée", "coordinates"), qty("degrés", "degrees"),   qty("décimaux", "decimal"),
    qty("décimales", "decimal"),    qty("secondes", "seconds"),
    // "méridien central 3° E, faux est 500 000 m, faux nord 0 m"
    par("faux est", "false easting"),             par("faux nord", "false northing"),
    par("méridien central", "central meridian"),  par("meridien central", "central meridian"),
    par("latitude d'origine", "latitude of origin"), par("latitude d’origine", "latitude of origin"),
    par("facteur d'échelle", "scale factor"),     par("facteur d’échelle", "scale factor"),
    par("facteur d'echelle", "scale factor"),     par("parallèles standard", "standard parallels"),
    par("parallèles standards", "standard parallels"), par("parallèle standard", "standard parallel"),
    par("conique conforme de lambert", "Lambert conformal conic"),
    // "Quelle est la distance ...?", "Bonjour, ... Merci": words that ask or greet
    {"quel", Asking},        {"quelle", Asking},      {"quels", Asking},       {"quelles", Asking},
    {"combien", Asking},     {"où", Asking},          {"bonjour", Greeting},   {"salut", Greeting},
    {"merci", Greeting},     {"bonsoir", Greeting},
    // the verb after a word that asks: "quelle est la distance"
    {"est", Asking},
    // what the asking points at, never the quantity asked: "combien ça fait"
    {"ça", Asking},          {"cela", Asking},        {"ceci", Asking},
};

// ---- Spanish -----------------------------------------------------------------
constexpr VocabularyRow kSpanish[] = {
    {"altura", HeightLabel}, {"altitud", HeightLabel},
    {"nº", NumberSign},      {"n°", NumberSign},      {"núm.", NumberSign},
    {"norte", North},        {"sur", South},          {"este", East},          {"oeste", West},
    {"N", North, kLetter},   {"S", South, kLetter},   {"E", East, kLetter},    {"O", West, kLetter},
    {"latitud", Latitude},   {"longitud", Longitude},   {"huso", Zone},          {"zona", Zone},
    {"y", And},              {"e", And},
    {"ecuador", Reference},  {"meridiano", Reference}, {"greenwich", Reference}, {"hemisferio", Reference},
    fn("el"), fn("la"), fn("los"), fn("las"), fn("del"), fn("de"), fn("al"), fn("en"), fn("con"),
    fn("por"), fn("para"), fn("entre"), fn("desde"), fn("hasta"), fn("un"), fn("una"), fn("qué"),
    fn("cuál"), fn("cuáles"), fn("cuánto"), fn("cuánta"), fn("sobre"), fn("sin"), fn("es"), fn("se"),
    det("el"), det("la"), own("nuestro"), own("nuestra"), own("mi"), {"por", Times},
    qty("azimut", "azimuth"),       qty("acimut", "azimuth"),       qty("rumbo", "bearing"),
    qty("distancia", "distance"),   qty("superficie", "area"),      qty("área", "area"),
    qty("perímetro", "perimeter"),  qty("medio", "midpoint"),       qty("pendiente", "slope"),
    qty("orientación", "aspect"),   qty("altura", "height"),        qty("ven", "visible"),
    qty("visibles", "visible"),      qty("escala", "scale"),
    qty("curvatura", "curvature"),  qty("vértices", "vertices"),    qty("sombreado", "hillshade"),
    qty("densidad", "density"),     qty("dirección", "direction"),  qty("coordenadas", "coordinates"),
    qty("grados", "degrees"),       qty("decimales", "decimal"),    qty("minutos", "minutes"),
    qty("segundos", "seconds"),       qty("latitud", "latitude"),     qty("longitud", "longitude"),
    // "¿Qué huso UTM y banda ...? Y el meridiano central.": a grid zone asked by its words
    qty("huso", "zone"),            qty("zona", "zone"),            qty("banda", "band"),
    qty("meridiano", "meridian"),
    // "cónica conforme de Lambert ...: paralelos estándar ..., falso este ..."
    par("falso este", "false easting"),          par("falso norte", "false northing"),
    par("paralelos estándar", "standard parallels"), par("paralelos estandar", "standard parallels"),
    par("paralelo estándar", "standard parallel"),   par("paralelo estandar", "standard parallel"),
    par("latitud de origen", "latitude of origin"),  par("meridiano central", "central meridian"),
    par("factor de escala", "scale factor"),
    par("cónica conforme de lambert", "Lambert conformal conic"),
    par("conica conforme de lambert", "Lambert conformal conic"),
    // "¿Cuál es la distancia ...?", "Hola, ... Gracias": words that ask or greet
    {"cuál", Asking},        {"cual", Asking},        {"cuáles", Asking},      {"cuales", Asking},
    {"cuánto", Asking},      {"cuanto", Asking},      {"cuánta", Asking},      {"cuanta", Asking},
    {"cuántos", Asking},     {"cuántas", Asking},     {"qué", Asking},         {"dónde", Asking},
    {"hola", Greeting},      {"gracias", Greeting},
    // the verb after a word that asks: "cuánto mide", "cuál es"
    {"mide", Asking},        {"vale", Asking},        {"es", Asking},
    // what the asking points at, never the quantity asked: "cuánto es eso"
    {"eso", Asking},         {"esto", Asking},
};

// ---- Portuguese --------------------------------------------------------------
constexpr VocabularyRow kPortuguese[] = {
    {"altura", HeightLabel},
    {"nº", NumberSign},      {"n°", NumberSign},
    {"norte", North},        {"sul", South},          {"leste", East},         {"este", East},
    {"oeste", West},         {"N", North, kLetter},   {"S", South, kLetter},   {"L", East, kLetter},
    {"E", East, kLetter},    {"O", West, kLetter},    {"latitude", Latitude},  {"longitude", Longitude},
    {"fuso", Zone},          {"zona", Zone},          {"e", And},
    {"equador", Reference},  {"meridiano", Reference}, {"greenwich", Reference}, {"hemisfério", Reference},
    fn("os"), fn("do"), fn("da"), fn("dos"), fn("das"), fn("de"), fn("em"), fn("na"), fn("nos"),
    fn("nas"), fn("um"), fn("uma"), fn("para"), fn("com"), fn("pelo"), fn("pela"), fn("entre"), fn("qual"),
    fn("quais"), fn("ao"), fn("à"), fn("desde"), fn("até"), fn("sem"),
    own("nosso"), own("nossa"), {"por", Times},
    // "preciso de", "quais são", "por favor": the asking words around a question
    fn("preciso"), fn("precisamos"), fn("são"), fn("é"), fn("favor"), fn("quanto"), fn("quanta"), fn("onde"),
    fn("como"), fn("que"), fn("pelos"), fn("pelas"), fn("num"), fn("numa"),
    qty("azimute", "azimuth"),      qty("rumo", "bearing"),         qty("distância", "distance"),
    qty("fuso", "zone"),            qty("zona", "zone"),            qty("banda", "band"),
    qty("meridiano", "meridian"),
    qty("área", "area"),            qty("perímetro", "perimeter"),  qty("médio", "midpoint"),
    qty("declividade", "slope"),    qty("inclinação", "slope"),     qty("orientação", "aspect"),
    qty("altura", "height"),        qty("veem", "visible"),         qty("visíveis", "visible"),
     qty("escala", "scale"),      qty("curvatura", "curvature"),
    qty("vértices", "vertices"),    qty("densidade", "density"),    qty("direção", "direction"),    qty("coordenadas", "coordinates"),
    qty("graus", "degrees"),        qty("decimais", "decimal"),     qty("minutos", "minutes"),
    qty("segundos", "seconds"),     qty("coordenada", "coordinates"), qty("distancia", "distance"),
    qty("largura", "width"),        qty("acúmulo", "accumulation"), qty("fluxo", "flow"),
    qty("terreno", "ground"),
    // "falso leste 500 000 m, falso norte 10 000 000 m"
    par("falso leste", "false easting"),         par("falso este", "false easting"),
    par("falso norte", "false northing"),        par("paralelos padrão", "standard parallels"),
    par("paralelo padrão", "standard parallel"), par("latitude de origem", "latitude of origin"),
    par("meridiano central", "central meridian"), par("fator de escala", "scale factor"),
    par("cônica conforme de lambert", "Lambert conformal conic"),
    par("conica conforme de lambert", "Lambert conformal conic"),
    // "Qual é a distância ...?", "Quanto mede ...?", "Olá, ... Obrigado": words that ask or greet
    {"qual", Asking},        {"quais", Asking},       {"quanto", Asking},      {"quanta", Asking},
    {"quantos", Asking},     {"quantas", Asking},     {"onde", Asking},        {"olá", Greeting},
    {"ola", Greeting},       {"oi", Greeting},        {"obrigado", Greeting},  {"obrigada", Greeting},
    // the verb after a word that asks: "quanto mede", "quanto vale"
    {"mede", Asking},        {"vale", Asking},        {"é", Asking},           {"dá", Asking},
    // what the asking points at, never the quantity asked: "quanto é isso"
    {"isso", Asking},        {"isto", Asking},
};

// ---- Italian -----------------------------------------------------------------
constexpr VocabularyRow kItalian[] = {
    {"altezza", HeightLabel}, {"quota", HeightLabel},
    {"n°", NumberSign},      {"nº", NumberSign},
    {"nord", North},         {"sud", South},          {"est", East},           {"ovest", West},
    {"N", North, kLetter},   {"S", South, kLetter},   {"E", East, kLetter},    {"O", West, kLetter},
    {"latitudine", Latitude}, {"longitudine", Longitude}, {"fuso", Zone},        {"zona", Zone},
    {"e", And},              {"ed", And},
    {"equatore", Reference}, {"meridiano", Reference}, {"greenwich", Reference}, {"emisfero", Reference},
    fn("il"), fn("lo"), fn("la"), fn("gli"), fn("le"), fn("di"), fn("del"), fn("della"), fn("dei"),
    fn("delle"), fn("ed"), fn("con"), fn("tra"), fn("fra"), fn("da"), fn("dal"), fn("dalla"), fn("al"),
    fn("alla"), fn("quale"), fn("quali"), fn("un"), fn("una"), fn("sul"), fn("sulla"), fn("nel"), fn("nella"),
    det("il"), own("nostro"), own("nostra"), {"per", Times},
    qty("azimut", "azimuth"),       qty("rotta", "bearing"),        qty("distanza", "distance"),
    qty("fuso", "zone"),            qty("zona", "zone"),            qty("banda", "band"),
    qty("meridiano", "meridian"),
    qty("superficie", "area"),      qty("perimetro", "perimeter"),  qty("pendenza", "slope"),
    qty("esposizione", "aspect"),   qty("altezza", "height"),       qty("vedono", "visible"),
    qty("visibili", "visible"),      qty("scala", "scale"),
    qty("curvatura", "curvature"),  qty("vertici", "vertices"),     qty("ombreggiatura", "hillshade"),
    qty("densità", "density"),      qty("direzione", "direction"),  qty("coordinate", "coordinates"),
    qty("gradi", "degrees"),        qty("decimali", "decimal"),     qty("minuti", "minutes"),
    qty("secondi", "seconds"),      qty("latitudine", "latitude"),  qty("longitudine", "longitude"),
    // "meridiano centrale 9° E, falso est 1 500 000 m, falso nord 0 m"
    par("falso est", "false easting"),            par("falsa est", "false easting"),
    par("falso nord", "false northing"),          par("falsa nord", "false northing"),
    par("meridiano centrale", "central meridian"), par("latitudine di origine", "latitude of origin"),
    par("latitudine d'origine", "latitude of origin"), par("fattore di scala", "scale factor"),
    par("paralleli standard", "standard parallels"), par("parallelo standard", "standard parallel"),
    par("conica conforme di lambert", "Lambert conformal conic"),
    // "Qual è la distanza ...?", "Quanto vale ...?", "Ciao, ... Grazie": words that ask or greet
    {"qual", Asking},        {"quale", Asking},       {"quali", Asking},       {"quanto", Asking},
    {"quanta", Asking},      {"quanti", Asking},      {"quante", Asking},      {"ciao", Greeting},
    {"salve", Greeting},     {"grazie", Greeting},    {"buongiorno", Greeting},
    // the verb after a word that asks: "quanto vale", "qual è"
    {"è", Asking},           {"vale", Asking},        {"misura", Asking},
    // what the asking points at, never the quantity asked: "quanto è questo"
    {"questo", Asking},      {"ciò", Asking},
};

// ---- Dutch -------------------------------------------------------------------
// "52° 22' NB, 4° 54' OL": noorderbreedte and oosterlengte by their initials
constexpr VocabularyRow kDutch[] = {
    {"nr.", NumberSign},
    {"noord", North},        {"zuid", South},         {"oost", East},          {"west", West},
    {"noorderbreedte", North, WordForm::Word, Latitude},  {"zuiderbreedte", South, WordForm::Word, Latitude},
    {"oosterlengte", East, WordForm::Word, Longitude},    {"westerlengte", West, WordForm::Word, Longitude},
    {"N", North, kLetter},   {"Z", South, kLetter},   {"O", East, kLetter},    {"W", West, kLetter},
    {"NB", North, kLetter, Latitude}, {"ZB", South, kLetter, Latitude},
    {"OL", East, kLetter, Longitude}, {"WL", West, kLetter, Longitude},
    {"breedte", Latitude},   {"lengte", Longitude},   {"breedtegraad", Latitude}, {"lengtegraad", Longitude},
    {"zone", Zone},          {"en", And},
    {"evenaar", Reference},  {"meridiaan", Reference}, {"greenwich", Reference}, {"halfrond", Reference},
    fn("de"), fn("het"), fn("een"), fn("van"), fn("en"), fn("met"), fn("voor"), fn("tussen"), fn("naar"),
    fn("bij"), fn("uit"), fn("wat"), fn("welke"),
    det("de"), det("het"), own("ons"), own("onze"), {"bij", Times}, {"om", ClockAt}, {"op", WorkedOn},
    qty("azimut", "azimuth"),       qty("koers", "bearing"),        qty("afstand", "distance"),
    qty("oppervlakte", "area"),     qty("omtrek", "perimeter"),     qty("middelpunt", "midpoint"),
    qty("helling", "slope"),        qty("expositie", "aspect"),     qty("hoogte", "height"),
    qty("zichtbaar", "visible"),    qty("ziet", "visible"),         qty("zien", "visible"),
     qty("schaal", "scale"),      qty("kromming", "curvature"),
    qty("tegel", "tile"),           qty("hoekpunten", "vertices"),  qty("dichtheid", "density"),
    qty("richting", "direction"),   qty("coördinaten", "coordinates"),
    // "Hoeveel bedraagt ...?", "Hoe groot is ...?", "Hoi, ... Bedankt": words that ask or greet
    {"hoeveel", Asking},     {"welke", Asking},       {"welk", Asking},        {"hoe", Asking},
    {"groot", Asking},       {"waar", Asking},        {"hoi", Greeting},       {"hallo", Greeting},
    {"bedankt", Greeting},   {"dank", Greeting},
    // the verb after a word that asks: "hoeveel bedraagt"
    {"bedraagt", Asking},
};

// ---- Norwegian ---------------------------------------------------------------
// "78,2232 N 15,6267 Ø", "59° 03' nord, 5° 35' øst": Ø is øst, V is vest
constexpr VocabularyRow kNorwegian[] = {
    {"nord", North},         {"sør", South},          {"syd", South},          {"øst", East},
    {"vest", West},          {"nordlig", North},      {"sørlig", South},       {"østlig", East},
    {"vestlig", West},       {"N", North, kLetter},   {"S", South, kLetter},   {"Ø", East, kLetter},
    {"V", West, kLetter},    {"bredde", Latitude},    {"breddegrad", Latitude}, {"lengde", Longitude},
    {"lengdegrad", Longitude}, {"sone", Zone},
    fn("og"), fn("på"), fn("til"), fn("fra"), fn("med"), fn("mellom"), fn("av"), fn("er"), fn("hva"),
    fn("hvilken"), fn("hvilke"), fn("hvor"), fn("ved"), fn("som"), fn("den"), fn("det"), fn("ikke"), fn("eller"),
    fn("mot"), fn("etter"),
    qty("asimut", "azimuth"),       qty("peiling", "bearing"),      qty("kurs", "bearing"),
    qty("avstand", "distance"),     qty("distanse", "distance"),    qty("areal", "area"),
    qty("omkrets", "perimeter"),    qty("midtpunkt", "midpoint"),   qty("midtpunktet", "midpoint"),
    qty("helning", "slope"),        qty("høyde", "height"),         qty("synlig", "visible"),
    qty("målestokk", "scale"),      qty("skala", "scale"),          qty("tetthet", "density"),
    qty("retning", "direction"),    qty("koordinater", "coordinates"), qty("posisjon", "position"),
    qty("grader", "degrees"),       qty("desimalgrader", "decimal"), qty("minutter", "minutes"),
    qty("sekunder", "seconds"),     qty("referanse", "reference"),
    {"hva", Asking},         {"hvor", Asking},        {"hei", Greeting},       {"takk", Greeting},
};

// ---- Danish ------------------------------------------------------------------
// "55° 40' N, 12° 34' Ø": the Norwegian letters, "længdegrad" for the longitude
constexpr VocabularyRow kDanish[] = {
    {"nord", North},         {"syd", South},          {"øst", East},           {"vest", West},
    {"nordlig", North},      {"sydlig", South},       {"østlig", East},        {"vestlig", West},
    {"N", North, kLetter},   {"S", South, kLetter},   {"Ø", East, kLetter},    {"V", West, kLetter},
    {"bredde", Latitude},    {"breddegrad", Latitude}, {"længde", Longitude},  {"længdegrad", Longitude},
    {"zone", Zone},
    fn("og"), fn("på"), fn("til"), fn("fra"), fn("med"), fn("mellem"), fn("af"), fn("er"), fn("hvad"),
    fn("hvilken"), fn("hvilke"), fn("hvor"), fn("ved"), fn("som"), fn("den"), fn("det"), fn("ikke"), fn("eller"),
    qty("afstand", "distance"),     qty("areal", "area"),           qty("omkreds", "perimeter"),
    qty("midtpunkt", "midpoint"),   qty("hældning", "slope"),       qty("højde", "height"),
    qty("synlig", "visible"),       qty("målestok", "scale"),       qty("tæthed", "density"),
    qty("retning", "direction"),    qty("koordinater", "coordinates"), qty("grader", "degrees"),
    qty("minutter", "minutes"),     qty("sekunder", "seconds"),     qty("decimalgrader", "decimal"),
    par("centralmeridian", "central meridian"),     par("skalafaktor", "scale factor"),
    {"hvad", Asking},        {"hvor", Asking},        {"hej", Greeting},       {"tak", Greeting},
};

// ---- Swedish -----------------------------------------------------------------
// "59° 20' N, 18° 04' Ö". ("O" for öst where Ö cannot be typed stands in
// no row: a Swedish question settles a language in which "O" says nothing,
// and it is refused rather than read as the Spanish west.)
constexpr VocabularyRow kSwedish[] = {
    {"norr", North},         {"nord", North},         {"söder", South},        {"syd", South},
    {"öster", East},         {"öst", East},           {"ost", East},           {"väster", West},
    {"väst", West},          {"nordlig", North},      {"sydlig", South},       {"östlig", East},
    {"västlig", West},       {"N", North, kLetter},   {"S", South, kLetter},   {"Ö", East, kLetter},
    {"V", West, kLetter},    {"latitud", Latitude},   {"breddgrad", Latitude},
    {"longitud", Longitude}, {"längdgrad", Longitude}, {"zon", Zone},
    fn("och"), fn("på"), fn("till"), fn("från"), fn("med"), fn("mellan"), fn("av"), fn("är"), fn("vad"),
    fn("vilken"), fn("vilka"), fn("vid"), fn("som"), fn("den"), fn("det"), fn("inte"), fn("eller"), fn("för"),
    qty("avstånd", "distance"),     qty("omkrets", "perimeter"),
    qty("mittpunkt", "midpoint"),   qty("lutning", "slope"),        qty("höjd", "height"),
    qty("synlig", "visible"),       qty("skala", "scale"),          qty("täthet", "density"),
    qty("riktning", "direction"),   qty("koordinater", "coordinates"), qty("grader", "degrees"),       qty("minuter", "minutes"),      qty("sekunder", "seconds"),
    {"vad", Asking},         {"hur", Asking},         {"hej", Greeting},       {"tack", Greeting},
};

// The order must be that of the Language values, because language_name indexes this array with the
// value; a language out of place would be given another's name. The order also decides which
// language comes first in the results, and which row parameter_name_opening keeps when two names
// match at equal length.
constexpr std::array<LanguageVocabulary, kLanguageCount> kVocabularies = {{
    {Language::English, "English", kEnglish},
    {Language::German, "German", kGerman},
    {Language::French, "French", kFrench},
    {Language::Spanish, "Spanish", kSpanish},
    {Language::Portuguese, "Portuguese", kPortuguese},
    {Language::Italian, "Italian", kItalian},
    {Language::Dutch, "Dutch", kDutch},
    {Language::Norwegian, "Norwegian", kNorwegian},
    {Language::Danish, "Danish", kDanish},
    {Language::Swedish, "Swedish", kSwedish},
}};

// Separates the four points from the other coordinate words, so that direction_of does not take
// "latitude" or "zone" for a direction.
bool is_direction(WordClass c) { return c == North || c == South || c == East || c == West; }

// The rows of hemispheres, compass points and axes (not function words or quantities).
bool is_coordinate_word(WordClass c) {
    // The test lists what is left out, so a new WordClass counts as a coordinate word until it is
    // named here. It would then come back from word_meanings and help settled_languages to narrow
    // the language. Of the classes that class_name knows, the points, the axes, the two zone
    // classes, lakh and crore remain.
    return c != Function && c != Quantity && c != Parameter && c != And && c != NumberSign && c != ScaleJoin &&
           c != UnitArticle && c != Reference && c != Due && c != Towards && c != Determiner && c != Possessive && c != Times &&
           c != ClockAt && c != WorkedOn && c != PlainMethod && c != MarkedMethod && c != Keeping && c != Course && c != Condition &&
           c != HeightLabel && c != Asking && c != Greeting;
}

// The runs of letters of a text, in order ("l'antenne" is "l", "antenne").
std::vector<std::string> letter_runs(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    // after_digit describes the character just read, touches_digit the run being gathered: it is
    // set when the run's first letter follows a digit and holds until the run ends. A digit that
    // ends a run is tested on its own, so both "5a" and "D1" are dropped.
    bool touches_digit = false, after_digit = false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        const char32_t c = utf8_next(text, next);
        // An index that has not moved means that no character was read. One byte is stepped over,
        // as the loop would otherwise never end.
        if (next == i) {
            ++i;
            continue;
        }
        i = next;
        // The second range runs from "À" through the accented Latin letters up to U+024F, with the
        // multiplication and division signs, which lie among them, taken out. Letters of other
        // scripts end a run like a blank.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
        const bool digit = c >= '0' && c <= '9';
        if (letter) {
            utf8_append(word, c);
            touches_digit = touches_digit || after_digit;
        } else if (!word.empty()) {
            // letters run into digits make a code ("D1", "5a"), no word
            if (!touches_digit && !digit) out.push_back(word);
            word.clear();
            touches_digit = false;
        }
        // Set anew for each character read, so a blank between a number and its unit frees the
        // letters: "12 km" yields "km", while "12km" yields nothing.
        after_digit = digit;
    }
    // A run that reaches the end of the text has no later character to close it, so it is added
    // here under the same digit rule.
    if (!word.empty() && !touches_digit) out.push_back(std::move(word));
    return out;
}

// The languages whose table holds `word` as a row of `c`.
LanguageSet languages_with(std::string_view word, WordClass c) {
    // The folded word is compared with rows of either form, so a capital letter row such as "N"
    // cannot match here. Hemisphere letters have to go through word_meanings with
    // WordForm::Letter.
    const std::string lower = vocabulary_lower(word);
    LanguageSet out = 0;
    for (const LanguageVocabulary& v : kVocabularies) {
        for (const VocabularyRow& row : v.rows) {
            // Each language adds its own bit, and several matching rows of one language set it
            // just once. "zona" asked as a Zone gives Spanish, Portuguese and Italian.
            if (row.word_class == c && row.spelling == lower) out |= language_bit(v.language);
        }
    }
    return out;
}

// Gives a class its name in messages; disagreeing_meanings puts the compass points into its text
// this way. The switch has no default label, so a compiler that checks enum switches can point out
// a class without a name. A value outside the cases gives an empty name.
std::string_view class_name(WordClass c) {
    switch (c) {
    case North: return "north";
    case South: return "south";
    case East: return "east";
    case West: return "west";
    case Latitude: return "latitude";
    case Longitude: return "longitude";
    case Zone: return "zone";
    case BandZone: return "grid zone designator";
    case Lakh: return "lakh";
    case Crore: return "crore";
    case Function: return "function word";
    case Parameter: return "parameter";
    case And: return "and";
    case Quantity: return "quantity";
    case NumberSign: return "number sign";
    case ScaleJoin: return "scale join";
    case UnitArticle: return "unit article";
    case Reference: return "reference";
    case Due: return "due";
    case Towards: return "towards";
    case Determiner: return "determiner";
    case Possessive: return "possessive";
    case Times: return "times";
    case ClockAt: return "clock";
    case WorkedOn: return "worked on";
    case PlainMethod: return "plain method";
    case MarkedMethod: return "marked method";
    case Keeping: return "keeping";
    case Course: return "course";
    case Condition: return "condition";
    case HeightLabel: return "height label";
    case Asking: return "asking word";
    case Greeting: return "greeting";
    }
    return {};
}

}  // namespace

// The span views the constant tables themselves, so a caller may keep it, and the rows reached
// through it, without copying.
std::span<const LanguageVocabulary> language_vocabularies() { return kVocabularies; }

// The value is used as an index with no range check, so it has to be one of the languages listed
// in kVocabularies.
std::string_view language_name(Language l) { return kVocabularies[static_cast<std::size_t>(l)].name; }

// Folds the ASCII capitals and the Latin-1 capitals, which is enough for the accented letters of
// the tables. "Ö" is U+00D6, and adding 0x20 gives U+00F6, "ö". Capitals beyond Latin-1 stay as
// they are, so a table word that needs one folded would call for a change here.
std::string vocabulary_lower(std::string_view word) {
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        const std::size_t before = i;
        char32_t c = utf8_next(word, i);
        // When utf8_next does not move on, the rest of the word is dropped and the part folded so
        // far is returned; going round again would never end.
        if (i == before) break;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        // the Latin-1 capitals À to Þ, the multiplication sign aside
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 0x20;
        utf8_append(out, c);
    }
    return out;
}

// Returns one entry for each matching row, so a caller that wants a single meaning has to compare
// them, as direction_of does. Only coordinate words come back: "est" gives East for French and for
// Italian, and the French row that lists it as an asking word is passed over.
std::vector<WordMeaning> word_meanings(std::string_view word, WordForm form, LanguageSet among) {
    std::vector<WordMeaning> out;
    if (word.empty()) return out;
    // A letter is not folded, because its rows are spelled in capitals: "N" turned into "n" would
    // match none of them, and a small "o" or "e" in running text must not pass for a hemisphere.
    const std::string lower = form == WordForm::Word ? vocabulary_lower(word) : std::string(word);
    for (const LanguageVocabulary& v : kVocabularies) {
        // A set of 0 admits no language and gives no meanings. That is what a caller gets when it
        // passes on a settled_languages result whose words contradict each other.
        if ((among & language_bit(v.language)) == 0) continue;
        for (const VocabularyRow& row : v.rows) {
            if (row.form == form && row.spelling == lower && is_coordinate_word(row.word_class)) {
                // The pointer leads to a row of the constant tables and not to a copy, so it stays
                // good after the vector is gone.
                out.push_back({v.language, &row});
            }
        }
    }
    return out;
}

// Answers for words of every class, function words and greetings included, where word_meanings
// reports coordinate words only. Hemisphere letters do not count: "N" is folded to "n", which no
// row spells. "h" does count, as English lists it as a word for the height.
bool is_table_word(std::string_view word) {
    if (word.empty()) return false;
    const std::string lower = vocabulary_lower(word);
    for (const LanguageVocabulary& v : kVocabularies) {
        for (const VocabularyRow& row : v.rows) {
            if (row.form == WordForm::Word && row.spelling == lower) return true;
        }
    }
    return false;
}

// Starts from all languages and lets each coordinate word strike out those that do not list it. In
// "63,43 Norte / 10,39 Este" both words stand in the Spanish and the Portuguese table and no
// function word helps to choose, so those two languages are returned.
LanguageSet settled_languages(std::string_view text) {
    LanguageSet settled = kAllLanguages;
    bool any = false;
    for (const std::string& word : letter_runs(text)) {
        LanguageSet of = 0;
        bool english = false;
        for (const WordMeaning& m : word_meanings(word, WordForm::Word)) {
            of |= language_bit(m.language);
            english = english || m.language == Language::English;
        }
        // A word that English has too is passed over. "west" stands in the English, German and
        // Dutch tables, and counting it would strike out the other languages on the strength of a
        // word any question may borrow. Since only words foreign to English count, the first of
        // them removes English from the set.
        if (of == 0 || english) continue;
        // The set can only shrink. "sur", which is Spanish, and "sul", which is Portuguese, leave
        // 0 together, and no later word brings a language back; the 0 is then returned as it is.
        settled &= of;
        any = true;
    }
    // The function words are weighed over the whole text. With no coordinate word counted they are
    // the only evidence, and their answer is passed on even when it is 0. Otherwise they may
    // choose within the settled set but never add to it: if the two have nothing in common, the
    // coordinate words win.
    const LanguageSet written = written_languages(text);
    if (!any) return written;
    // the language the words are written in chooses among those the
    // coordinate words allow ("este" is Spanish or Portuguese)
    return (settled & written) != 0 ? static_cast<LanguageSet>(settled & written) : settled;
}

// Counts how many of the words are function words of each language. A word shared by several
// languages counts for each, and a repeated word counts again. "la distancia entre los puntos"
// gives Spanish 3 (la, entre, los), French 2, Portuguese 1 and Italian 1, so Spanish alone is
// returned.
LanguageSet written_languages(std::span<const std::string_view> words) {
    std::array<unsigned, kLanguageCount> counts{};
    for (std::string_view word : words) {
        const LanguageSet of = languages_with(word, Function);
        for (std::size_t l = 0; l < kLanguageCount; ++l) {
            // The bit position is taken for the language's value, so this relies on language_bit
            // setting bit l for the language whose value is l. The same holds where the result is
            // put together below.
            if (of & (1u << l)) ++counts[l];
        }
    }
    // English takes no part in the contest. Its count is the bar that the best of the others has
    // to pass, and its bit is never in the result.
    const unsigned english = counts[static_cast<std::size_t>(Language::English)];
    unsigned best = 0;
    for (std::size_t l = 0; l < kLanguageCount; ++l) {
        if (l != static_cast<std::size_t>(Language::English)) best = std::max(best, counts[l]);
    }
    // A single function word is too weak a sign: "de" alone is French, Spanish, Portuguese and
    // Dutch, and may be part of a name. A tie with English gives 0 as well, so a result of 0 means
    // "English or not known" and not "no language".
    if (best < 2 || best <= english) return 0;
    LanguageSet out = 0;
    for (std::size_t l = 0; l < kLanguageCount; ++l) {
        // Languages that share the highest count are all returned. "og" and "på" together count 2
        // for Norwegian and for Danish but 1 for Swedish, so the first two come back and the
        // caller has to cope with both.
        if (counts[l] == best && l != static_cast<std::size_t>(Language::English)) out |= static_cast<LanguageSet>(1u << l);
    }
    return out;
}

LanguageSet written_languages(std::string_view text) {
    // runs owns the strings that the views in words point into, so it has to live until the count
    // is done.
    const std::vector<std::string> runs = letter_runs(text);
    const std::vector<std::string_view> words(runs.begin(), runs.end());
    return written_languages(words);
}

// The word is folded first, and among limits the languages that may answer. A word can be of
// several classes at once: Spanish "por" is both a function word and a times word, so a yes for
// one class does not rule out another.
bool is_word_of(std::string_view word, WordClass c, LanguageSet among) { return (languages_with(word, c) & among) != 0; }

// The answer depends on the languages admitted: "die" is a function word when among holds German
// and none when it holds English alone.
bool is_function_word(std::string_view word, LanguageSet among) { return (languages_with(word, Function) & among) != 0; }

// Gives the English words for a foreign quantity word, in table order and without repeats. "kurs"
// has a German and a Norwegian row, both glossed "bearing", and yields one entry. The English
// table has no Quantity rows, so "distance" yields an empty list: callers have to know the English
// words themselves.
std::vector<std::string_view> quantity_glosses(std::string_view word, LanguageSet among) {
    const std::string lower = vocabulary_lower(word);
    std::vector<std::string_view> out;
    for (const LanguageVocabulary& v : kVocabularies) {
        if ((among & language_bit(v.language)) == 0) continue;
        for (const VocabularyRow& row : v.rows) {
            if (row.word_class != Quantity || row.spelling != lower) continue;
            if (std::find(out.begin(), out.end(), row.gloss) == out.end()) out.push_back(row.gloss);
        }
    }
    return out;
}

// The point is returned only when all matching rows agree on it. The letter "O" is East in German
// and Dutch but West in French, Spanish, Portuguese and Italian: among all languages the result is
// empty, among German alone it is East. Narrowing among, for instance with settled_languages, is
// thus what makes such a letter readable.
std::optional<WordClass> direction_of(std::string_view word, WordForm form, LanguageSet among) {
    std::optional<WordClass> found;
    for (const WordMeaning& m : word_meanings(word, form, among)) {
        if (!is_direction(m.row->word_class)) continue;
        // Rows that agree pass, as "nord" does with its six languages. The first row with another
        // point ends the search, since no later row could restore the agreement.
        if (found && *found != m.row->word_class) return std::nullopt;
        found = m.row->word_class;
    }
    // This is empty too when no row named a point, so the result alone does not tell an unknown
    // word from a disputed one. disagreeing_meanings does: its text is filled only for a disputed
    // word.
    return found;
}

// Words the conflict that leaves direction_of without an answer. For the letter "O" among all
// languages the text is "east in German and Dutch, west in French, Spanish, Portuguese and
// Italian". Pass the same form and languages as to direction_of, or the two may not match.
std::string disagreeing_meanings(std::string_view word, WordForm form, LanguageSet among) {
    // the languages of each point, in the order of the points
    std::string out;
    // Counts compass points and not languages, because several languages under one point are no
    // disagreement.
    std::size_t points = 0;
    for (WordClass c : {North, South, East, West}) {
        std::vector<std::string_view> names;
        for (const WordMeaning& m : word_meanings(word, form, among)) {
            if (m.row->word_class == c) names.push_back(language_name(m.language));
        }
        if (names.empty()) continue;
        ++points;
        if (!out.empty()) out += ", ";
        out += std::string(class_name(c)) + " in ";
        for (std::size_t n = 0; n < names.size(); ++n) {
            // Only the last of several names is joined with "and", the ones between with a comma.
            // A lone name gets neither, as n is then 0.
            if (n > 0) out += n + 1 == names.size() ? " and " : ", ";
            out += names[n];
        }
    }
    // With one point or none the languages agree or do not know the word, and the text gathered so
    // far is thrown away. An empty result therefore means that there is no conflict to tell of.
    return points > 1 ? out : std::string();
}

// Reads a direction word that English does not have. "nord" gives North, while "west" gives
// nothing although German and Dutch list it, because it has an English meaning. Only the
// coordinate words of English block a word in this way, as word_meanings reports no others.
std::optional<WordClass> other_language_direction(std::string_view word) {
    if (!word_meanings(word, WordForm::Word, language_bit(Language::English)).empty()) return std::nullopt;
    return direction_of(word, WordForm::Word);
}

// Gives the factor by which the number before the word is multiplied: "3.2 lakh" is 3.2 times
// 100000, or 320000, and "1.5 crore" is 15000000. 0.0 says that the word is no such count, so it
// has to be tested before it is used as a factor.
double number_group_value(std::string_view word) {
    for (const WordMeaning& m : word_meanings(word, WordForm::Word)) {
        if (m.row->word_class == Lakh) return 1e5;
        if (m.row->word_class == Crore) return 1e7;
    }
    return 0.0;
}

// The spelling is compared with its mark, so "no." and "n°" match and a bare "no" does not: the
// caller has to pass the mark along with the word. German alone lists "nr" without its point.
bool is_number_sign(std::string_view written) { return languages_with(written, NumberSign) != 0; }

// Possessives pass as well, so "our" and "the" get the same answer here; is_possessive tells them
// apart.
bool is_determiner(std::string_view word) {
    return languages_with(word, Determiner) != 0 || languages_with(word, Possessive) != 0;
}

// Narrower than is_determiner: "mein" passes, "der" does not.
bool is_possessive(std::string_view word) { return languages_with(word, Possessive) != 0; }

// The rows of this class are "par", "por", "per" and "bij". The English table has none, so "by"
// and "times" fail here and need a test of their own where they matter.
bool is_times_word(std::string_view word) { return languages_with(word, Times) != 0; }

// Holds for "at", "um" and "om" in any language. It says that the word can stand before a clock
// time, not that it does so here, since "at" stands before places just as well.
bool is_clock_word(std::string_view word) { return languages_with(word, ClockAt) != 0; }

// Holds for "on", "auf", "sur" and "op". "sur" is also the Spanish south, which this test does not
// weigh, so a caller for whom both readings are possible has to settle the language first.
bool is_worked_on_word(std::string_view word) { return languages_with(word, WorkedOn) != 0; }

// Holds for a function word of a language other than English that joins nothing. German "von" and
// French "de" pass. "und" and "par" are function words too but fail, as one is an "and" and the
// other a times word. "of" fails because only the English table has it.
bool ends_a_name_abroad(std::string_view word) {
    // Takes the English bit out of the full set; the cast turns the complement back into a
    // LanguageSet before the two are combined.
    const LanguageSet abroad = kAllLanguages & static_cast<LanguageSet>(~language_bit(Language::English));
    return is_function_word(word, abroad) && !is_and_word(word) && !is_times_word(word);
}

// Everyday words such as "to", "is" and "for" pass, so a yes carries weight only between the two
// lengths of a scale, as in "1 cm to 250 m".
bool is_scale_join_word(std::string_view word) { return languages_with(word, ScaleJoin) != 0; }

// Only the English table has rows of this class: "the", "a", "an" and "one". "der" fails here
// although is_determiner accepts it.
bool is_unit_article(std::string_view word) { return languages_with(word, UnitArticle) != 0; }

// The word is folded first, so "H" passes as "h" does. Some of these words are quantities as well:
// "Höhe" passes here and also has the gloss "height", so where it stands has to decide between a
// label and something asked for.
bool is_height_label(std::string_view word) { return languages_with(word, HeightLabel) != 0; }

// Zone counts as a coordinate word, so word_meanings can answer. "fuseau", "huso" and "fuso" pass;
// "gzd" has a class of its own and is left to is_band_zone_word.
bool is_zone_word(std::string_view word) {
    for (const WordMeaning& m : word_meanings(word, WordForm::Word)) {
        if (m.row->word_class == Zone) return true;
    }
    return false;
}

// Finds the projection parameter with which the text begins, in any of the languages, and returns
// its English name with its length. The length is in bytes of the text as given, so the caller can
// go on reading right after it: "Méridien central 3° E" gives "central meridian" and 17, as "é"
// takes two bytes. The text must start at the name, since leading blanks are not skipped.
std::optional<ParameterName> parameter_name_opening(std::string_view text) {
    std::optional<ParameterName> best;
    for (const LanguageVocabulary& v : kVocabularies) {
        for (const VocabularyRow& row : v.rows) {
            // The length test only spares the work on rows far longer than the text; the
            // comparison below decides.
            if (row.word_class != Parameter || row.spelling.size() > text.size() + 8) continue;
            // the text folded as the row is spelled, one character at a time
            std::size_t i = 0;
            // Grows until it is as long as the row's spelling. Taking whole characters keeps an
            // accented letter from being cut in two.
            std::string folded;
            while (i < text.size() && folded.size() < row.spelling.size()) {
                const std::size_t before = i;
                utf8_next(text, i);
                // A character that cannot be read ends the folding early. The folded text is then
                // shorter than the spelling, so the row fails the comparison below.
                if (i == before) break;
                folded += vocabulary_lower(text.substr(before, i - before));
            }
            if (folded != row.spelling) continue;
            // the name ends a word
            const char next = i < text.size() ? text[i] : ' ';
            // An ASCII letter, or a byte of a longer UTF-8 character, means that the word goes on;
            // a blank, a digit or a punctuation mark ends it. Thus the row "parallèles standard"
            // does not match the start of "parallèles standards", where an "s" follows, and the
            // row with the full plural does.
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next & 0x80) != 0) continue;
            // The longest name wins, and at equal length the earlier row stays. "falso este"
            // matches in the Spanish and the Portuguese table, and the gloss is "false easting" in
            // both.
            if (!best || i > best->length) best = ParameterName{row.gloss, i};
        }
    }
    return best;
}

// Compares the folded word with a short list instead of going through all the tables. The list
// keeps an entry per language for the same spelling, so "e" passes when among holds Spanish,
// Portuguese or Italian and fails when it holds French alone.
bool is_and_word(std::string_view word, LanguageSet among) {
    // the few words for "and", gathered once: every list reader asks of each word
    static const std::vector<std::pair<std::string_view, LanguageSet>> ands = [] {
        // C++ runs the initializer of a function's static once, even when several threads arrive
        // together, and the list is only read after that. Its views point into the constant
        // tables, so they need no copies.
        std::vector<std::pair<std::string_view, LanguageSet>> out;
        for (const LanguageVocabulary& v : kVocabularies) {
            for (const VocabularyRow& row : v.rows) {
                if (row.word_class == And) out.emplace_back(row.spelling, language_bit(v.language));
            }
        }
        return out;
    }();
    const std::string lower = vocabulary_lower(word);
    return std::any_of(ands.begin(), ands.end(),
                       [&](const auto& a) { return (a.second & among) != 0 && a.first == lower; });
}

// "gzd" is the one spelling of this class, so "GZD" passes once folded and "zone" does not. The
// two tests never both hold for a word, and a caller that takes either kind has to ask both.
bool is_band_zone_word(std::string_view word) {
    for (const WordMeaning& m : word_meanings(word, WordForm::Word)) {
        if (m.row->word_class == BandZone) return true;
    }
    return false;
}

// Degrees clockwise from north. North shares the default with every class that is no compass
// point, so a result of 0.0 does not prove a direction: the caller has to make sure of that first,
// for instance with direction_of.
double azimuth_of_point(WordClass direction) {
    switch (direction) {
    case East: return 90.0;
    case South: return 180.0;
    case West: return 270.0;
    default: return 0.0;
    }
}

// Expects a compass point. North and South give Latitude and anything else gives Longitude, even
// the class Latitude itself. The readers of hemispheres keep to this by passing only what
// direction_of returned.
WordClass axis_of(WordClass direction) { return direction == North || direction == South ? Latitude : Longitude; }

}  // namespace qv
