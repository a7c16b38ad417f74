// Writes the question targets' libFuzzer dictionary: the words and number
// notations the reader weighs, made from the model's pack and the reader's
// tables at build time.
//
//   fuzz_dictionary FILE
#include <cstdio>
#include <fstream>

#include "fuzz/harness/reader_dictionary.hpp"
#include "geospatial-analytics/src/lib.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> entries = qv_fuzz::reader_dictionary(geo::domain_model().pack);
    std::ofstream out(argv[1], std::ios::binary);
    out << "# The question reader's words and notations, made by fuzz_dictionary from the\n"
           "# model's pack and the reader's tables; not kept by hand.\n";
    for (const std::string& e : entries) out << qv_fuzz::dictionary_line(e) << '\n';
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu entries written to %s\n", entries.size(), argv[1]);
    return 0;
}
