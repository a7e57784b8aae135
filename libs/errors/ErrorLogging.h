#pragma once
// The daily error log: one line per error in MIVOERROR<ddmm>.TXT, in 14-column
// print zones; logs older than 7 days are purged. Never raises.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace ErrorLogging {

void LogError(int32_t number, const std::string& description, const std::string& source);

// The folder of the logs: beside the program when writable, else the user's
// data folder. Tests point it elsewhere.
std::filesystem::path LogFolder();
// The folder without a test's override: programFolder when it is a folder
// that can be written, else $XDG_DATA_HOME/mivo or ~/.local/share/mivo
// (created when missing).
std::filesystem::path DefaultLogFolder(const std::filesystem::path& programFolder);
void SetLogFolder(const std::filesystem::path& folder);

// The day's file name, e.g. MIVOERROR1012.TXT for 10 December.
std::string LogFileName(std::chrono::system_clock::time_point now);

// One log line without its line end, fields in 14-column zones.
std::string FormatLogLine(int32_t number, const std::string& description, const std::string& source,
                          std::chrono::system_clock::time_point now);

}  // namespace ErrorLogging
