/*
 * Seeds each hash map at random, hashes its strings, and finds records in a loaded pack. The seed
 * from next_map_seed stays in the map's hasher, which mixes it into each hash. The find functions
 * return pointers into the pack, so the pack must outlive them.
 */
#include "qv-engine/src/pack/pack.hpp"

#include <functional>
#include <random>

namespace qv {

namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

std::uint64_t next_map_seed() {
    // One random start per thread, then a cheap sequence: every map gets its own seed.
    thread_local std::uint64_t state = [] {
        std::random_device device;
        return (std::uint64_t(device()) << 32) ^ device();
    }();
    return splitmix64(state);
}

std::size_t SeededStringHash::operator()(const std::string& s) const {
    // splitmix64 advances the local h, not the stored seed, so equal strings keep hashing alike
    // within one map.
    std::uint64_t h = std::hash<std::string_view>{}(s) ^ seed;
    return static_cast<std::size_t>(splitmix64(h));
}

const QuantityKind* find_kind(const ModelPack& pack, std::string_view name) {
    return seeded_map_find(pack.kinds, name);
}

const Relation* find_relation_by_key(const ModelPack& pack, std::string_view key) {
    for (const Relation& r : pack.relations) {
        if (r.key == key) return &r;
    }
    return nullptr;
}

}  // namespace qv
