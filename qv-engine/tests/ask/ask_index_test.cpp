/*
 * Checks how a pack is turned into a search index and how built indexes are cached and shared. The
 * first tests build packs in memory and compare the index's word fields, word weights, input
 * signatures and pack fingerprints with values worked out by hand. The cache tests pass in a
 * builder that counts its builds, so that a hit, an eviction or a rebuild shows in the count as
 * well as in whether two handles are equal. Handles are kept while they are compared, since a
 * freed index's address could be used again.
 */
#include "qv-engine/src/ask/search/ask_index.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "qv-engine/src/ask/search/ask_cache.hpp"
#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/tests/ask/ask_fixtures.hpp"

namespace qv {
namespace {

ProcedureInput input(std::string symbol, std::string type, std::string kind, bool required = true,
                     std::string meaning = "") {
    ProcedureInput in;
    in.symbol = std::move(symbol);
    in.type = std::move(type);
    in.kind = std::move(kind);
    in.required = required;
    in.meaning = std::move(meaning);
    return in;
}

Procedure procedure(std::string key, std::string name, std::string topic = "") {
    Procedure p;
    p.key = std::move(key);
    p.name = std::move(name);
    p.topic = std::move(topic);
    return p;
}

// Puts the words in a fixed order, so that a comparison does not depend on how the set iterates.
std::vector<std::string> sorted(const TextSet& words) {
    std::vector<std::string> out(words.begin(), words.end());
    std::sort(out.begin(), out.end());
    return out;
}

using Words = std::vector<std::string>;

TEST(BuildAskIndex, FieldsOfProceduresAndRelations) {
    ModelPack pack;
    Procedure p = procedure("geo_utm_zone", "UTM zone of a point", "coordinate_systems");
    p.keywords = {"grid zones"};
    p.inputs = {input("Lat", "", "number", true, "latitude (decimal degrees)")};
    p.outputs.push_back(ProcedureOutput{"zone", "number", "zone number", std::nullopt, {}, ""});
    p.templates = {"UTM zone of {lat}"};
    p.questions = {"Which zone holds Oslo?"};
    p.method = "floor((lon + 180) / 6) + 1";
    pack.procedures.push_back(p);
    pack.procedures.push_back(procedure("geo_bare", "Bare"));
    Relation r;
    r.key = "ohms_law";
    r.name = "Ohm's law";
    r.equation = "V = I R";
    r.examples = {"current through a resistor"};
    r.assumptions = {"linear resistor"};
    RelationSymbol v;
    v.name = "V";
    v.kind = "electric_potential";
    v.desc = "voltage";
    r.symbols = {v};
    pack.relations.push_back(r);

    const AskIndex index = build_ask_index(pack);
    ASSERT_EQ(index.capabilities.size(), 3u);
    // Relations come before procedures in the index, although the pack's procedures were filled in
    // first.
    const IndexedCapability& rel = index.capabilities[0];
    const IndexedCapability& utm = index.capabilities[1];
    const IndexedCapability& bare = index.capabilities[2];

    EXPECT_EQ(rel.kind, "formula");
    EXPECT_EQ(rel.topic, "formulas");
    ASSERT_EQ(rel.fields.size(), 6u);
    // A relation has one field fewer than a procedure: the factor 3.0, which weighs a procedure's
    // keywords, is missing here.
    const float relation_factors[] = {4.0f, 3.5f, 2.0f, 1.5f, 1.0f, 0.7f};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(rel.fields[k].factor, relation_factors[k]);
    // "Ohm's" in the name and "ohms" in the key both come down to "ohm", so the two fields hold
    // the same words.
    EXPECT_EQ(sorted(rel.fields[0].words), (Words{"law", "ohm"}));
    EXPECT_EQ(sorted(rel.fields[1].words), (Words{"law", "ohm"}));
    EXPECT_TRUE(rel.fields[2].words.empty());
    // The kind "electric_potential" is split at its underscore and "voltage" comes from the
    // description. The symbol's name "V" leaves no word.
    EXPECT_EQ(sorted(rel.fields[3].words), (Words{"electric", "potential", "voltage"}));
    // The examples come first and the equation last; the assumption "linear resistor" is not among
    // the texts.
    EXPECT_EQ(rel.texts, (Words{"current through a resistor", "V = I R"}));
    EXPECT_EQ(rel.description, "V = I R");

    EXPECT_EQ(utm.kind, "procedure");
    EXPECT_EQ(utm.topic, "coordinate systems");
    ASSERT_EQ(utm.fields.size(), 7u);
    const float procedure_factors[] = {4.0f, 3.5f, 3.0f, 2.0f, 1.5f, 1.0f, 0.7f};
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(utm.fields[k].factor, procedure_factors[k]);
    EXPECT_EQ(sorted(utm.fields[1].words), (Words{"geo", "utm", "zone"}));
    EXPECT_EQ(sorted(utm.fields[2].words), (Words{"grid", "zone"}));
    // The words come from the meanings of inputs and outputs, with "degrees" reduced to "degree".
    // The symbol "Lat" is not among them; it is looked for in input_symbols below.
    EXPECT_EQ(sorted(utm.fields[4].words), (Words{"decimal", "degree", "latitude", "number", "zone"}));
    // Templates and questions share this field. The placeholder {lat} counts as a word, while "of"
    // and "which" are dropped.
    EXPECT_EQ(sorted(utm.fields[5].words), (Words{"hold", "lat", "oslo", "utm", "zone"}));
    // The method's numbers 180, 6 and 1 leave no words.
    EXPECT_EQ(sorted(utm.fields[6].words), (Words{"floor", "lon"}));
    EXPECT_EQ(utm.texts, (Words{"UTM zone of {lat}", "Which zone holds Oslo?", "floor((lon + 180) / 6) + 1"}));

    // A missing topic is shown as "other", but that label does not become a search word: the field
    // checked below stays empty.
    EXPECT_EQ(bare.topic, "other");
    ASSERT_EQ(bare.fields.size(), 7u);
    EXPECT_TRUE(bare.fields[3].words.empty());
    EXPECT_EQ(bare.texts, (Words{""}));  // the method, empty

    EXPECT_TRUE(std::is_sorted(index.vocabulary.begin(), index.vocabulary.end()));
    EXPECT_EQ(index.vocabulary.size(), index.word_weights.size());
    // Symbols are kept in lower case, and a relation's symbols count as inputs too: "Lat" is found
    // as "lat" and "V" as "v".
    EXPECT_TRUE(index.input_symbols.contains("lat"));
    EXPECT_TRUE(index.input_symbols.contains("v"));
    // name_words runs parallel to capabilities, so entry 1 is the UTM procedure. It holds words of
    // the name alone, hence no "geo" from the key.
    EXPECT_EQ(index.name_words[1].words, (Words{"point", "utm", "zone"}));
    EXPECT_FLOAT_EQ(index.name_words[1].total_weight,
                    word_weight(index, "point") + word_weight(index, "utm") + word_weight(index, "zone"));
}

TEST(BuildAskIndex, WordWeightsFavourRareWords) {
    ModelPack pack;
    for (int k = 0; k < 4; ++k) pack.procedures.push_back(procedure("geo_p" + std::to_string(k), "common"));
    // "rare" stands in three fields of one capability and still counts once.
    pack.procedures[0].name = "common rare";
    pack.procedures[0].method = "rare";
    pack.procedures[0].questions = {"rare rare"};
    const AskIndex index = build_ask_index(pack);
    // Both weights fit ln(1 + capabilities / capabilities with the word): "common" is in 4 of 4,
    // giving ln 2, and "rare" in 1 of 4, giving ln 5. A word outside the vocabulary weighs 0.
    EXPECT_EQ(word_weight(index, "common"), std::log(2.0f));
    EXPECT_EQ(word_weight(index, "rare"), std::log(5.0f));
    EXPECT_EQ(word_weight(index, "absent"), 0.0f);
    EXPECT_FLOAT_EQ(word_weight(index, "rare"), 1.609438f);

    const AskIndex empty = build_ask_index(ModelPack{});
    EXPECT_TRUE(empty.capabilities.empty());
    EXPECT_TRUE(empty.vocabulary.empty());
    EXPECT_TRUE(empty.capabilities_by_signature.empty());
}

TEST(BuildAskIndex, InputSignatures) {
    // The inputs are deliberately unsorted, "lon" has an empty type and "FE" is optional, so each
    // rule of the signature shows in the results below.
    const std::vector<ProcedureInput> inputs = {input("lon", "", "number"), input("FE", "number", "length", false),
                                                input("ellipsoid", "choice", "text"), input("lat", "number", "number")};
    using Sig = InputSignature;
    // With true, the optional "FE" is left out. The pairs are sorted, and an empty type counts as
    // "number".
    EXPECT_EQ(input_signature(inputs, true),
              (Sig{{"choice", "text"}, {"number", "number"}, {"number", "number"}}));
    EXPECT_EQ(input_signature(inputs, false),
              (Sig{{"choice", "text"}, {"number", "length"}, {"number", "number"}, {"number", "number"}}));

    ModelPack pack;
    pack.procedures.push_back(procedure("geo_a", "A"));
    pack.procedures.back().inputs = inputs;
    pack.procedures.push_back(procedure("geo_none", "None"));
    pack.procedures.push_back(procedure("geo_b", "B"));
    pack.procedures.back().inputs = {input("x", "number", "number"), input("e", "choice", "text"),
                                     input("y", "number", "number")};
    const AskIndex index = build_ask_index(pack);
    const auto& by = index.capabilities_by_signature;
    // Both procedures require one choice and two numbers, so they share a signature although their
    // inputs differ in name and order.
    EXPECT_EQ(by.at(input_signature(inputs, true)), (Words{"geo_a", "geo_b"}));
    EXPECT_EQ(by.at(Sig{}), (Words{"geo_none"}));
    EXPECT_EQ(by.at(Sig{{"*", "all"}}), (Words{"geo_none"}));
    // The signature over all inputs ends in the pair ("*", "all"), added after sorting. Without
    // it, geo_b's full signature would equal its required one, as it has no optional input.
    Sig all_b = input_signature(pack.procedures[2].inputs, false);
    all_b.emplace_back("*", "all");
    EXPECT_EQ(by.at(all_b), (Words{"geo_b"}));
    // Five keys: the required signature shared by geo_a and geo_b, the empty one of geo_none, and
    // one full signature for each of the three procedures.
    EXPECT_EQ(by.size(), 5u);
}

TEST(PackFingerprint, FollowsWhatIdentifiesAPack) {
    ModelPack base;
    base.model = "geospatial_analytics";
    base.version = "1.5.0";
    base.procedures.push_back(procedure("geo_a", "A"));
    base.procedures.back().templates = {"t"};
    base.procedures.back().inputs = {input("x", "number", "number")};
    const std::uint64_t fp = pack_fingerprint(base);
    EXPECT_EQ(pack_fingerprint(base), fp);

    // Edits a fresh copy each time, so each edit is judged alone against the base fingerprint.
    auto changed = [&](auto edit) {
        ModelPack p = base;
        edit(p);
        return pack_fingerprint(p) != fp;
    };
    EXPECT_TRUE(changed([](ModelPack& p) { p.model = "other"; }));
    EXPECT_TRUE(changed([](ModelPack& p) { p.version = "1.5.1"; }));
    // The 0xFF after each text keeps ("ab", "") apart from ("a", "b").
    EXPECT_TRUE(changed([](ModelPack& p) { p.model += "1"; p.version = ".5.0"; }));
    EXPECT_TRUE(changed([](ModelPack& p) { p.forms.push_back(json_null()); }));
    EXPECT_TRUE(changed([](ModelPack& p) { p.procedures[0].name = "B"; }));
    // Adding a template changes the fingerprint, but rewording one does not, as the last check
    // shows: the number of templates counts, not their text.
    EXPECT_TRUE(changed([](ModelPack& p) { p.procedures[0].templates.push_back("u"); }));
    EXPECT_TRUE(changed([](ModelPack& p) { p.procedures[0].inputs.clear(); }));
    EXPECT_TRUE(changed([](ModelPack& p) { p.relations.emplace_back().key = "r"; }));
    // Packs that differ just in a method or a template's wording get the same fingerprint; a new
    // version tells them apart.
    EXPECT_FALSE(changed([](ModelPack& p) { p.procedures[0].method = "other method"; }));
    EXPECT_FALSE(changed([](ModelPack& p) { p.procedures[0].templates[0] = "other template"; }));
}

// A cache whose builder counts its builds and may wait or panic.
struct CountingBuilder {
    // The counters are shared pointers so that a copy of the builder still counts into the numbers
    // the test reads. The delay is a plain value, so it has to be set before the cache is given
    // the builder.
    std::shared_ptr<std::atomic<int>> builds = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> panics_left = std::make_shared<std::atomic<int>>(0);
    std::chrono::milliseconds delay{0};

    AskIndex operator()(const ModelPack& pack) const {
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
        // fetch_sub returns the value before the subtraction: starting from 1, the first call sees
        // 1 and panics, and later calls see 0, -1 and so on and build. A panicking call leaves
        // before builds is raised.
        if (panics_left->fetch_sub(1) > 0) panic("builder failed");
        ++*builds;
        return build_ask_index(pack);
    }
};

// The version is the one part that varies, which is enough to give each pack its own fingerprint.
ModelPack small_pack(const std::string& version) {
    ModelPack pack;
    pack.model = "m";
    pack.version = version;
    pack.procedures.push_back(procedure("geo_a", "Alpha"));
    return pack;
}

TEST(AskIndexCache, OneBuildPerPackAndOldestEvicted) {
    CountingBuilder builder;
    AskIndexCache cache(builder);
    std::vector<ModelPack> packs;
    // All packs are made before the first lookup, so the vector does not move them while the cache
    // is in use.
    for (int k = 0; k < 65; ++k) packs.push_back(small_pack(std::to_string(k)));

    AskIndexHandle first = cache.get(packs[0]);
    EXPECT_EQ(cache.get(packs[0]), first);
    EXPECT_EQ(*builder.builds, 1);

    for (int k = 1; k < 65; ++k) cache.get(packs[k]);
    EXPECT_EQ(*builder.builds, 65);
    EXPECT_EQ(cache.size(), kAskIndexCacheEntries);
    EXPECT_EQ(first->capabilities.size(), 1u);  // a held handle outlives its eviction
    cache.get(packs[64]);
    EXPECT_EQ(*builder.builds, 65);
    // Holding "first" matters here: were it released, the new index might get the same address and
    // compare equal.
    EXPECT_NE(cache.get(packs[0]), first);  // evicted: built again
    EXPECT_EQ(*builder.builds, 66);
    EXPECT_EQ(cache.size(), kAskIndexCacheEntries);

    // The same identity with another fingerprint is another entry.
    ModelPack& changed = packs[64];
    AskIndexHandle before = cache.get(changed);
    changed.version = "changed";
    EXPECT_NE(cache.get(changed), before);
}

TEST(AskIndexCache, PoisonedLockBuildsFreshIndexesAndLeavesTheCache) {
    CountingBuilder builder;
    AskIndexCache cache(builder);
    const ModelPack pack = small_pack("1");
    AskIndexHandle cached = cache.get(pack);

    // A panic that leaves run_locked marks the cache as poisoned; the entry made before it stays
    // stored.
    EXPECT_THROW(cache.run_locked([] { panic("a panic while the lock is held"); }), Panic);
    ASSERT_TRUE(cache.poisoned());
    AskIndexHandle a = cache.get(pack);
    AskIndexHandle b = cache.get(pack);
    EXPECT_NE(a, cached);
    EXPECT_NE(a, b);
    // One build for the cached index and one each for a and b: while the lock is poisoned, lookups
    // neither use the stored entry nor add to it.
    EXPECT_EQ(*builder.builds, 3);
    EXPECT_EQ(cache.size(), 1u);
    const ModelPack other = small_pack("2");
    cache.get(other);
    EXPECT_EQ(cache.size(), 1u);

    cache.clear_poison();
    // With the poison cleared, the entry from before the panic is served again.
    EXPECT_EQ(cache.get(pack), cached);
}

TEST(AskIndexCache, EightThreadsAtOnceBuildOnce) {
    CountingBuilder builder;
    // Set before the cache is made. The wait keeps the first build running while the other threads
    // arrive, so they meet an unfinished build rather than a stored index.
    builder.delay = std::chrono::milliseconds(50);
    AskIndexCache cache(builder);
    const ModelPack pack = test::fixture_pack("search_pack.json");
    std::vector<AskIndexHandle> handles(8);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < handles.size(); ++k) {
        // k is captured by value because the loop goes on changing it. Each thread writes its own
        // element of a vector that is already full size, so the handles need no lock.
        threads.emplace_back([&, k] { handles[k] = cache.get(pack); });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(*builder.builds, 1);
    for (const AskIndexHandle& h : handles) EXPECT_EQ(h, handles[0]);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(AskIndexCache, APanickingBuildLetsTheNextCallerBuild) {
    CountingBuilder builder;
    *builder.panics_left = 1;
    AskIndexCache cache(builder);
    const ModelPack pack = small_pack("1");
    EXPECT_THROW(cache.get(pack), Panic);
    // Unlike a panic in run_locked, one in the builder does not poison the cache, and it leaves no
    // half-made entry behind.
    EXPECT_FALSE(cache.poisoned());
    EXPECT_EQ(cache.size(), 0u);
    AskIndexHandle index = cache.get(pack);
    EXPECT_EQ(*builder.builds, 1);
    EXPECT_EQ(cache.get(pack), index);

    // Threads waiting on a build that panics build after it.
    CountingBuilder slow;
    slow.delay = std::chrono::milliseconds(30);
    *slow.panics_left = 1;
    AskIndexCache retry(slow);
    std::atomic<int> failures = 0;
    std::vector<AskIndexHandle> handles(4);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < handles.size(); ++k) {
        // The panic is caught inside the thread, since an exception that leaves a thread's
        // function ends the process.
        threads.emplace_back([&, k] {
            try {
                handles[k] = retry.get(pack);
            } catch (const Panic&) {
                ++failures;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    // Just one caller sees the panic. The others do not inherit it: one of them builds, and the
    // rest share that index.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(*slow.builds, 1);
    EXPECT_EQ(retry.size(), 1u);
}

// No counting builder can be passed in here, so equal handles are the evidence that the second
// call reused the first index.
TEST(SharedAskIndex, TheProcessCacheSharesOneIndexPerPack) {
    const ModelPack pack = small_pack("shared");
    AskIndexHandle a = shared_ask_index(pack);
    AskIndexHandle b = shared_ask_index(pack);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->capabilities.at(0).key, "geo_a");
}

}  // namespace
}  // namespace qv
