// The program's names, its log file and its crash reports, both kept in the
// per-user data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "qv-engine/src/platform/panic.hpp"

namespace desk {

inline constexpr std::string_view kAppVersion = "1.5.0";
// A log past this size is deleted before the next line is written.
inline constexpr std::uintmax_t kLogLimitBytes = 256 * 1024;

// "QARVEN " and the display name of this model's family-index row, or
// "QARVEN" alone when the index has no such row.
std::string app_title();
// "qarven-geospatial-analytics".
std::string app_id();

// "YYYY-MM-DD HH:MM:SS" in UTC; seconds before 1970 count as 1970-01-01 00:00:00.
std::string utc_stamp_of(std::int64_t seconds_since_epoch);
std::string utc_stamp();

// Appends "{stamp} {message}\n" to `log_path` in one write, after deleting a
// file that has grown past kLogLimitBytes. Never fails visibly; the file is
// opened without following a symbolic link.
void append_log_line_at(const std::filesystem::path& log_path, std::string_view message);
// The same on the data folder's qarven.log.
void append_log_line(std::string_view message);

// The crash report text for one panic.
std::string crash_report_text(const qv::PanicInfo& info, std::string_view thread_name, std::string_view renderer,
                              std::string_view time_stamp, std::string_view backtrace);

// The backtrace of the calling thread, one frame per entry.
std::string capture_backtrace();

// Writes the crash report into `folder` and logs it; true when the report was written.
bool write_crash_report(const std::filesystem::path& folder, const qv::PanicInfo& info);

// Replaces the process's panic hook by one that writes a crash report and a
// log line and then calls the hook that was in force before.
void install_panic_hook();

}  // namespace desk
