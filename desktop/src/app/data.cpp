/*
 * Works out the per-user data folder and holds the linked model table, the family index, the model
 * catalogs and the search cache in statics made on first use. The folder goes from the environment
 * through choose_data_folder and create_data_folder into one stored path. The index is parsed,
 * then cut down to the rows whose id stands in models(), the same table that supplies the catalog
 * text for a position. A bad index panics, while a bad catalog is stored as an empty one.
 */
#include "desktop/src/app/data.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/src/model_id.hpp"
#include "qv-engine/src/platform/once_cell.hpp"
#include "qv-engine/src/platform/panic.hpp"

namespace desk {

// ---------------------------------------------------------------------------
// [SECTION] Data folder
// ---------------------------------------------------------------------------

std::optional<std::string> process_env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

DataFolderChoice choose_data_folder(const EnvLookup& env) {
    // An empty XDG_DATA_HOME counts as unset and falls through to HOME. process_env keeps the two
    // cases apart by returning an empty string for a variable that is set but empty.
    if (std::optional<std::string> xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) {
        return {std::filesystem::path(*xdg) / "qarven", false};
    }
    if (std::optional<std::string> home = env("HOME")) {
        return {std::filesystem::path(*home) / ".local" / "share" / "qarven", false};
    }
    std::optional<std::string> tmp = env("TMPDIR");
    return {std::filesystem::path(tmp ? *tmp : std::string("/tmp")) / "qarven", true};
}

bool create_data_folder(const DataFolderChoice& choice) {
    std::error_code ec;
    if (!choice.in_shared_temp) {
        std::filesystem::create_directories(choice.path, ec);  // 0777 before the umask
        return true;
    }
    // The temporary folder is shared: its parents are the system's, and our
    // own folder is for this user alone. It may already exist, made by us on
    // an earlier run or by another user before us: only ours, private, will do.
    if (choice.path.has_parent_path()) std::filesystem::create_directories(choice.path.parent_path(), ec);
    ::mkdir(choice.path.c_str(), 0700);
    struct stat st;
    // The result of mkdir is not looked at, because this test decides for a new folder and an
    // existing one alike. lstat does not follow a link, so a link fails S_ISDIR, and the mask
    // 07777 also refuses extra bits such as mode 01700.
    return ::lstat(choice.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 07777) == 0700;
}

const std::filesystem::path& force_data_folder() {
    static qv::OnceCell<std::filesystem::path> cell;
    return cell.get_or_init([] {
        DataFolderChoice choice = choose_data_folder(process_env);
        return create_data_folder(choice) ? choice.path : std::filesystem::path();
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Model table and catalogs
// ---------------------------------------------------------------------------

const std::array<ModelEntry, kModelCount>& models() {
    static const std::array<ModelEntry, kModelCount> table = {
        ModelEntry{geo::kModelId, &geo::domain_model, model_catalog_text()},
    };
    return table;
}

std::vector<IndexModel> keep_linked_rows(std::vector<IndexModel> all) {
    std::vector<IndexModel> kept;
    for (IndexModel& row : all) {
        for (const ModelEntry& entry : models()) {
            if (row.id == entry.id) {
                kept.push_back(std::move(row));
                // The row has been moved from, so the search must stop here.
                break;
            }
        }
    }
    return kept;
}

namespace {

thread_local bool t_reading_index = false;

}  // namespace

bool reading_index_on_this_thread() { return t_reading_index; }

std::vector<IndexModel> init_bundled_index(std::string_view text) {
    // The flag is up from here until the function is left, so it is still set when the panic below
    // runs.
    struct Reading {
        Reading() { t_reading_index = true; }
        ~Reading() { t_reading_index = false; }
    } reading;
    auto read = read_family_index(text);
    if (auto* error = std::get_if<std::string>(&read)) qv::panic("the bundled index is valid: " + *error);
    return keep_linked_rows(std::move(std::get<std::vector<IndexModel>>(read)));
}

const std::vector<IndexModel>& force_bundled_index() {
    static qv::OnceCell<std::vector<IndexModel>> cell;
    return cell.get_or_init([] { return init_bundled_index(family_index_text()); });
}

const ModelCatalog& force_model_catalog(std::size_t position) {
    static std::array<qv::OnceCell<ModelCatalog>, kModelCount> slots;
    // The check comes first because indexing a std::array does not test its bounds.
    if (position >= kModelCount) {
        qv::panic("index out of bounds: the len is " + std::to_string(kModelCount) + " but the index is " +
                  std::to_string(position));
    }
    return slots[position].get_or_init([position] {
        auto read = read_model_catalog(models()[position].catalog_json);
        if (auto* catalog = std::get_if<ModelCatalog>(&read)) return std::move(*catalog);
        // The empty catalog fills the slot too, so a document that fails is not read again.
        return ModelCatalog{};
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Search cache
// ---------------------------------------------------------------------------

SearchCache& force_search_cache() {
    static SearchCache cache;
    return cache;
}

}  // namespace desk
