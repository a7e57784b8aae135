/*
 * Maps numbers to open files in one table shared by the whole program; FreeFile finds a number
 * without reserving it, so a second call before Open returns the same one.
 */
#include "FileNumbers.h"

#include <map>

#include "AppError.h"

namespace mivo {

namespace {
constexpr int16_t kMaxFiles = 511;
std::map<int16_t, BinaryFile>& Table() {
    static std::map<int16_t, BinaryFile> files;
    return files;
}
}  // namespace

int16_t FileNumbers::FreeFile() {
    for (int16_t n = 1; n <= kMaxFiles; ++n)
        if (!Table().count(n)) return n;
    Raise(rt::TooManyFiles, "FreeFile");
}

void FileNumbers::Open(int16_t fno, const std::filesystem::path& path, BinaryFile::Mode mode) {
    if (fno < 1 || fno > kMaxFiles) Raise(rt::BadFileNameOrNumber, "Open");
    if (Table().count(fno)) Raise(rt::FileAlreadyOpen, "Open");
    // Built before the table changes, so a failed open leaves the number free.
    BinaryFile f(path, mode);
    Table().emplace(fno, std::move(f));
}

BinaryFile& FileNumbers::Get(int16_t fno) {
    auto it = Table().find(fno);
    if (it == Table().end()) Raise(rt::BadFileNameOrNumber, "Get");
    return it->second;
}

void FileNumbers::Close(int16_t fno) {
    auto it = Table().find(fno);
    if (it == Table().end()) return;
    BinaryFile f = std::move(it->second);
    // The entry goes first, so the number is free again even if closing throws.
    Table().erase(it);
    f.Close();
}

bool FileNumbers::IsOpen(int16_t fno) {
    return Table().count(fno) != 0;
}

}  // namespace mivo
