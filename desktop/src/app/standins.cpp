/*
 * Checks that the course file opens and reports on stderr: 2 when it cannot be read, 1 otherwise.
 * No course is run and the other arguments are ignored.
 */
#include "desktop/src/app/standins.hpp"

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/automation/script_runner.hpp"

#include <cstdio>
#include <fstream>


namespace desk {

int run_course(const std::string& course_file, const std::string&, const std::vector<std::string>&, bool) {
    std::ifstream in(course_file);
    if (!in) {
        std::fprintf(stderr, "could not read the course %s\n", course_file.c_str());
        return 2;
    }
    std::fprintf(stderr, "courses are not part of this build yet\n");
    return 1;
}

}  // namespace desk
