// What the application holds once per process and shares read-only: the
// per-user data folder, the table of linked models, the family index and the
// model catalogs it carries, and the one-slot cache of the last capability
// search. Each is built on first use under a once-only initialiser.
//
// [SECTION] Data folder
// [SECTION] Catalog records
// [SECTION] Model table and catalogs
// [SECTION] Search cache
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace desk {

// ---------------------------------------------------------------------------
// [SECTION] Data folder
// ---------------------------------------------------------------------------

// An environment variable's value, or nothing when unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> process_env(const char* name);

struct DataFolderChoice {
    std::filesystem::path path;
    // The fallback in the shared temporary folder, which other users can
    // reach: created private (0700) rather than open to all.
    bool in_shared_temp = false;
};

// XDG_DATA_HOME/qarven when set and not empty, else HOME/.local/share/qarven,
// else qarven in TMPDIR (or /tmp). Values are taken as they are.
DataFolderChoice choose_data_folder(const EnvLookup& env);

// Creates the folder with its parents; failures are ignored (whoever writes
// there meets them). Returns whether the folder may be used: always for the
// user's own places; in the shared temporary folder only when what stands at
// the path is a real folder (no link) of this user with mode 0700, since a
// folder made there beforehand by someone else is theirs to read and swap.
bool create_data_folder(const DataFolderChoice& choice);

// The process's data folder: worked out and created on the first call, then
// fixed even if the environment changes. The empty path when the folder may
// not be used: then nothing is written (no log, no crash report).
const std::filesystem::path& force_data_folder();

// ---------------------------------------------------------------------------
// [SECTION] Catalog records
// ---------------------------------------------------------------------------

// One capability of a family-index topic: key, name, kind.
using IndexCap = std::array<std::string, 3>;

struct IndexTopic {
    std::string name;
    std::vector<IndexCap> caps;
};

struct IndexModel {
    std::string id;
    std::string display;
    std::string field;
    std::string summary;
    std::string version;
    std::vector<IndexTopic> topics;
};

struct Output {
    std::string symbol;
    std::string meaning;
    std::string unit;
};

struct Explain {
    std::optional<std::string> short_text;  // "short"
    std::optional<std::string> standard;
};

// One piece of the formula as text: level 0 on the base line, 1 raised, 2 lowered.
struct EqPiece {
    std::string text;
    std::uint8_t level = 0;
};

struct CapData {
    std::string name;
    std::string kind;
    std::string purpose;
    std::vector<EqPiece> eq;
    std::optional<qv::JsonValue> math;
    std::vector<std::string> conditions;
    std::vector<std::optional<qv::JsonValue>> cond_math;
    std::vector<Output> outputs;
    std::string question;
    std::optional<std::string> target;
    // input symbol -> (value text, unit text)
    std::unordered_map<std::string, std::pair<std::string, std::string>> example;
};

struct ModelCatalog {
    std::string id;
    std::string dist;
    std::string display;
    std::string version;
    std::unordered_map<std::string, CapData> caps;
    std::unordered_map<std::string, Explain> explain;
};

// Readers of the documents, by the record rules: object or array form,
// unknown keys skipped, defaults for absent optional keys. The error texts
// name the key or the expected shape.
std::variant<std::vector<IndexModel>, std::string> read_family_index(std::string_view text);
std::variant<ModelCatalog, std::string> read_model_catalog(std::string_view text);

const CapData* find_cap(const ModelCatalog& catalog, std::string_view key);
const Explain* find_explain(const ModelCatalog& catalog, std::string_view key);

// ---------------------------------------------------------------------------
// [SECTION] Model table and catalogs
// ---------------------------------------------------------------------------

struct ModelEntry {
    std::string_view id;
    const qv::DomainModel& (*accessor)();
    std::string_view catalog_json;
};

inline constexpr std::size_t kModelCount = 1;

// MODELS: one row per model linked into the program.
const std::array<ModelEntry, kModelCount>& models();

// The family index rows of linked models, in document order. A document that
// does not read panics with "the bundled index is valid: ...".
const std::vector<IndexModel>& force_bundled_index();

// Reads an index document and keeps the linked rows; a document that does not
// read panics with "the bundled index is valid: ...".
std::vector<IndexModel> init_bundled_index(std::string_view text);
// True while this thread reads the index: the panic hook, which runs on the
// panicking thread, must not then wait for the index it is building.
bool reading_index_on_this_thread();

// Keeps the rows of `all` whose id is a linked model's, in order.
std::vector<IndexModel> keep_linked_rows(std::vector<IndexModel> all);

// The catalog of the model at `position` in models(); a document that does
// not read gives the default (empty) catalog without a message.
const ModelCatalog& force_model_catalog(std::size_t position);

// The embedded documents.
std::string_view family_index_text();
std::string_view model_catalog_text();

// ---------------------------------------------------------------------------
// [SECTION] Search cache
// ---------------------------------------------------------------------------

// One capability found for a query or named by a reading.
struct SearchHit {
    std::string key;
    std::string name;
    std::string topic;
    std::string model;
    std::string_view model_id;  // static: a row of models()
    float score = 0.0f;
};

struct SearchCacheSlot {
    std::string query;
    std::size_t limit = 0;
    std::vector<SearchHit> hits;
};

struct SearchCache {
    std::mutex lock;
    bool poisoned = false;  // set when a holder of the lock panicked
    std::optional<SearchCacheSlot> slot;
};

SearchCache& force_search_cache();

}  // namespace desk
