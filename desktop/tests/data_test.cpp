/*
 * Checks where the program keeps its data and how it reads its capability documents. The first
 * tests choose a data folder from a given environment and create it, with stricter rules in a
 * shared temporary place. The next feed small JSON texts to the index and catalog readers, which
 * return either the parsed value or an error text, so a test checks which one it holds before
 * using it. The last compare the shipped index and catalog with each other and with the model
 * pack.
 */
#include "desktop/src/app/data.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "desktop/tests/child_process.hpp"
#include "qv-engine/src/engine/answer_build.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {
namespace {

using test::TempDir;

// The map is captured by copy, so the lookup stays usable after the argument is gone. An unset
// name gives nullopt and a name set to "" gives an empty string, a difference the XDG_DATA_HOME
// cases rely on.
EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DataFolder, ChoiceFromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* path;
        bool shared;
    };
    // The order is XDG_DATA_HOME, then HOME, then TMPDIR, then /tmp. An empty XDG_DATA_HOME counts
    // as unset, while a relative one is taken as it stands. The flag is true only for the last two
    // places, which other users may share, and it selects the stricter rules of
    // create_data_folder.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/u"}}, "/x/qarven", false},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/qarven", false},
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/qarven", false},
        {{{"XDG_DATA_HOME", "rel"}}, "rel/qarven", false},
        {{{"TMPDIR", "/t"}}, "/t/qarven", true},
        {{}, "/tmp/qarven", true},
        {{{"XDG_DATA_HOME", ""}}, "/tmp/qarven", true},
    };
    for (const Case& c : cases) {
        DataFolderChoice choice = choose_data_folder(env_of(c.env));
        EXPECT_EQ(choice.path, c.path);
        EXPECT_EQ(choice.in_shared_temp, c.shared) << c.path;
    }
}

TEST(DataFolder, SharedTemporaryFallbackIsPrivateAndOthersFollowTheUmask) {
    TempDir dir;
    // A fixed umask makes the expected modes independent of whoever runs the tests: 0777 without
    // 022 is 0755. It belongs to the whole process, so it is put back once the folders are made.
    mode_t old_mask = ::umask(022);
    create_data_folder({dir.path / "tmp" / "qarven", true});
    create_data_folder({dir.path / "home" / ".local" / "share" / "qarven", false});
    ::umask(old_mask);
    struct stat st;
    ASSERT_EQ(::stat((dir.path / "tmp" / "qarven").c_str(), &st), 0);
    // The mask 0777 drops the file type bits of st_mode and leaves the permissions. The shared
    // folder must be 0700 although the umask alone would allow 0755.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir.path / "home" / ".local" / "share" / "qarven").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// In the shared temporary folder only a real folder of ours with mode 0700
// is used; whatever stood there before us is not.
TEST(DataFolder, SharedTemporaryFolderIsUsedOnlyWhenOursAndPrivate) {
    TempDir dir;
    // The target of the link case. It is private and ours, so that case can fail only because the
    // path itself is a link.
    std::filesystem::path ours = dir.path / "ours";
    ::mkdir(ours.c_str(), 0700);
    struct Case {
        const char* what;
        // Puts something at the path, or nothing, before create_data_folder sees it.
        std::function<void(const std::filesystem::path&)> before;
        bool usable;
    };
    // Where the mode matters, chmod follows mkdir because the umask cuts the bits mkdir is given,
    // and chmod sets them exactly. Even read access for the group alone, 0750, is enough for a
    // refusal.
    const Case cases[] = {
        {"made now", [](const std::filesystem::path&) {}, true},
        {"ours from an earlier run", [](const std::filesystem::path& p) { ::mkdir(p.c_str(), 0700); }, true},
        {"ours but open to all",
         [](const std::filesystem::path& p) {
             ::mkdir(p.c_str(), 0700);
             ::chmod(p.c_str(), 01777);
         },
         false},
        {"ours but readable by the group",
         [](const std::filesystem::path& p) {
             ::mkdir(p.c_str(), 0700);
             ::chmod(p.c_str(), 0750);
         },
         false},
        {"a link to a private folder of ours",
         [&](const std::filesystem::path& p) { std::filesystem::create_directory_symlink(ours, p); }, false},
        {"a file", [](const std::filesystem::path& p) { std::ofstream(p) << "x"; }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets a parent of its own, tmp0, tmp1 and so on, so that nothing left by one
        // case decides the next.
        std::filesystem::path path = dir.path / ("tmp" + std::to_string(n++)) / "qarven";
        // The parent must exist first, as mkdir in the step below makes only the last folder of a
        // path.
        std::filesystem::create_directories(path.parent_path());
        c.before(path);
        EXPECT_EQ(create_data_folder({path, true}), c.usable) << c.what;
    }
    // A folder of another user, as root can make one.
    if (::geteuid() == 0) {
        std::filesystem::path theirs = dir.path / "theirs" / "qarven";
        std::filesystem::create_directories(theirs);
        ::chmod(theirs.c_str(), 0700);
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(create_data_folder({theirs, true}));
    }
    // The user's own places are used whatever their mode.
    EXPECT_TRUE(create_data_folder({dir.path / "home" / "qarven", false}));
}

// With neither XDG_DATA_HOME nor HOME and a folder open to all at TMPDIR/qarven,
// the program logs nowhere instead of into that folder.
TEST(DataFolder, ProgramLogsNowhereWhenTheTemporaryFolderIsNotItsOwn) {
    TempDir dir;
    std::filesystem::path shared = dir.path / "qarven";
    ::mkdir(shared.c_str(), 0777);
    ::chmod(shared.c_str(), 01777);
    // The environment given here has neither HOME nor XDG_DATA_HOME, so the choice falls to
    // TMPDIR/qarven, the open folder made above.
    test::ChildRun r = test::run_program({"--theme", "dark"}, {{"TMPDIR", dir.path.string()}, {"PATH", "/usr/bin:/bin"}},
                                         dir.path);
    EXPECT_EQ(r.status, 1) << r.err;  // no window here
    EXPECT_FALSE(std::filesystem::exists(shared / "qarven.log"));
    // A program without a usable folder might fall back to a bare file name, so the current folder
    // is looked at as well.
    EXPECT_FALSE(std::filesystem::exists("qarven.log"));
}

TEST(DataFolder, FolderThatCannotBeCreatedIsNoError) {
    TempDir dir;
    // An ordinary file stands where a parent folder is needed, so creation must fail. Neither the
    // plain nor the shared branch may throw, since the program has to start without a data folder
    // too.
    std::ofstream(dir.path / "file") << "x";
    EXPECT_NO_THROW(create_data_folder({dir.path / "file" / "qarven", false}));
    EXPECT_NO_THROW(create_data_folder({dir.path / "file" / "qarven", true}));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "file" / "qarven"));
}

// [SECTION] Family index

constexpr const char* kRowObject =
    R"({"id":"geospatial_analytics","display":"Geo","field":"F","summary":"S","version":"1.5.0",)"
    R"("topics":[{"name":"T","caps":[["k","n","procedure"]]}],"extra":1})";
// Positions stand for id, display, field, summary, version and topics. Each topic is again a pair
// of name and capabilities.
constexpr const char* kRowArray = R"(["geospatial_analytics","Geo","F","S","1.5.0",[["T",[["k","n","procedure"]]]]])";

TEST(FamilyIndex, ObjectAndArrayFormsReadAlike) {
    for (std::string doc : {std::string("[") + kRowObject + "]", std::string("[") + kRowArray + "]"}) {
        auto read = read_family_index(doc);
        // The error text is fetched only if the check fails, and then the variant does hold a
        // string; otherwise std::get would throw.
        ASSERT_TRUE(std::holds_alternative<std::vector<IndexModel>>(read)) << std::get<std::string>(read);
        const auto& rows = std::get<std::vector<IndexModel>>(read);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].display, "Geo");
        ASSERT_EQ(rows[0].topics.size(), 1u);
        // A capability is a fixed triple of key, name and kind, compared here as a whole.
        EXPECT_EQ(rows[0].topics[0].caps[0], (IndexCap{"k", "n", "procedure"}));
    }
}

TEST(FamilyIndex, Faults) {
    struct Case {
        std::string doc;
        const char* error_part;
    };
    // An array row must have exactly six elements, so five and seven give the same error. The
    // object forms must have every named field, and a capability must have three parts. The last
    // document is a complete empty list followed by more text, which the JSON parser refuses with
    // a position.
    const Case cases[] = {
        {R"([["a","b","c","d","e"]])", "struct IndexModel with 6 elements"},
        {R"([{"id":"a","display":"b","field":"c","summary":"d","version":"e"}])", "missing field `topics`"},
        {R"([["a","b","c","d","e",[{"name":"T"}]]])", "missing field `caps`"},
        {R"([["a","b","c","d","e",[["T",[["k","n"]]]]]])", "a tuple of size 3"},
        {R"([["a","b","c","d",5,[]]])", "a string"},
        {R"([["a","b","c","d","e",[],1]])", "struct IndexModel with 6 elements"},
        {R"({"id":"a"})", "a sequence"},
        {R"([] x)", "at line 1"},
    };
    for (const Case& c : cases) {
        auto read = read_family_index(c.doc);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.doc;
        // Only a part of each message is fixed, so that the wording around it can change.
        EXPECT_NE(std::get<std::string>(read).find(c.error_part), std::string::npos)
            << c.doc << " -> " << std::get<std::string>(read);
    }
}

TEST(FamilyIndex, KeepsOnlyLinkedModelsInOrder) {
    // The unlinked row stands first, so a filter that merely kept the first row would fail here.
    auto read = read_family_index(std::string("[") + R"(["other","O","F","S","1.5.0",[]],)" + kRowArray + "]");
    auto kept = keep_linked_rows(std::get<std::vector<IndexModel>>(read));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].id, "geospatial_analytics");
    // An index in which no model is linked gives an empty list and no error.
    EXPECT_TRUE(keep_linked_rows(std::get<std::vector<IndexModel>>(read_family_index(R"([["x","O","F","S","1",[]]])")))
                    .empty());
}

// [SECTION] Model catalog

std::variant<ModelCatalog, std::string> catalog_with_cap(const std::string& cap) {
    return read_model_catalog(R"({"id":"m","display":"M","field":"skipped","topics":[1],"caps":{"k":)" + cap + "}}");
}

TEST(ModelCatalogReader, CapabilityDefaultsAndForms) {
    // A name is enough in either form. A short array is accepted here, unlike in an index row, and
    // whatever is not given comes out empty.
    for (const char* cap : {R"({"name":"N"})", R"(["N"])"}) {
        auto read = catalog_with_cap(cap);
        ASSERT_TRUE(std::holds_alternative<ModelCatalog>(read)) << std::get<std::string>(read);
        const CapData* c = find_cap(std::get<ModelCatalog>(read), "k");
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, "N");
        EXPECT_TRUE(c->kind.empty() && c->purpose.empty() && c->eq.empty() && c->conditions.empty());
        EXPECT_TRUE(c->cond_math.empty() && c->outputs.empty() && c->question.empty() && c->example.empty());
        EXPECT_FALSE(c->math);
        EXPECT_FALSE(c->target);
    }
    // Covers the optional parts at once: a null "math" or "target" reads as absent, outputs may be
    // objects or arrays in the same list, and an array output gives its symbol and then its
    // meaning.
    auto full = catalog_with_cap(
        R"({"name":"N","eq":[["√(1 + k",0],["2",1]],"math":null,"cond_math":[null,{"tag":"g","w":0.17}],)"
        R"("outputs":[{"symbol":"s","unit":"m"},["t","meaning"]],"example":{"a":["1",""],"a":["2","m"]},"target":null})");
    ASSERT_TRUE(std::holds_alternative<ModelCatalog>(full)) << std::get<std::string>(full);
    const CapData* c = find_cap(std::get<ModelCatalog>(full), "k");
    EXPECT_EQ(c->eq[1].level, 1);
    EXPECT_FALSE(c->math);
    ASSERT_EQ(c->cond_math.size(), 2u);
    // A null entry keeps its place in the list, so each formula stays at the position it was
    // written in.
    EXPECT_FALSE(c->cond_math[0]);
    EXPECT_EQ(qv::json_write(*c->cond_math[1]), R"({"tag":"g","w":0.17})");
    EXPECT_EQ(c->outputs[1].meaning, "meaning");
    EXPECT_EQ(c->example.at("a"), (std::pair<std::string, std::string>{"2", "m"}));  // the later entry
}

TEST(ModelCatalogReader, FaultsMakeTheDocumentUnreadable) {
    // Either the name is missing or a part has the wrong shape. The level in "eq" must be a whole
    // number from 0 to 255, so 256, -1 and 1.5 are refused, and an example value needs both its
    // text and its unit.
    for (const char* cap : {"[]", R"({"kind":"procedure"})", R"({"name":"N","eq":[["x",256]]})",
                            R"({"name":"N","eq":[["x",-1]]})", R"({"name":"N","eq":[["x",1.5]]})",
                            R"({"name":"N","example":{"a":["1"]}})", R"({"name":"N","caps":1,"outputs":[1]})"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(catalog_with_cap(cap))) << cap;
    }
    // The same strictness for the whole document: a missing "caps", a repeated "id" and text after
    // the closing brace each make it unreadable.
    EXPECT_TRUE(std::holds_alternative<std::string>(read_model_catalog(R"({"id":"m","display":"M"})")));
    EXPECT_TRUE(std::holds_alternative<std::string>(read_model_catalog(R"({"id":"m","id":"m","display":"M","caps":{}})")));
    EXPECT_TRUE(std::holds_alternative<std::string>(read_model_catalog(R"({"id":"m","display":"M","caps":{}} x)")));
}

// The JSON reader keeps the later of two equal keys; that is right for the
// maps but a record that names a field twice is refused.
TEST(ModelCatalogReader, KeyGivenTwice) {
    auto twice_in_record = catalog_with_cap(R"({"name":"N","purpose":"a","purpose":"b"})");
    ASSERT_TRUE(std::holds_alternative<std::string>(twice_in_record));
    EXPECT_EQ(std::get<std::string>(twice_in_record), "duplicate field `purpose`");
    // The rule holds for nested records as well: an output that names its unit twice spoils the
    // whole catalog, even if its capability is written as an array, as in the next check.
    EXPECT_TRUE(std::holds_alternative<std::string>(catalog_with_cap(R"({"name":"N","outputs":[{"unit":"m","unit":"s"}]})")));
    EXPECT_TRUE(std::holds_alternative<std::string>(catalog_with_cap(R"(["N","","",[],null,[],[],[{"symbol":"a","symbol":"b"}]])")));
    // Maps and kept JSON values may repeat keys.
    auto in_maps = read_model_catalog(
        R"({"id":"m","display":"M","caps":{"k":{"name":"A","math":{"t":1,"t":2},"example":{"a":["1",""],"a":["2",""]}},)"
        R"("k":{"name":"B","cond_math":[{"x":1,"x":2}]}},"explain":{"k":{"short":"s"},"k":{"short":"t"}}})");
    ASSERT_TRUE(std::holds_alternative<ModelCatalog>(in_maps)) << std::get<std::string>(in_maps);
    EXPECT_EQ(find_cap(std::get<ModelCatalog>(in_maps), "k")->name, "B");
    EXPECT_EQ(find_explain(std::get<ModelCatalog>(in_maps), "k")->short_text, "t");
    auto index = read_family_index(R"([{"id":"a","id":"a","display":"b","field":"c","summary":"d","version":"e","topics":[]}])");
    ASSERT_TRUE(std::holds_alternative<std::string>(index));
    EXPECT_EQ(std::get<std::string>(index), "duplicate field `id`");
    // A topic is a record too, even inside a row written as an array.
    EXPECT_TRUE(std::holds_alternative<std::string>(read_family_index(R"([["a","b","c","d","e",[{"name":"T","name":"U","caps":[]}]]])")));
}

// The shipped documents agree with each other: every listed capability has a
// catalog record with a worked example, and every record is listed.
TEST(ShippedCatalogs, IndexAndCatalogAgree) {
    const std::vector<IndexModel>& index = force_bundled_index();
    // Asserted, not just expected, because the following lines use the first row without a further
    // check.
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].id, "geospatial_analytics");
    EXPECT_EQ(index[0].display, "Geospatial Analytics");
    // The expected topics in their shipped order. Adding, renaming or moving a topic in the index
    // means changing this list too.
    const std::vector<std::string> topics = {
        "Cartography",           "Coordinate notation", "Coordinate systems and conversions", "Ellipsoidal geodesy",
        "Facility location",     "Geostatistics",       "Map projections",                    "Network accessibility",
        "Planar vector analysis", "Point pattern analysis", "Remote sensing", "Spatial statistics",
        "Terrain analysis",      "Urban geography"};
    ASSERT_EQ(index[0].topics.size(), topics.size());
    const ModelCatalog& catalog = force_model_catalog(0);
    EXPECT_EQ(catalog.id, "geospatial_analytics");
    std::set<std::string> listed;
    for (std::size_t t = 0; t < topics.size(); ++t) {
        EXPECT_EQ(index[0].topics[t].name, topics[t]);
        for (const IndexCap& cap : index[0].topics[t].caps) {
            // A set, so a capability listed under two topics counts once.
            listed.insert(cap[0]);
            const CapData* data = find_cap(catalog, cap[0]);
            // Must stop the test on a missing record, since the lines below follow the pointer.
            ASSERT_TRUE(data) << cap[0];
            EXPECT_EQ(data->name, cap[1]);
            EXPECT_EQ(cap[2], "procedure");
            EXPECT_FALSE(data->question.empty()) << cap[0];
            EXPECT_FALSE(data->example.empty()) << cap[0];
            EXPECT_FALSE(data->outputs.empty()) << cap[0];
            EXPECT_TRUE(find_explain(catalog, cap[0])) << cap[0];
        }
    }
    // Every listed key was found in the catalog above, so equal counts mean that no catalog record
    // is left unlisted.
    EXPECT_EQ(listed.size(), catalog.caps.size());
}

// Topics and output units have one source, the pack: the index and the
// catalog list every capability under its pack topic (first letter raised)
// and give each output the unit of its pack kind, outputs in pack order.
// tools/catalog_from_pack.py rewrites the catalog files from the pack.
TEST(ShippedCatalogs, TopicsAndOutputUnitsAreThePacks) {
    const qv::ModelPack& pack = models()[0].accessor().pack;
    const ModelCatalog& catalog = force_model_catalog(0);
    const IndexModel& model = force_bundled_index()[0];
    std::size_t checked = 0;
    for (const IndexTopic& topic : model.topics) {
        std::string lowered = topic.name;
        // Undoes the raised first letter: in ASCII a small letter lies 32 above its capital, so
        // 'M' (77) becomes 'm' (109) and "Map projections" turns into "map projections". The rest
        // of the name is compared as it is.
        if (!lowered.empty() && lowered[0] >= 'A' && lowered[0] <= 'Z') lowered[0] = static_cast<char>(lowered[0] + 32);
        for (const IndexCap& cap : topic.caps) {
            const qv::Procedure* procedure = qv::find_procedure_by_key(pack.procedures, cap[0]);
            ASSERT_TRUE(procedure) << cap[0];
            EXPECT_EQ(lowered, procedure->topic) << cap[0];
            const CapData* data = find_cap(catalog, cap[0]);
            ASSERT_TRUE(data) << cap[0];
            // The sizes must agree before the loop, which uses one index for both lists.
            ASSERT_EQ(data->outputs.size(), procedure->outputs.size()) << cap[0];
            for (std::size_t i = 0; i < data->outputs.size(); ++i) {
                EXPECT_EQ(data->outputs[i].symbol, procedure->outputs[i].symbol) << cap[0];
                // The pack gives an output a kind and not a unit, so the unit is looked up through
                // the kind and compared with the one written in the catalog.
                EXPECT_EQ(data->outputs[i].unit, qv::kind_unit(pack, procedure->outputs[i].kind))
                    << cap[0] << " " << data->outputs[i].symbol;
            }
            ++checked;
        }
    }
    // Unlike the set in the previous test, this counts each listing, so a capability under two
    // topics would make the numbers differ.
    EXPECT_EQ(checked, catalog.caps.size());

    // The catalog's own topic list is the index's.
    qv::JsonParseResult catalog_json = qv::json_parse(model_catalog_text());
    qv::JsonParseResult index_json = qv::json_parse(family_index_text());
    ASSERT_FALSE(catalog_json.error);
    ASSERT_FALSE(index_json.error);
    const qv::JsonValue* catalog_topics = qv::json_get(catalog_json.value, "topics");
    const qv::JsonValue* index_topics = qv::json_get(index_json.value.items.at(0), "topics");
    ASSERT_TRUE(catalog_topics && index_topics);
    // Compares the whole lists, so a capability or a name that was changed in only one of the
    // documents is found.
    EXPECT_TRUE(qv::json_equal(*catalog_topics, *index_topics));
}

// A worked example names only inputs the pack declares, and every required one.
TEST(ShippedCatalogs, WorkedExamplesFitThePackDeclarations) {
    const qv::ModelPack& pack = models()[0].accessor().pack;
    // Starts from the catalog's records, so a record whose key the pack does not know is caught as
    // well.
    for (const auto& [key, cap] : force_model_catalog(0).caps) {
        const qv::Procedure* procedure = qv::find_procedure_by_key(pack.procedures, key);
        ASSERT_TRUE(procedure) << key;
        for (const auto& [symbol, value] : cap.example) {
            bool declared = std::any_of(procedure->inputs.begin(), procedure->inputs.end(),
                                        [&name = symbol](const qv::ProcedureInput& in) { return in.symbol == name; });
            EXPECT_TRUE(declared) << key << " example names " << symbol;
            // The second part of an example value is its unit. It stays empty, and the form then
            // shows the input's SI unit.
            EXPECT_EQ(value.second, "") << key << " " << symbol;  // values are in SI units
        }
        for (const qv::ProcedureInput& in : procedure->inputs) {
            // Optional inputs may be missing from an example. A missing required one would leave
            // the form's opening values without something the procedure needs.
            if (in.required) {
                EXPECT_TRUE(cap.example.count(in.symbol)) << key << " lacks " << in.symbol;
            }
        }
    }
}

}  // namespace
}  // namespace desk
