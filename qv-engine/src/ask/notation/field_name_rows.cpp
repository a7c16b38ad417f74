// The rows of the field's names (the format is described in field_names.hpp).
// A name no capability computes is listed so that a question naming it is
// refused by name rather than answered by whichever capability its values fit.
#include "qv-engine/src/ask/notation/field_names.hpp"

namespace qv {

namespace {

using enum FieldKind;

// Prose for the sixth value of a row: the projections named in place of one that has no
// capability, as in the Robinson, Equal Earth and Winkel tripel rows. The rows that use it have an
// empty fourth value, so this text is the only pointer they give to something computed. It holds
// display names parted by commas, not capability keys, and its four names are spelled exactly as
// the third value of their own rows. The choice follows usefulness more than geometry: Van der
// Grinten, Aitoff and HEALPix share it too. A name belongs here only while its own row still
// carries a capability.
constexpr std::string_view kPseudocylindrical = "Mollweide, sinusoidal, equirectangular, cylindrical equal-area";
// Two conics with a row and capabilities of their own, named for Bonne, polyconic, equidistant
// conic, Krovak and the bare word "conic". The Lambert conformal conic with one standard parallel
// uses it as well, although its name begins with the words of the computed Lambert row. That form
// has a row of its own with an empty fourth value, so the shared opening words must not be taken
// as the same projection: the computed row lists the forward and inverse keys, the other lists
// none. Shortening the longer name in the table would make the two rows claim the same words.
constexpr std::string_view kConic = "Lambert conformal conic, Albers equal-area conic";
// Named for Cassini and for the oblique Mercators (Swiss, Hotine and space oblique). The words in
// brackets tell the reader which value a transverse Mercator needs besides the coordinates. UTM
// carries no such note because a zone number already fixes its central meridian: zone 31 gives 6 x
// 31 - 183 = 3 degrees east. The text goes out as it stands, so the bracket is part of the
// sentence a reader sees and not a setting like the "projection=mercator" in a fourth value.
// Nothing may split this text on blanks in search of keys.
constexpr std::string_view kTransverse = "transverse Mercator (with its central meridian), UTM";
// Named for the oblique stereographic, geostationary, perspective, two-point equidistant and
// Dymaxion rows. Its five names match the third values of five computed rows, and each of those
// rows lists a forward key and no inverse one, so the text points to a conversion from latitude
// and longitude to the plane. "Polar stereographic" is written in full because the plain word
// "stereographic" is a name of that row while "oblique stereographic" has its own row without a
// capability; cutting it to "stereographic" would seem to offer the very projection that was just
// refused.
constexpr std::string_view kAzimuthal =
    "azimuthal equidistant, Lambert azimuthal equal-area, orthographic, gnomonic, polar stereographic";
// Named for Miller, Gall stereographic and the cylindrical stereographic. Equirectangular and
// cylindrical equal-area stand in the pseudocylindrical text too, so a change to the display name
// of either has to be made in both constants. Gall-Peters, Behrmann and Hobo-Dyer do not use this
// text: they are cylindrical equal-area projections told apart by their standard parallel alone
// (45 degrees for Gall-Peters, 30 for Behrmann), so their row names the computed capability
// instead. Web Mercator is listed apart from Mercator because the two have separate rows and
// separate keys.
constexpr std::string_view kCylindrical = "Mercator, equirectangular, cylindrical equal-area, Web Mercator";
// The two ellipsoids whose rows carry a setting in the fourth value ("ellipsoid=WGS84",
// "ellipsoid=GRS80"). The ellipsoid rows with an empty fourth value, such as Clarke 1866 or Airy
// 1830, put this text in the sixth. Datum rows use that same sixth place differently: there it
// holds the name of the datum's own ellipsoid, so NAD83 has "GRS80" and NAD27 has "Clarke 1866".
// Code that reads the sixth value must therefore look at the kind first. Another ellipsoid becomes
// available only when its row gets a setting and this text gets its name; doing one without the
// other makes the table contradict itself.
constexpr std::string_view kFigures = "WGS84, GRS80";
// The readable counterpart of kD8, with its three entries in the same order as the three keys
// there. The D-infinity, multiple flow direction and Rho8 rows pair the two: this text in the
// sixth place says what is computed, and kD8 in the eighth names the capabilities that must not
// answer for the method named. The pairing matters because these methods read the same elevation
// grid, so nothing in the values would show the difference. D8 sends all the flow of a cell to one
// neighbour, while D-infinity can divide it between two, and the accumulations then differ.
constexpr std::string_view kFlow = "D8 flow direction, D8 flow accumulation, the watershed of D8 directions";
// Sixth value of the terrain rows for slopes computed otherwise: the 4-cell slope, Prewitt, Wood,
// and the Sharpnack and Fleming-Hoffer row. It names two methods because slope and curvature come
// from different windows here. Zevenbergen and Thorne is therefore the right name for a curvature
// and the wrong one for a slope: its own row gives geo_terrain_curvature in the fourth place and
// sets the slope and hillshade keys as rivals in the eighth. Merging the two halves into one
// method name would blur the distinction on which that row rests.
constexpr std::string_view kSlope = "slope and aspect by Horn's method, curvature by Zevenbergen and Thorne";
// Capability keys parted by single blanks, not prose. The place in a row decides what the list
// means. In the fourth value, as in the row for diagonals of √2 cells, the named convention agrees
// with these three capabilities. In the eighth, as in the rows for diagonals of one cell, other
// direction codes, D-infinity or Rho8, they are the ones it conflicts with. With 10 m cells a
// diagonal step is about 14.14 m under the first convention and 10 m under the second, so moving
// the list from one place to the other would reverse the outcome.
constexpr std::string_view kD8 = "geo_d8_flow_direction geo_d8_flow_accumulation geo_watershed_delineation";

// Rivals of the two rows that say whether a location counts among its own neighbours. Both rows
// point to the same key, geo_local_getis_ord_gi, and differ only in the setting after it:
// statistic=gi_star when the location is included, statistic=gi when it is left out. The list is
// kept to the Getis-Ord pair because the phrases are loose. "Itself included" is also a name in
// the flow accumulation row, where it speaks of a cell, and adding other capabilities here would
// let a phrase about cells or neighbours weigh on statistics it says nothing about.
constexpr std::string_view kGetisFamily = "geo_getis_ord_general_g geo_local_getis_ord_gi";
// the statistics that read the same values and neighbours: one named is
// never answered by another
constexpr std::string_view kSameValuesAndNeighbours =
    "geo_morans_i geo_local_morans_i geo_bivariate_morans_i geo_gearys_c geo_getis_ord_general_g "
    "geo_local_getis_ord_gi";
// Eighth value of the interpolation rows, for computed and uncomputed methods alike. The three
// capabilities estimate a value at a place from sampled points, so the figures in a question fit
// any of them and the method's name has to decide. A row for a computed method names its own key
// in the fourth place while this list still holds all three: "idw" gives geo_idw_interpolation
// there and the whole family here. In the row for simple, universal or indicator kriging the
// fourth value is empty, so geo_ordinary_kriging appears only as a rival, although those names
// contain the word "kriging".
constexpr std::string_view kInterpolators = "geo_idw_interpolation geo_ordinary_kriging geo_trend_surface";
// The nine capabilities against which a one-sided or a permutation p-value is weighed. A normal z
// of 1.96 has a two-sided p of about 0.05 and a one-sided p of about 0.025, so giving one for the
// other is wrong by a factor of two with no outward sign. The list is kSameValuesAndNeighbours
// plus join counts, the quadrat test and the nearest neighbour index, written out again because
// only string literals join by standing side by side; named constants do not. The blank before the
// closing quote of a continued line is needed, or two keys would fuse into one.
constexpr std::string_view kTests =
    "geo_morans_i geo_local_morans_i geo_bivariate_morans_i geo_gearys_c geo_join_counts geo_getis_ord_general_g "
    "geo_local_getis_ord_gi geo_quadrat_test geo_nearest_neighbour_index";
// Rivals of the row for the n - 1 divisor. With ten points whose squared distances from the centre
// sum to 90, the divisor n gives a standard distance of sqrt(90 / 10) = 3 and the divisor n - 1
// gives sqrt(90 / 9) = 3.16, a difference no reader could trace afterwards. The list also limits
// the loose word "unbiased", one of that row's names: kriging, often described with the same word,
// is not in it. An ellipse without its small-sample correction is a separate matter with its own
// row, which names the ellipse alone.
constexpr std::string_view kCentres =
    "geo_mean_center_standard_distance geo_weighted_mean_center geo_standard_deviational_ellipse";

// the capabilities whose directions are true ones, clockwise from north
constexpr std::string_view kTrueDirections =
    "geo_look_angles geo_geodesic_destination geo_rhumb_line_inverse geo_rhumb_line_destination "
    "geo_standard_deviational_ellipse geo_slope_aspect_horn geo_hillshade geo_azimuthal_equidistant_forward";
// the capabilities whose directions are taken on the grid of the planar
// points they read, clockwise from its north (an aspect "from grid north"
// may be of a DEM whose rows are not the grid's: it stays a doubt)
constexpr std::string_view kGridDirections = "geo_standard_deviational_ellipse";
// the capabilities whose rows, columns, vertices or nodes are counted from 0
constexpr std::string_view kCountedFromZero =
    "geo_d8_flow_direction geo_d8_flow_accumulation geo_watershed_delineation geo_slope_aspect_horn geo_hillshade "
    "geo_terrain_curvature geo_douglas_peucker_simplification geo_network_connectivity_indices";

// Sixth value of the rows for weighted kappa, balanced accuracy and F scores, Tau, and quantity
// and allocation disagreement. All of these can be worked out from the same confusion matrix,
// which is why the answer has to say by name what is computed. With an agreement of 0.8, a kappa
// whose chance agreement from the margins is 0.3 is 0.5 / 0.7 = 0.71, while a Tau over four
// equally likely classes is 0.55 / 0.75 = 0.73: close enough to pass for one another. The first
// two rows set geo_classification_accuracy as the rival, the last two a "*".
constexpr std::string_view kAccuracies = "Cohen's kappa, overall, producer's and user's accuracies";
// The same three methods as kInterpolators in the same order, written for a reader where that list
// is written for matching. Only the rows with an empty fourth value use it: krigings other than
// the ordinary one, and splines, natural neighbour and the like. The rows for ordinary kriging and
// inverse distance weighting leave the sixth value empty, since they have a capability to offer. A
// method added to or taken from one constant has to be changed in the other as well, or a refusal
// would offer a method that is not there or pass over one that is.
constexpr std::string_view kInterpolatorNames = "inverse distance weighting, ordinary kriging, trend surface";
// Sixth value of the haversine, Andoyer-Lambert and Puissant rows, which name a formula and not
// just a distance. The formula changes the result: one degree along the equator is 111.19 km on a
// sphere of radius 6371 km but 111.32 km on WGS84, some 125 m apart. These rows therefore have an
// empty fourth value and a "*" in the eighth instead of a list of keys. Their names with "lambert"
// always carry another word, such as "formula" or "andoyer", which keeps them apart from the
// Lambert projections; a bare "lambert" is a name in no row.
constexpr std::string_view kGeodesics = "geodesics and rhumb lines on the ellipsoid, arcs along a parallel or a meridian";
// Rivals of the row for "spherical", "sphere" and "spherical earth": the thirteen projection keys
// for which that wording asks for a form that is not computed. Web Mercator, orthographic,
// gnomonic, equirectangular, Mollweide, cylindrical equal-area and Tissot keys are left out,
// because the wording does not contradict them. This matters for "spherical Mercator", which
// contains the word "spherical" but has its own row pointing to the Web Mercator and Tissot keys.
// Adding one of those keys here would set the two rows against each other. The opposite case, an
// ellipsoidal orthographic or gnomonic, is a separate row with a list of its own.
constexpr std::string_view kEllipsoidalProjections =
    "geo_mercator_forward geo_mercator_inverse geo_transverse_mercator_forward geo_utm_forward geo_utm_inverse "
    "geo_lambert_conformal_conic_forward geo_lambert_conformal_conic_inverse geo_albers_equal_area_forward "
    "geo_albers_equal_area_inverse geo_lambert_azimuthal_equal_area_forward geo_polar_stereographic_forward "
    "geo_azimuthal_equidistant_forward geo_sinusoidal_forward";
constexpr std::string_view kSlopeWindows = "geo_slope_aspect_horn geo_hillshade geo_terrain_curvature";
// Sixth value of the LOSH row, its only user. It tells the reader which statistics of spatial
// association are computed, and it does not hold them back: the "*" in that row's eighth place
// does that part. In keys it covers the six of kSameValuesAndNeighbours and join counts. The local
// Gi and Gi* are two names here but one key, geo_local_getis_ord_gi, told apart by its statistic
// setting, so the number of names in this sentence is not the number of capabilities.
constexpr std::string_view kAutocorrelation =
    "global, local and bivariate Moran's I, Geary's C, join counts, the general G and the local Gi and Gi*";
// Sixth value of the p-center, set covering, p-dispersion and capacitated rows. These problems
// take much the same distances and demands as the computed ones but optimise something else. If
// site A lies 1, 1 and 10 from three equal demands and site B lies 5 from each, the p-median picks
// A (a total of 12 against 15), while the p-center picks B (a largest distance of 5 against 10).
// The three names follow the order of the three keys that the capacitated row lists as rivals; the
// other rows carry a "*" there.
constexpr std::string_view kFacilities = "the p-median, the maximal covering location problem and the closest facility";

// Most rows are filled by position, so an empty {} or "" holds a place: dropping one would shift a
// list of rivals into another member, and since the members are mostly text it would still
// compile. Names are parted by "|", capability keys by blanks. Kinds stand without a prefix
// through the using enum above. Unit rows name their members instead and must keep the declared
// order. A unit row gives either a symbol or a detail that says why the length is uncertain, never
// both. Ares borrow the hectare with a scale: 250 ares x 0.01 = 2.5 ha.
constexpr FieldName kRows[] = {
    // projections computed here
    {Projection, "mercator", "Mercator",
     "geo_mercator_forward geo_mercator_inverse geo_tissot_indicatrix projection=mercator", "merc"},
    {Projection, "web mercator|pseudo mercator|google mercator|popular visualisation pseudo mercator",
     "Web Mercator", "geo_web_mercator_forward geo_web_mercator_inverse geo_web_map_tile", "webmerc"},
    // the web map's projection, or the Mercator on a sphere whose distortion Tissot's indicatrix gives
    {Projection, "spherical mercator", "spherical Mercator",
     "geo_web_mercator_forward geo_web_mercator_inverse geo_web_map_tile geo_tissot_indicatrix"},
    {Projection, "transverse mercator|gauss kruger|gauss krueger|gauss kruger projection", "transverse Mercator",
     "geo_transverse_mercator_forward", "tmerc"},
    {Projection, "universal transverse mercator|utm", "UTM",
     "geo_utm_forward geo_utm_inverse geo_utm_zone geo_mgrs_encode", "utm"},
    {Projection, "lambert conformal conic|lambert conic conformal|conformal conic"
     // French, Spanish and Portuguese, Italian, German
     "|conique conforme de lambert|conica conforme de lambert|conica conforme di lambert"
     "|lambertsche konforme kegelprojektion",
     "Lambert conformal conic",
     "geo_lambert_conformal_conic_forward geo_lambert_conformal_conic_inverse", "lcc"},
    {Projection, "albers|albers equal area|albers equal area conic|albers conic equal area|equal area conic",
     "Albers equal-area conic", "geo_albers_equal_area_forward geo_albers_equal_area_inverse", "aea"},
    {Projection, "lambert azimuthal equal area|lambert azimuthal|lambert equal area azimuthal"
     "|azimutale equivalente de lambert|azimutal equivalente de lambert|azimutale equivalente di lambert"
     "|lambertsche flachentreue azimutalprojektion",
     "Lambert azimuthal equal-area", "geo_lambert_azimuthal_equal_area_forward", "laea"},
    {Projection, "polar stereographic|universal polar stereographic|ups|stereographic"
     "|stereographique polaire|estereografica polar|stereografica polare|polare stereographische projektion",
     "polar stereographic",
     "geo_polar_stereographic_forward"},
    {Projection,
     "azimuthal equidistant|postel"
     "|azimutale equidistante|azimutal equidistante|mittabstandstreue azimutalprojektion|azimutale aquidistante",
     "azimuthal equidistant", "geo_azimuthal_equidistant_forward", "aeqd"},
    {Projection, "orthographic|orthographique|ortografica|orthographische projektion", "orthographic", "geo_orthographic_forward", "ortho"},
    {Projection, "gnomonic|gnomic|central projection|gnomonique|gnomonica|gnomonische projektion", "gnomonic", "geo_gnomonic_forward", "gnom"},
    {Projection, "equirectangular|plate carree|plate carrée|equidistant cylindrical|simple cylindrical",
     "equirectangular", "geo_equirectangular_forward geo_tissot_indicatrix projection=equirectangular", "eqc"},
    {Projection,
     "cylindrical equal area|lambert cylindrical|lambert cylindrical equal area|equal area cylindrical",
     "cylindrical equal-area",
     "geo_cylindrical_equal_area_forward geo_tissot_indicatrix projection=cylindrical_equal_area", "cea"},
    {Projection, "sinusoidal|sanson flamsteed", "sinusoidal",
     "geo_sinusoidal_forward geo_tissot_indicatrix projection=sinusoidal", "sinu"},
    {Projection, "mollweide|homolographic|homalographic|babinet", "Mollweide",
     "geo_mollweide_forward geo_tissot_indicatrix projection=mollweide", "moll"},

    // projections people name that nothing here computes
    {Projection, "robinson", "Robinson", "", "robin", kPseudocylindrical},
    {Projection, "equal earth", "Equal Earth", "", "eqearth", kPseudocylindrical},
    {Projection, "winkel tripel|winkel triple|winkel", "Winkel tripel", "", "wintri", kPseudocylindrical},
    {Projection, "eckert i", "Eckert I", "", "eck1", kPseudocylindrical},
    {Projection, "eckert ii", "Eckert II", "", "eck2", kPseudocylindrical},
    {Projection, "eckert iii", "Eckert III", "", "eck3", kPseudocylindrical},
    {Projection, "eckert iv|eckert 4", "Eckert IV", "", "eck4", kPseudocylindrical},
    {Projection, "eckert v|eckert 5", "Eckert V", "", "eck5", kPseudocylindrical},
    {Projection, "eckert vi|eckert 6", "Eckert VI", "", "eck6", kPseudocylindrical},
    {Projection, "eckert", "Eckert", "", "", kPseudocylindrical},
    {Projection, "miller cylindrical|miller", "Miller cylindrical", "", "mill", kCylindrical,
     "projection cylindrical map"},
    {Projection, "gall stereographic|gall", "Gall stereographic", "", "gall", kCylindrical,
     "projection stereographic"},
    // cylindrical equal-area projections by their standard parallel, which the question must give
    {Projection, "gall peters|peters|behrmann|hobo dyer|balthasart|smyth equal surface", "cylindrical equal-area",
     "geo_cylindrical_equal_area_forward", "", "", "projection"},
    {Projection, "van der grinten|vandergrinten", "Van der Grinten", "", "vandg", kPseudocylindrical},
    {Projection, "hammer|hammer aitoff", "Hammer", "", "hammer", kPseudocylindrical, "projection"},
    {Projection, "aitoff", "Aitoff", "", "aitoff", kPseudocylindrical},
    {Projection, "bonne", "Bonne", "", "bonne", kConic, "projection"},
    {Projection, "polyconic|american polyconic", "polyconic", "", "poly", kConic},
    {Projection, "equidistant conic|simple conic", "equidistant conic", "", "eqdc", kConic},
    {Projection, "lambert conformal conic alternative|lambert conformal conic with one standard parallel",
     "Lambert conformal conic with one standard parallel", "", "lcca", kConic},
    {Projection, "conic", "\"Conic projection\" alone", "", "", kConic, "projection a"},
    {Projection, "goode homolosine|interrupted goode homolosine|goode|homolosine", "Goode homolosine", "", "igh",
     kPseudocylindrical},
    {Projection, "times", "Times", "", "times", kPseudocylindrical, "projection"},
    {Projection, "natural earth", "Natural Earth", "", "natearth", kPseudocylindrical},
    {Projection, "kavrayskiy vii|kavraiskiy vii|kavrayskiy", "Kavrayskiy VII", "", "kav7", kPseudocylindrical},
    {Projection, "wagner", "Wagner", "", "", kPseudocylindrical, "projection"},
    {Projection, "craster parabolic|craster", "Craster parabolic", "", "crast", kPseudocylindrical},
    {Projection, "loximuthal", "loximuthal", "", "loxim", kPseudocylindrical},
    {Projection, "cassini soldner|cassini", "Cassini", "", "cass", kTransverse, "projection soldner grid"},
    {Projection, "oblique stereographic|double stereographic", "oblique stereographic", "", "sterea", kAzimuthal},
    {Projection, "swiss oblique mercator|swiss oblique cylindrical", "Swiss oblique Mercator", "", "somerc",
     kTransverse},
    {Projection, "oblique mercator|hotine oblique mercator|rectified skew orthomorphic|hotine", "oblique Mercator",
     "", "omerc", kTransverse},
    {Projection, "krovak", "Krovak", "", "krovak", kConic},
    {Projection, "geostationary satellite view|geostationary projection|geostationary satellite projection",
     "geostationary satellite view", "", "geos", kAzimuthal},
    {Projection, "near sided perspective|vertical perspective|general perspective|tilted perspective",
     "general perspective", "", "nsper", kAzimuthal},
    {Projection, "two point equidistant", "two-point equidistant", "", "tpeqd", kAzimuthal},
    {Projection, "dymaxion|fuller", "Dymaxion", "", "", kAzimuthal, "projection map"},
    {Projection, "collignon", "Collignon", "", "collg", kPseudocylindrical},
    {Projection, "mcbryde thomas", "McBryde-Thomas", "", "", kPseudocylindrical},
    {Projection, "quartic authalic", "quartic authalic", "", "qua_aut", kPseudocylindrical},
    {Projection, "healpix", "HEALPix", "", "healpix", kPseudocylindrical},
    {Projection, "space oblique mercator", "space oblique Mercator", "", "", kTransverse},
    {Projection, "cylindrical stereographic|braun", "cylindrical stereographic", "", "cyl_stere", kCylindrical,
     "projection stereographic"},

    // Statistics, interpolation methods, bearings, variants and conventions,
    // weighed against each reading: only their rivals are held back or refused.
    // statistics named by their method: the bare "Moran's I" is the global one
    {Statistic, "moran's i|morans i|moran i|global moran|global moran's i", "global Moran's I", "geo_morans_i", {}, {},
     {}, kSameValuesAndNeighbours},
    {Statistic, "local moran|local moran's i|lisa|local indicators of spatial association|moran scatterplot",
     "local Moran's I", "geo_local_morans_i", {}, {}, {}, kSameValuesAndNeighbours},
    {Statistic, "bivariate moran|bivariate moran's i|cross moran", "bivariate Moran's I", "geo_bivariate_morans_i",
     {}, {}, {}, kSameValuesAndNeighbours},
    {Statistic, "geary's c|gearys c|geary c|geary's ratio|geary ratio", "Geary's C", "geo_gearys_c", {}, {}, {},
     kSameValuesAndNeighbours},
    {Statistic, "gi *|g *|gi star|g star|getis ord gi *|getis ord gi star", "Gi*",
     "geo_local_getis_ord_gi statistic=gi_star", {}, {}, {}, kSameValuesAndNeighbours},
    // the Gi named apart from Gi*
    {Statistic, "plain gi|ordinary gi|simple gi|usual gi|unstarred gi", "the plain Gi",
     "geo_local_getis_ord_gi statistic=gi", {}, {}, {}, kSameValuesAndNeighbours},
    {Statistic, "getis ord gi|local gi|local g", "the local Gi", "geo_local_getis_ord_gi", {}, {}, {},
     kSameValuesAndNeighbours},
    {Statistic, "general g|global g|getis ord general g", "the general G", "geo_getis_ord_general_g", {}, {}, {},
     kSameValuesAndNeighbours},
    // a location counted among its own neighbours is what makes Gi*
    {Convention,
     "own neighbour|own neighbor|own neighbours|own neighbors|including each location itself|including itself|"
     "itself included|location itself included",
     "Gi* (each location its own neighbour)", "geo_local_getis_ord_gi statistic=gi_star", {}, {}, {}, kGetisFamily},
    // and one left out of its own neighbours makes the plain Gi
    {Convention,
     "not counted as its own neighbour|not counted as its own neighbor|not counted among its own neighbours|"
     "not counted among its own neighbors|not its own neighbour|not its own neighbor|not a neighbour of itself|"
     "not a neighbor of itself|excluded from its own neighbourhood|excluded from its own neighborhood|"
     "excluded from its own neighbours|excluded from its own neighbors|left out of its own neighbourhood|"
     "left out of its own neighborhood|excluding itself|itself excluded|location itself excluded",
     "Gi (each location left out of its own neighbours)", "geo_local_getis_ord_gi statistic=gi", {}, {}, {},
     kGetisFamily},
    // interpolation methods
    {Interpolation, "kriging|kriged|krige|ordinary kriging", "kriging", "geo_ordinary_kriging", {}, {}, {},
     kInterpolators},
    {Interpolation,
     "simple kriging|universal kriging|cokriging|co kriging|indicator kriging|regression kriging|kriging with a trend",
     "a kriging other than ordinary kriging", "", {}, kInterpolatorNames, {}, kInterpolators},
    {Interpolation, "idw|inverse distance weighting|inverse distance weighted|inverse distance",
     "inverse distance weighting", "geo_idw_interpolation", {}, {}, {}, kInterpolators},
    {Interpolation,
     "spline|splines|natural neighbour|natural neighbor|thin plate|nearest neighbour interpolation|triangulation",
     "an interpolation other than IDW, kriging or a trend surface", "", {}, kInterpolatorNames, {}, kInterpolators},
    // the rhumb line by its names: what a bearing from one point to another
    // is only when it is said
    {Bearing, "rhumb|loxodrome|loxodromic|constant|steady|unchanging|mercator sailing", "the rhumb line",
     "geo_rhumb_line_inverse geo_rhumb_line_destination", {}, {}, {},
     "geo_geodesic_midpoint geo_geodesic_destination"},
    // variants the capabilities do not compute
    {Variant, "n 1 divisor|divisor n 1|divided by n 1|divide by n 1|sample standard distance|unbiased",
     "the n - 1 divisor", "", {}, "the divisor n", {}, kCentres},
    {Variant, "one sided|one tailed|single tailed|upper tail|lower tail", "a one-sided p-value", "", {}, "two-sided p-values", {}, kTests},
    {Variant, "edge correction|edge corrected|ripley's isotropic|isotropic correction|border correction|toroidal",
     "an edge correction", "", {}, "no edge correction", {}, "geo_ripley_k geo_nearest_neighbour_index"},
    {Variant, "infinite line|extended line|whole line through", "distances to the infinite line", "", {}, "distances to the segment", {},
     "geo_douglas_peucker_simplification"},
    {Variant, "x 100|\u00d7 100|times 100|multiplied by 100|* 100", "a curvature times 100", "", {}, "curvature in 1/m", {},
     "geo_terrain_curvature"},
    {Variant, "cast shadow|cast shadows|shadow casting|shadows cast|in shadow", "cast shadows", "", {}, "hillshade without cast shadows", {},
     "geo_hillshade"},
    {Variant,
     "at zero lag|at lag 0|at lag zero|at zero distance|every lag including zero|all lags including zero|"
     "each lag including zero|including lag zero|including lag 0|including zero lag|including zero distance", "a nugget at zero lag", "", {}, "a variogram of 0 at zero distance", {},
     "geo_ordinary_kriging"},
    {Variant, "long way round|long way around|longer arc|the long way", "the longer arc along the parallel", "", {},
     "the shorter arc", {}, "geo_parallel_arc"},
    {Variant, "ellipsoidal|on the ellipsoid|ellipsoid", "an ellipsoidal indicatrix", "", {}, "the indicatrix on the sphere", {},
     "geo_tissot_indicatrix"},
    {Variant, "binning|binned|tilt|tilted|off nadir|oblique", "a camera that is tilted or bins its pixels", "", {}, "a nadir view without binning",
     {}, "geo_ground_sample_distance"},
    {Variant, "# leg of #|# lap of #|# leg each|# lap each", "a length made of several legs", "", {}, "one stated length", {}, "*"},
    {Variant, "nautical or statute|statute or nautical", "miles of an unknown kind", "", {}, "statute or nautical miles, said", {}, "*"},
    // conventions the capabilities follow: said, they are read as agreeing
    {Convention,
     "true bearing|true azimuth|true heading|true course|true track|true north|bearing true|azimuth true|"
     "heading true|course true|track true|# true|# \u00b0 true|( true )|clockwise from north|"
     "clockwise from true north|cw from north|degrees clockwise from north|measured clockwise from north",
     "true directions, clockwise from north", kTrueDirections},
    {Convention,
     "0 based|zero based|0 indexed|zero indexed|numbered from 0|numbered from zero|counted from 0|counting from 0|"
     "indexed from 0|indices from 0|row 0 is north|row 0 is the north|row 0 is the northern row|row 0 is the north row|"
     "row 0 is the top|row 0 is the top row|row 0 north|row 0 = north|row 0 at the top|row 0 to the north|"
     "row 0 is northernmost|column 0 is west|column 0 is the west|column 0 = west|col 0 is west",
     "numbers counted from 0", kCountedFromZero},
    {Convention,
     "no scale bar|no scalebar|no bar scale|without a scale bar|without scale bar|scale bar missing|"
     "scale bar is missing|missing scale bar|missing its scale bar|scale bar cut off|scale unknown|unknown scale|"
     "scale is unknown|scale not given|scale not known",
     "a map whose scale is not given", "geo_map_scale_from_distances"},
    {Convention,
     "\u221a2 \u00d7 cell size|\u221a2 x cell size|\u221a2 times the cell size|\u221a2 cell size|sqrt 2 \u00d7 cell size|"
     "sqrt 2 x cell size|sqrt(2) \u00d7 cell size|sqrt(2) x cell size|sqrt(2) times the cell size|"
     "diagonal distance \u221a2|diagonal distances \u221a2|diagonals \u221a2|diagonal \u221a2|"
     "diagonal distance \u221a2 \u00d7 cell size|diagonal distances \u221a2 \u00d7 cell size|"
     "diagonal distance sqrt(2) x cell size|diagonal distances sqrt(2) x cell size",
     "diagonal distances of \u221a2 cells", kD8},
    {Convention,
     "counting the cell itself|cell itself included|including the cell itself|cell itself counted|"
     "itself included|plus the cell itself",
     "an accumulation with the cell itself", "geo_d8_flow_accumulation"},

    // conventions the capabilities do not follow
    // a capability that reads planar coordinates (a point pattern, a DEM whose
    // row 0 is north) measures its directions from the north of that grid
    {Convention,
     "grid azimuth|grid bearing|grid north|clockwise from grid north|cw from grid north|"
     "degrees clockwise from grid north|measured clockwise from grid north",
     "a grid direction", kGridDirections, {}, "true directions", {}, "*"},
    {Convention, "magnetic bearing|magnetic azimuth|magnetic north", "a magnetic direction", "", {}, "true directions",
     {}, "*"},
    {Convention, "counter clockwise|counterclockwise|anticlockwise|anti clockwise|ccw", "angles counter-clockwise",
     "", {}, "angles clockwise from north", {}, kTrueDirections},
    {Convention,
     "not counting the cell itself|cell itself not included|cell itself not counted|excluding the cell itself|"
     "not including the cell itself|without the cell itself|cell itself excluded|upstream cells only",
     "an accumulation without the cell itself", "", {}, "the accumulation with the cell itself", {},
     "geo_d8_flow_accumulation"},
    {Convention, "1 based|one based|numbered from 1|counting from 1|count from 1|numbered from one",
     "numbers counted from 1", "", {}, "numbers counted from 0", {}, "*"},
    {Convention, "other way|opposite direction|reverse direction|reversed|runs backwards|from the target",
     "a profile running from the target", "", {}, "a profile from the observer", {}, "geo_line_of_sight_profile"},
    {Convention, "black 0|black = 0|0 = black|white = 1|1 = white|white 1", "black as 0 and white as 1", "", {}, "black as 1 and white as 0",
     {}, "geo_join_counts"},
    {Convention, "lag of x|lagged x|x lag", "y against the lag of x", "", {}, "x against the lag of y", {}, "geo_bivariate_morans_i"},
    {Convention, "counting links|number of links|link count|counting edges|number of edges|topological distance",
     "a count of links on edges with lengths", "", {}, "the edges' lengths", {}, "geo_shimbel_index", true},
    {Convention, "other residents|majority", "counts of another group than the whole", "", {}, "the totals of each unit", {},
     "geo_segregation_exposure geo_segregation_evenness"},
    {Convention,
     "no refraction|without refraction|ignoring refraction|ignore refraction|neglecting refraction|"
     "neglect refraction|refraction ignored|refraction neglected",
     "curvature without refraction", "", {}, "curvature with refraction, or neither", {}, "geo_line_of_sight_profile"},
    {Convention, "tms|y from the south|y from south|y counted from the south", "a TMS tile row", "", {}, "XYZ tile rows", {},
     "geo_web_map_tile"},
    {Convention,
     "without the last|except the last|excluding the last|leave out the last|leaving out the last|all but the last|"
     "but not the last|without the first|except the first|excluding the first|leave out the first",
     "a point left out of the list", "", {}, "every point listed", {}, "*"},

    // variants and conventions of single capabilities, each refused by name
    {Variant,
     "no small sample correction|without small sample correction|without the small sample correction|"
     "without a small sample correction|uncorrected ellipse|plain divisor n|divisor n only",
     "an ellipse without the small-sample correction", "", {}, "the ellipse with the small-sample factor 2n/(n - 2)",
     {}, "geo_standard_deviational_ellipse"},
    {Variant,
     "permutation|permutation test|permutation p value|permutation inference|pseudo p|pseudo p value|"
     "random permutation|monte carlo|conditional randomisation|conditional randomization",
     "a permutation p-value", "", {}, "p-values under normality or randomisation", {}, kTests},
    {Variant, "donnelly|donnelly's|donnelly's correction|donnelly correction", "Donnelly's edge correction", "", {},
     "no edge correction", {}, "geo_nearest_neighbour_index geo_ripley_k"},
    {Variant, "evans|evans'|evans young|evans' method|evans young method|shary|florinsky|wood's method",
     "the Evans-Young method", "", {}, "curvature and slope of this program's own windows", {},
     "geo_terrain_curvature geo_slope_aspect_horn"},
    {Convention,
     "from the far end|listed from the far end|far end first|my position is the last|observer is the last|"
     "observer at the end|observer last|observer is the last point|starts at the target|starting at the target",
     "a profile running from the target", "", {}, "a profile from the observer", {}, "geo_line_of_sight_profile"},
    {Variant, "wilson|wilson's|wilson 2007|wilson et al|mean absolute difference", "Wilson's ruggedness index", "", {},
     "Riley's terrain ruggedness index", {}, "geo_terrain_ruggedness"},
    {Variant,
     "weighted kappa|quadratic weighted kappa|linear weighted kappa|quadratic weights|linear weights|fleiss|"
     "fleiss' kappa",
     "a weighted kappa", "", {}, kAccuracies, {},
     "geo_classification_accuracy"},
    {Variant,
     "balanced accuracy|f1|f1 score|f score|f measure|matthews|mcc|intersection over union|iou|jaccard",
     "a balanced accuracy or F score", "", {}, kAccuracies, {},
     "geo_classification_accuracy"},
    {Variant,
     "al lettering|al scheme|al letters|al lettering scheme|aa lettering|aa scheme|aa letters|old lettering|"
     "old letters|old lettering scheme|bessel era|old mgrs|older mgrs",
     "the old MGRS lettering", "", {}, "the current (AA) MGRS lettering", {}, "geo_mgrs_encode"},
    {Variant,
     "rhumb midpoint|rhumb line midpoint|midpoint on the rhumb|midpoint along the rhumb|loxodromic midpoint|"
     "mid latitude|middle latitude|averaging the coordinates|average of the coordinates|averaging coordinates|"
     "mean of the coordinates",
     "a rhumb-line or averaged midpoint", "", {}, "the geodesic midpoint", {}, "geo_geodesic_midpoint"},
    {Variant,
     "full width at half maximum|full width half maximum|fwhm|half width at half maximum|hwhm",
     "a bandwidth as a width at half maximum", "", {}, "a bandwidth as the kernel's scale", {}, "geo_kernel_density"},
    {Variant,
     "robust|huber|bisquare|biweight|tukey|irls|iteratively reweighted|least absolute|lad regression|"
     "weighted least squares",
     "a robust or weighted fit", "", {}, "the ordinary least-squares fit", {}, "geo_trend_surface"},
    // the segregation's entropy index is Theil's H; his T is an inequality's
    {Variant,
     "theil t|theil's t|theil t index|theil's t index|ge 1|ge(1)|ge 0|ge(0)|generalised entropy|generalized entropy|"
     "mean log deviation|atkinson",
     "a Theil T or generalised entropy index", "", {}, "dissimilarity, Gini and Theil's H", {},
     "geo_segregation_evenness geo_segregation_exposure"},
    // a list of counts labelled as the rest ("everyone else = 1050, ..."), not
    // the rest as the other side of an interaction index ("exposure to everyone else")
    {Convention,
     "everyone else #|everyone else = #|everyone else : #|everybody else #|everybody else = #|"
     "everybody else : #|all others #|all others = #|all others : #|rest of the population #|"
     "rest of the population = #|rest of the population : #|non minority #|non minority = #|"
     "non minority : #|nonminority #|nonminority = #|nonminority : #|remaining residents #|"
     "remaining residents = #|remaining residents : #",
     "counts of another group than the whole", "", {}, "the totals of each unit", {},
     "geo_segregation_exposure geo_segregation_evenness"},

    // methods people name that nothing here computes: the capability whose
    // values they fit would answer another method
    {Variant, "haversine|haversine formula|haversine distance|spherical law of cosines", "the haversine formula", "", {},
     kGeodesics, {}, "*"},
    {Variant, "andoyer|andoyer lambert|lambert andoyer|andoyer's method|andoyer lambert formula|lambert's formula|"
     "lambert formula|lambert's method for long lines|thomas formula|thomas' formula",
     "the Andoyer-Lambert formula", "", {}, kGeodesics, {}, "*"},
    {Variant, "puissant|puissant's|puissant's method|puissant formula|puissant's formula", "Puissant's formula", "", {},
     kGeodesics, {}, "*"},
    // the curvature of Zevenbergen and Thorne is the one computed from these differences
    {Terrain, "4 cell|four cell|4 cell method|four cell method|ritter|ritter's|ritter's method|rook's case|rook case|"
     "central difference|central differences|centred difference|centered difference|centred differences|"
     "centered differences|second order finite difference|2nd order finite difference",
     "the 4-cell (Ritter's) slope", "", "", kSlope, {}, "geo_slope_aspect_horn geo_hillshade"},
    {Terrain, "prewitt|prewitt's|prewitt operator|prewitt kernel", "the Prewitt operator", "", "", kSlope, {}, kSlopeWindows},
    {Terrain, "wood 1996|wood's slope|wood slope|wood's algorithm|wood's quadratic|wood's landserf|landserf",
     "Wood's quadratic slope", "", "", kSlope, {}, kSlopeWindows},
    {Variant,
     "multidirectional|multi directional|multidirectional hillshade|multidirectional shading|multiple illumination|"
     "multiple light sources|several light sources|mdow|multiple azimuths|several azimuths|four azimuths|"
     "several sun azimuths|combined hillshade",
     "a multidirectional hillshade", "", {}, "hillshade from one sun", {}, "geo_hillshade"},
    {Variant, "swiss hillshade|swiss shading|swiss style|swiss relief|swiss relief shading|imhof", "Swiss hillshade", "",
     {}, "hillshade from one sun", {}, "geo_hillshade"},
    {Statistic, "losh|local spatial heteroskedasticity|local spatial heteroscedasticity", "LOSH", "", {},
     kAutocorrelation, {}, "*"},
    {Variant, "p center|p centre|p center problem|p centre problem|vertex p center|vertex p centre|minimax location",
     "the p-center problem", "", {}, kFacilities, {}, "*"},
    {Variant, "lscp|location set covering|location set covering problem|set covering|set covering problem",
     "the location set covering problem (LSCP)", "", {}, kFacilities, {}, "*"},
    {Variant, "p dispersion|p dispersion problem|maximum dispersion|max dispersion|maxian|anti covering|maximin",
     "the p-dispersion problem", "", {}, kFacilities, {}, "*"},
    {Variant, "capacitated|capacitated p median|capacitated facility location|single source capacitated",
     "a capacitated location problem", "", {}, kFacilities, {},
     "geo_p_median geo_maximal_covering_location geo_closest_facility"},
    // a name that starts with digits is one word in capitals ("3SFCA") and a number and a word in lower case
    {Variant,
     "3SFCA|3sfca|e2sfca|m2sfca|k2sfca|g2sfca|kd2sfca|h2sfca|i2sfca|enhanced 2SFCA|enhanced 2sfca|enhanced two step|"
     "modified 2SFCA|modified 2sfca|modified two step|three step floating catchment|3 step floating catchment|"
     "kernel density 2SFCA|kernel density 2sfca|gaussian 2SFCA|gaussian 2sfca|variable catchment|"
     "2SFCA with distance decay|2sfca with distance decay|distance decay 2SFCA|distance decay 2sfca",
     "a floating catchment other than the plain two-step (2SFCA)", "", {}, "the two-step floating catchment (2SFCA)",
     {}, "*"},
    {Variant,
     "land surface temperature|lst|surface temperature|emissivity|split window|single channel algorithm|mono window",
     "land surface temperature", "", {}, "brightness temperature at the sensor", {}, "*"},
    {Variant, "tau|tau coefficient|tau index|kendall's tau|kendall tau|ma and redmond", "the Tau coefficient", "", {},
     kAccuracies, {}, "*"},
    {Variant, "quantity disagreement|allocation disagreement|pontius", "quantity and allocation disagreement", "", {},
     kAccuracies, {}, "*"},
    {Variant,
     "l ( d ) - d|l ( r ) - r|l ( t ) - t|l ( h ) - h|l minus d|l minus r|l ( d ) minus d|l ( r ) minus r|"
     "l minus the distance|l ( d ) minus the distance|centred l|centered l|l function minus",
     "L(d) - d", "", {}, "K(d) and L(d)", {}, "*"},
    {Variant, "newling|newling's|newling's model|newling's density|newling model|quadratic exponential",
     "Newling's density model", "", {}, "Clark's negative exponential model", {}, "*"},
    {Variant, "tanner sherratt|tanner's model|sherratt|sherratt's|sherratt model|gaussian density model|normal density model",
     "Sherratt's (Gaussian) density model", "", {}, "Clark's negative exponential model", {}, "*"},
    {Variant, "smeed|smeed's|smeed's model|smeed model|inverse power density|power law density",
     "Smeed's density model", "", {}, "Clark's negative exponential model", {}, "*"},
    {Variant,
     "ellipsoidal orthographic|orthographic on the ellipsoid|orthographic ellipsoidal|ellipsoidal gnomonic|"
     "gnomonic on the ellipsoid|gnomonic ellipsoidal",
     "an ellipsoidal orthographic or gnomonic projection", "", {}, "the orthographic and gnomonic projections of a sphere",
     {}, "geo_orthographic_forward geo_gnomonic_forward geo_tissot_indicatrix"},
    // the projections computed on the ellipsoid only
    {Variant, "spherical|sphere|spherical form|spherical earth|spherical formulas|spherical version",
     "a projection on a sphere", "", {}, "the ellipsoidal form of this projection", {}, kEllipsoidalProjections},
    {Variant,
     "either direction|in either direction|either orientation|either way round|regardless of direction|"
     "direction free|reversed or not|in any direction",
     "a Frechet distance free of the routes' direction", "", {}, "the distance along both routes as listed", {},
     "geo_discrete_frechet_distance"},
    // the largest distance from a vertex of one line to the other line, which no capability computes
    {Variant, "hausdorff|hausdorff distance|hausdorff's|hausdorff metric", "the Hausdorff distance", "", {},
     "the discrete Frechet distance", {}, "*"},
    // the Frechet distance between the lines themselves, not their vertices
    {Variant, "continuous frechet|continuous fr\u00e9chet|frechet continuous", "the continuous Frechet distance", "",
     {}, "the discrete Frechet distance", {}, "geo_discrete_frechet_distance"},
    // tests, centres, positions and fits that no capability computes; their
    // neighbours read the same values and must not answer them
    {Variant, "kolmogorov smirnov|kolmogorov smirnoff|kolmogorov", "a Kolmogorov-Smirnov test", "", {},
     "the chi-square quadrat test", {}, "*"},
    {Variant,
     "weber point|weber problem|weber location|fermat weber|geometric median|spatial median|median centre|"
     "median center|l1 median|point of minimum aggregate distance",
     "the Weber point (geometric median)", "", {}, "the mean centre and the weighted mean centre", {}, "*"},
    // the cells of points nearest each point, which no capability draws
    {Variant,
     "thiessen|thiessen polygon|thiessen polygons|voronoi|voronoi polygon|voronoi polygons|voronoi cell|voronoi cells|"
     "voronoi diagram|voronoi tessellation|dirichlet tessellation|dirichlet cells|proximal polygons|delaunay|"
     "delaunay triangulation",
     "Thiessen (Voronoi) polygons", "", {}, "the area and compactness of a polygon given by its vertices", {}, "*"},
    {Variant, "pixel coordinates|pixel coordinate|pixel position|pixel offset|pixel x|pixel y|global pixel",
     "pixel coordinates of a web map", "", {}, "the tile column and row and the quadkey", {},
     "geo_web_map_tile geo_web_mercator_forward"},
    {Variant,
     "negative binomial|negbin|quasi poisson|zero inflated|ols on logs|ols on the logs|least squares on logs|"
     "least squares on the logs|regression on logs|regression on the logs|log linear ols|log ols",
     "a gravity model fitted otherwise than by Poisson regression", "", {}, "Poisson regression", {},
     "geo_gravity_model_poisson_fit"},
    // a path along a parallel is the parallel's arc, never the geodesic between its ends
    {Variant,
     "along the # parallel|along the #th parallel|along the #st parallel|along the #nd parallel|"
     "along the #rd parallel|follow the # parallel|follow the #th parallel|follow the #st parallel|"
     "follow the #nd parallel|follow the #rd parallel|following the # parallel|following the #th parallel|"
     "following the #nd parallel|along the parallel|along a parallel|along its parallel|along that parallel|"
     "along this parallel|follow the parallel|follows the parallel|following the parallel|along parallel #|"
     "along the parallel of|along latitude|along latitude #|follow latitude|following latitude|along the latitude|"
     "along a line of latitude|along the line of latitude|along its line of latitude|along the same latitude|"
     "along that latitude|at constant latitude|at a constant latitude|keeping the same latitude|"
     "keeping its latitude|stay on the parallel|stays on the parallel|staying on the parallel",
     "a path along a parallel", "geo_parallel_arc", {}, {}, {},
     "geo_geodesic_destination geo_geodesic_midpoint geo_geodesic_polygon_area"},
    // ways of writing directions, coordinates and grids that the capabilities
    // do not read, each refused by name: none is turned into the capability's
    // own without a guess at what else the question wrote that way
    {Convention,
     "west positive|positive west|positive westward|positive to the west|west longitudes positive|"
     "west longitude positive|longitudes positive west|longitude positive west|west is positive|"
     "east negative|negative east|negative to the east|east longitudes negative",
     "longitudes positive to the west", "", {}, "longitudes positive to the east", {}, "*"},
    {Convention, "polar distance|polar distances|colatitude|colatitudes|co latitude|co latitudes",
     "a polar distance (colatitude)", "", {}, "latitudes from the equator", {}, "*"},
    {Convention,
     "math convention|mathematical convention|math angle|mathematical angle|maths convention|maths angle|"
     "polar angle|standard position|cartesian angle|trigonometric angle|trig convention|from the x axis|"
     "from the positive x axis",
     "angles counter-clockwise from east", "", {}, "angles clockwise from north", {}, kTrueDirections},
    // a direction asked or given from another base: the results are from north
    {Convention,
     "azimuth from south|azimuth from the south|azimuths from south|azimuth measured from south|"
     "azimuth measured from the south|azimuths measured from south|measured from south|measured from the south|"
     "clockwise from south|clockwise from the south|azimuth from east|azimuth measured from east|"
     "measured from east|measured from the east|clockwise from east|clockwise from west|bearing from south|"
     "bearing measured from south|azimuth from west|measured from west",
     "directions from another base than north", "", {}, "true directions, clockwise from north", {}, kTrueDirections},
    {Convention, "ned|north east down|north , east , down|n , e , d|local ned|ned frame|ned coordinates",
     "a north-east-down frame", "", {}, "the east-north-up frame", {},
     "geo_geodetic_to_enu geo_enu_to_geodetic geo_look_angles"},
    {Convention,
     "taudem|r watershed|codes 0 7|codes 1 8|codes 0 to 7|codes 1 to 8|0 7 codes|1 8 codes|code 0 for east|"
     "code 1 for east and 2 for north|numbered 1 to 8|numbered 0 to 7",
     "another scheme of D8 codes", "", {}, "the codes 1 E, 2 SE, 4 S, 8 SW, 16 W, 32 NW, 64 N, 128 NE", {}, kD8},
    {Convention,
     "diagonal distance 1|diagonal distances 1|diagonal distance of 1|diagonal distances of 1|diagonals 1 cell|"
     "diagonal 1 cell|diagonal of 1 cell|diagonal distance of one cell|diagonal distances of one cell|"
     "diagonals as one cell|diagonals count as one cell|diagonals count as 1|diagonal steps of 1|"
     "diagonal step 1|diagonals are 1 cell|diagonals unscaled|diagonals not scaled|without \u221a2|no \u221a2",
     "diagonal distances of one cell", "", {}, "diagonal distances of \u221a2 cells", {}, kD8},
    {Convention,
     "zero at the ridges|0 at the ridges|zero at ridges|0 at ridges|ridges are 0|ridges are zero|ridges 0|"
     "ridges zero|ridge cells 0|ridge cells zero|ridge cells are 0|ridge cells are zero|ridge cells have 0|"
     "ridge cells get 0|ridge cells score 0|0 on the ridges|zero on the ridges|ridgetop cells 0|ridgetops 0|"
     "ridge cells at zero|ridge cells at 0|ridges at zero|ridges at 0|ridge cells of 0|ridges of 0",
     "an accumulation of 0 at the ridges", "", {}, "the accumulation with the cell itself", {},
     "geo_d8_flow_accumulation"},
    {Convention,
     "y from the bottom|y counted from the bottom|y from bottom|rows from the bottom|y up|y upward|y upwards|"
     "origin at the bottom left|origin bottom left|bottom left origin|y increases northward|y increasing north|"
     "y grows northward|tms scheme|tms convention",
     "a TMS tile row", "", {}, "XYZ tile rows", {}, "geo_web_map_tile"},
    {Convention,
     "( col , row )|( column , row )|col , row|column , row|( x , y ) cells|columns first|column major|"
     "column by column|listed by columns|written by columns|given by columns|transposed|transpose|"
     "each row is a column|each line is a column|rows are columns",
     "a grid written column by column", "", {}, "a grid written row by row from the north", {},
     "geo_d8_flow_direction geo_d8_flow_accumulation geo_watershed_delineation geo_slope_aspect_horn geo_hillshade "
     "geo_terrain_curvature geo_terrain_ruggedness"},

    // ellipsoids
    {Ellipsoid, "wgs 84|wgs 1984", "WGS84", "ellipsoid=WGS84", "WGS84"},
    {Ellipsoid, "grs 80|grs 1980", "GRS80", "ellipsoid=GRS80", "GRS80"},
    {Ellipsoid, "international 1924|international 1909|hayford", "International 1924", "", "intl", kFigures},
    {Ellipsoid, "international", "International 1924", "", "", kFigures, "ellipsoid spheroid"},
    {Ellipsoid, "clarke 1866", "Clarke 1866", "", "clrk66", kFigures},
    {Ellipsoid, "clarke 1880", "Clarke 1880", "", "clrk80", kFigures},
    {Ellipsoid, "clarke", "Clarke", "", "", kFigures, "ellipsoid spheroid on"},
    {Ellipsoid, "bessel 1841", "Bessel 1841", "", "bessel", kFigures},
    {Ellipsoid, "bessel", "Bessel 1841", "", "", kFigures, "ellipsoid spheroid on"},
    {Ellipsoid, "airy 1830", "Airy 1830", "", "airy", kFigures},
    {Ellipsoid, "airy", "Airy 1830", "", "", kFigures, "ellipsoid spheroid on"},
    {Ellipsoid, "modified airy|airy modified", "modified Airy", "", "mod_airy", kFigures},
    {Ellipsoid, "krassowsky|krasovsky|krassovsky|krasowski|krassowski|krasovskiy", "Krassowsky", "", "krass",
     kFigures},
    {Ellipsoid, "everest 1830", "Everest 1830", "", "evrst30", kFigures},
    {Ellipsoid, "everest", "Everest 1830", "", "", kFigures, "ellipsoid spheroid on"},
    {Ellipsoid, "wgs 72|wgs 1972|epsg 4322", "WGS 72", "", "WGS72", kFigures},
    {Ellipsoid, "wgs 66|wgs 1966", "WGS 66", "", "WGS66", kFigures},
    {Ellipsoid, "grs 67|grs 1967", "GRS 67", "", "GRS67", kFigures},
    {Ellipsoid, "helmert 1906", "Helmert 1906", "", "helmert", kFigures},
    {Ellipsoid, "helmert", "Helmert 1906", "", "", kFigures, "ellipsoid spheroid on"},
    {Ellipsoid, "australian national", "Australian National", "", "aust_SA", kFigures},
    {Ellipsoid, "iag 75|iag 1975", "IAG 1975", "", "", kFigures},
    // figures people name that nothing here computes
    {Ellipsoid, "walbeck|walbeck 1819", "Walbeck", "", "walbeck", kFigures},
    {Ellipsoid, "nwl 9d|nwl 10d|nwl 9 d|nwl 10 d", "NWL 9D", "", "NWL9D", kFigures},
    {Ellipsoid, "wgs 60|wgs 1960", "WGS 60", "", "", kFigures},
    {Ellipsoid, "iers 2003|iers 1989|iers 1996|iers 2010", "IERS 2003", "", "", kFigures},
    {Ellipsoid, "fischer 1960|fischer 1968|modified fischer", "Fischer 1960", "", "fschr60", kFigures},
    {Ellipsoid, "sgs 85", "PZ-90", "", "SGS85", kFigures},

    // datums on the computed ellipsoids
    {Datum, "nad 83|nad 1983|north american datum 1983|csrs", "NAD83", "ellipsoid=GRS80", "NAD83", "GRS80"},
    {Datum, "etrs 89|etrs 1989|euref 89", "ETRS89", "ellipsoid=GRS80", "", "GRS80"},
    {Datum, "gda 94|gda 1994", "GDA94", "ellipsoid=GRS80", "", "GRS80"},
    {Datum, "gda 2020", "GDA2020", "ellipsoid=GRS80", "", "GRS80"},
    {Datum, "rgf 93|rgf 1993", "RGF93", "ellipsoid=GRS80", "", "GRS80"},
    {Datum, "nzgd 2000", "NZGD2000", "ellipsoid=GRS80", "", "GRS80"},
    {Datum, "itrf|itrf 2020|itrf 2014|itrf 2008|itrf 2005|itrf 2000|itrf 97|itrf 96", "ITRF", "ellipsoid=GRS80", "",
     "GRS80"},
    {Datum, "sirgas 2000|sirgas", "SIRGAS2000", "ellipsoid=GRS80", "", "GRS80"},
    {Datum, "jgd 2000|jgd 2011", "JGD2000", "ellipsoid=GRS80", "", "GRS80"},
    {Datum, "cgcs 2000", "CGCS2000", "ellipsoid=GRS80", "", "GRS80"},
    {Datum, "htrs 96", "HTRS96", "ellipsoid=GRS80", "", "GRS80"},

    // datums on ellipsoids nothing here computes
    {Datum, "ed 50|ed 1950|european datum 1950|ed 79|ed 87|epsg 4230", "ED50", "", "", "International 1924"},
    {Datum, "nad 27|nad 1927|north american datum 1927|epsg 4267", "NAD27", "", "NAD27", "Clarke 1866"},
    {Datum, "tokyo|epsg 4301", "Tokyo", "", "", "Bessel 1841", "datum on"},
    {Datum, "osgb 36|osgb 1936|ordnance survey great britain 1936|epsg 4277", "OSGB36", "", "OSGB36", "Airy 1830"},
    {Datum, "agd 66|agd 84|agd 1966|agd 1984|australian geodetic datum|epsg 4202|epsg 4203", "AGD66", "", "", "Australian National"},
    {Datum, "amersfoort|rd new|epsg 4289", "Amersfoort", "", "", "Bessel 1841"},
    {Datum, "dhdn|potsdam|deutsches hauptdreiecksnetz|epsg 4314", "DHDN", "", "potsdam", "Bessel 1841"},
    {Datum, "pulkovo 1942|pulkovo|sk 42|epsg 4284", "Pulkovo 1942", "", "", "Krassowsky"},
    {Datum, "beijing 1954|epsg 4214", "Beijing 1954", "", "", "Krassowsky"},
    {Datum, "xian 1980|xi an 1980|epsg 4610", "Xian 1980", "", "", "IAG 1975"},
    {Datum, "sad 69|south american datum 1969|epsg 4618|epsg 4291", "SAD69", "", "", "GRS 67"},
    {Datum, "nzgd 49|nzgd 1949|epsg 4272", "NZGD49", "", "nzgd49", "International 1924"},
    {Datum, "mgi|hermannskogel|epsg 4312", "MGI", "", "hermannskogel", "Bessel 1841"},
    {Datum, "ch 1903|epsg 4149", "CH1903", "", "", "Bessel 1841"},
    {Datum, "ireland 1965|tm 65|tm 75|epsg 4299|epsg 4300", "Ireland 1965", "", "ire65", "modified Airy"},
    {Datum, "indian 1975|kalianpur|epsg 4240", "Indian 1975", "", "", "Everest 1830"},
    {Datum, "arc 1960|adindan|epsg 4210|epsg 4201", "Arc 1960", "", "", "Clarke 1880"},
    {Datum, "pz 90|pz 90.02|pz 90.11|pe 90|sgs 90|epsg 4740", "PZ-90", "", "", "PZ-90"},
    // a doubt about the data given: no answer from values the question
    // itself does not trust
    {Convention,
     "may be wrong|might be wrong|could be wrong|may be incorrect|might be incorrect|may be a typo|might be a typo|"
     "may be off|might be off|possibly wrong|probably wrong|not sure about|not sure of|unsure about|is suspect|"
     "looks wrong|seems wrong|may be mistyped|might be mistyped|may be out of date|might be out of date|"
     "could be out of date|is out of date|are out of date|may be outdated|might be outdated|may be inaccurate|"
     "might be inaccurate|could be inaccurate|may be unreliable|might be unreliable|is unreliable|not verified|"
     "unverified|is questionable|are questionable|is doubtful|are doubtful",
     "a doubt about the given data", "", {}, "the values as given", {}, "*"},

    // terrain methods, weighed against each reading: flow is routed by D8
    // alone, slope by Horn's window and only curvature by Zevenbergen and
    // Thorne's
    {Terrain, "d infinity|dinf|tarboton", "D-infinity", "", "", kFlow, {}, kD8},
    {Terrain, "multiple flow direction|multiple flow directions|multiple direction flow|multi flow direction|mfd|fd8|"
              "triangular multiple flow direction",
     "multiple flow direction", "", "", kFlow, {}, kD8},
    {Terrain, "rho8|rho 8", "Rho8", "", "", kFlow, {}, kD8},
    {Terrain, "zevenbergen thorne|zevenbergen and thorne|zevenbergen", "Zevenbergen and Thorne",
     "geo_terrain_curvature", {}, {}, {}, "geo_slope_aspect_horn geo_hillshade"},
    // Evans-Young, Florinsky and Shary are the variants' row above
    {Terrain, "sharpnack|fleming hoffer|fleming and hoffer|maximum downhill slope|maximum downhill",
     "a slope other than Horn's", "", "", kSlope, {}, "geo_slope_aspect_horn geo_hillshade geo_terrain_curvature"},

    // words that change what the stated values are; the reader's last check
    // refuses a reading in which no rule read one of them
    {Exclusion,
     "exclude|excluding|except|except for|without|omit|omitting|drop|dropping|ignore|ignoring|remove|removing|"
     "minus|leaving out|leave out|left out|but not|apart from|all but|skip|skipping|discard|discarding|disregard|"
     "disregarding|not counting|aside from|excluded|dropped|removed|omitted|ignored|skipped|discarded|disregarded",
     "leaving out", ""},
    {Doubt, "maybe|perhaps|possibly", "a doubt", ""},
    // words that repeat or change a value after it is stated: no capability
    // reads them, so the value as stated would answer another question
    {Repeat,
     "same distance again|same length again|same amount again|same time again|same way again|same again|"
     "as far again|as much again|half as far again|half as much again|half again|and again|then again|once again|"
     "over again|once more|twice more|twice that|twice this|twice it|twice over|twice as far|twice as long|"
     "twice as much|twice the distance|twice the length|double it|double that|double this|double the distance|"
     "double the length|triple it|triple that|thrice that|half that|half of that|halve it|halve that|repeat it|"
     "repeat that|repeat this|do it again|go again|and back again|there and back",
     "a value repeated or changed after it is stated", ""},
    // units of measure written in words after a number: each read in the
    // units table's symbol of its exact definition, or refused where its
    // length depends on a foot the question does not say
    {.kind = Unit, .names = "us survey feet|us survey foot|us survey ft|survey feet|survey foot|us feet|us foot|us ft|"
                            "ftus|ft us|usft",
     .writes = "US survey feet", .unit = "ftUS"},
    {.kind = Unit, .names = "us survey miles|us survey mile|survey miles|survey mile|us statute miles|us statute mile",
     .writes = "US survey miles", .unit = "miUS"},
    {.kind = Unit, .names = "us survey chains|us survey chain|survey chains|survey chain",
     .writes = "US survey chains", .unit = "chUS"},
    {.kind = Unit, .names = "us survey links|us survey link|survey links|survey link",
     .writes = "US survey links", .unit = "lkUS"},
    {.kind = Unit, .names = "international chains|international chain", .writes = "international chains", .unit = "ch"},
    {.kind = Unit, .names = "international links|international link", .writes = "international links", .unit = "lk"},
    {.kind = Unit, .names = "clarke feet|clarke foot|clarke's feet|clarke's foot|clarkes feet|clarkes foot|"
                            "clarke ft|clarke's ft",
     .writes = "Clarke's feet", .unit = "ftCl"},
    {.kind = Unit, .names = "hectometres|hectometre|hectometers|hectometer", .writes = "hectometres", .unit = "hm"},
    {.kind = Unit, .names = "hectares|hectare", .writes = "hectares", .unit = "ha"},
    {.kind = Unit, .names = "ares", .writes = "ares", .unit = "ha", .unit_scale = 0.01},
    {.kind = Unit, .names = "chains|chain|gunter's chains|gunter's chain|gunters chains|gunter chains|ch",
     .writes = "chains",
     .detail = "a chain is 66 feet, and the international, US survey and Clarke's feet give it three lengths; "
               "give it in metres, or say which chain"},
    {.kind = Unit, .names = "furlongs|furlong", .writes = "furlongs",
     .detail = "a furlong is 660 feet, and the international and US survey feet give it two lengths; give it in "
               "metres"},
    {.kind = Unit, .names = "rods", .writes = "rods",
     .detail = "a rod is 16.5 feet of a foot the question does not say; give it in metres"},
    {.kind = Unit, .names = "leagues|league", .writes = "leagues",
     .detail = "a league has had many lengths; give it in metres, miles or nautical miles"},
    {.kind = Unit, .names = "indian feet|indian foot", .writes = "Indian feet",
     .detail = "the Indian foot has had several definitions; give it in metres"},
};

}  // namespace

// The one way to reach the rows from other files, since kRows sits in an unnamed namespace. The
// span is a view and copies nothing; its length comes from the array's type, so a new row is
// included without a count to update. The array is constexpr and lives as long as the program,
// which makes it valid to keep the span, or a name taken from a row, and to call this while
// another file's globals are still being initialised. The rows come in the order written above,
// which is grouped by topic and not sorted, so a binary search over them would fail.
std::span<const FieldName> field_names() { return kRows; }

// Tells whether a capability numbers its rows, columns, vertices or nodes from 0, by looking for
// its key in kCountedFromZero. That constant is also the fourth value of the "0 based" row, so the
// words a question may use and the answer given here rest on one list and cannot drift apart.
// "geo_hillshade" gives true; "geo_terrain_ruggedness" gives false, although it too reads a grid,
// because the list does not hold it. The key must be the bare name in the same case: with a
// setting added after a blank it would match nothing.
bool counts_from_zero(std::string_view key) {
    // The list is cut at blanks, the separator of capability keys; the "|" that parts the names in
    // a row does not occur in it. Comparing whole parts is what makes the test exact. A plain
    // search for the key inside the list would also accept a fragment such as "geo_d8_flow", which
    // begins two of the keys, or "geo_slope_aspect". The list is cut anew on each call, which is
    // small work for eight keys.
    for (std::string_view k : field_parts(kCountedFromZero, ' ')) {
        // Equality of two views compares length and characters, not addresses, so a key built at
        // run time matches the literal in the list. One match settles the question, and the order
        // of the keys in the list has no effect on the result.
        if (k == key) return true;
    }
    // Reached both for a capability that is not listed and for a key that names no capability at
    // all, and the caller cannot tell these apart. A new capability that counts from 0 therefore
    // gets false here until its key is added to kCountedFromZero, with a blank between it and its
    // neighbours.
    return false;
}

}  // namespace qv
