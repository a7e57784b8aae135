#pragma once
// File numbers as the persistence driver hands them to stored objects: the
// driver opens a file under a free number, the object reads or writes through
// it, the driver closes it.
#include <cstdint>
#include <filesystem>

#include "BinaryFile.h"

namespace mivo {

class FileNumbers {
  public:
    // The lowest number not in use (1..511); error 67 when all are taken.
    static int16_t FreeFile();
    static void Open(int16_t fno, const std::filesystem::path& path, BinaryFile::Mode mode);
    // The open file of a number; error 52 when none.
    static BinaryFile& Get(int16_t fno);
    static void Close(int16_t fno);
    static bool IsOpen(int16_t fno);
};

}  // namespace mivo
