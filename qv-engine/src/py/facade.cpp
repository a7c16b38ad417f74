/*
 * Builds dicts by storing pairs one at a time, and turns a failed lookup into a Key error quoting
 * the key's repr; a text key becomes a runtime value only then.
 */
#include "qv-engine/src/py/facade.hpp"

namespace qv {

PyValue py_dict(std::initializer_list<std::pair<PyValue, PyValue>> entries) {
    PyValue dict = dict_value_new({});
    for (const auto& [k, v] : entries) dict_set_item(dict, k, v);
    return dict;
}

PyResult dict_get(const PyValue& dict, const PyValue& key) {
    if (auto found = dict_find(dict, key)) return std::move(*found);
    return key_error(value_repr(key));
}

PyResult dict_get(const PyValue& dict, std::string_view key) {
    if (auto found = dict_find_text(dict, key)) return std::move(*found);
    return key_error(value_repr(str_value_new(key)));
}

}  // namespace qv
