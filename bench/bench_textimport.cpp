// Opening a long text file up to the import wizard: the import reads the
// lines a data set can hold (200 periods) and hands the wizard those alone,
// so a file of a million lines costs about what one of 200 lines does, in
// time and in memory. The wizard here counts the lines it was given and
// cancels. A file without line breaks is refused once a line runs past the
// longest a data file can have, whatever its size. Run one benchmark at a
// time (--benchmark_filter) to read its own peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AppError.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"

namespace {

namespace fs = std::filesystem;

class CountingWizard final : public mivo::ITextImportWizard {
  public:
    std::optional<mivo::TextImportAnswer> Run(const mivo::TextImportRequest& r) override {
        rows = r.columns.empty() ? 0 : r.columns.front().size();
        return std::nullopt;
    }
    size_t rows = 0;
};

// A survey of n lines, 13 bytes each: a million lines make 13 MB.
std::string WriteSurvey(int64_t n) {
    std::string path = (fs::temp_directory_path() / "bench_textimport_XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd >= 0) ::close(fd);
    std::ofstream out(path, std::ios::binary);
    out << "Trawl survey\r\nYear Effort Catch\r\n";
    for (int64_t t = 0; t < n; ++t) out << 1000 + t % 9000 << " " << 10 + t % 90 << ".5 7\r\n";
    return path;
}

// A file of mb megabytes of digits with no line break.
std::string WriteUnbroken(int64_t mb) {
    std::string path = (fs::temp_directory_path() / "bench_textimport_XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd >= 0) ::close(fd);
    std::ofstream out(path, std::ios::binary);
    const std::string megabyte(1000000, '7');
    for (int64_t i = 0; i < mb; ++i) out << megabyte;
    return path;
}

// The largest the process has been so far, in MB.
double PeakResidentMB() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_TextFileUpToTheWizard(benchmark::State& state) {
    const std::string path = WriteSurvey(state.range(0));
    mivo::ScriptedServices services;
    CountingWizard wizard;
    mivo::ServiceTable table = mivo::Services::Current();
    table.textImport = &wizard;
    const mivo::ServiceTable before = mivo::Services::Install(table);
    for (auto _ : state) {
        clsMIVOData data;
        try {
            data.ImportASCIIFile(path);
        } catch (const mivo::AppError&) {  // the wizard cancels
        }
    }
    mivo::Services::Install(before);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["lines_shown"] = static_cast<double>(wizard.rows);
    state.counters["peak_RSS_MB"] = PeakResidentMB();
    fs::remove(path);
}
BENCHMARK(BM_TextFileUpToTheWizard)->Arg(200)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TextFileWithoutLineBreaks(benchmark::State& state) {
    const std::string path = WriteUnbroken(state.range(0));
    mivo::ScriptedServices services;
    for (auto _ : state) {
        clsMIVOData data;
        try {
            data.ImportASCIIFile(path);
        } catch (const mivo::AppError&) {  // refused, with its message
        }
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["messages_per_open"] =
        static_cast<double>(services.messages.size()) / static_cast<double>(state.iterations());
    state.counters["peak_RSS_MB"] = PeakResidentMB();
    fs::remove(path);
}
BENCHMARK(BM_TextFileWithoutLineBreaks)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
