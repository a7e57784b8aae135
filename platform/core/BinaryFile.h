#pragma once
// A file read and written field by field at 1-based byte positions, all
// numbers little-endian, as the data-set files lay them out. Opening never
// truncates; reading past the end is error 62.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "Variant.h"

namespace mivo {

class BinaryFile {
  public:
    enum class Mode {
        ReadWrite,  // create when missing, never truncate
        ReadOnly,   // must exist
    };

    BinaryFile() = default;
    BinaryFile(const std::filesystem::path& path, Mode mode) { Open(path, mode); }
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& o) noexcept;
    BinaryFile& operator=(BinaryFile&& o) noexcept;

    // Errors: 53 missing file (read-only), 75 access denied or a folder,
    // 76 missing folder, 52 an empty name.
    void Open(const std::filesystem::path& path, Mode mode);
    void Close();
    bool IsOpen() const noexcept { return f_ != nullptr; }
    const std::filesystem::path& Path() const noexcept { return path_; }

    // Position of the next byte to read or write (1-based).
    int64_t Loc() const noexcept { return pos_; }
    void Seek(int64_t pos1);
    int64_t Length() const;

    uint8_t GetByte();
    int16_t GetInteger();
    bool GetBoolean();  // any non-zero value is True
    int32_t GetLong();
    float GetSingle();
    double GetDouble();
    // n bytes of Windows-1252 text as UTF-8, kept as stored (no trimming).
    std::string GetFixedString(int32_t n);
    std::string GetBytes(int32_t n);
    Variant GetVariant();

    void PutByte(uint8_t v);
    void PutInteger(int16_t v);
    void PutBoolean(bool v);  // -1 or 0
    void PutLong(int32_t v);
    void PutSingle(float v);
    void PutDouble(double v);
    // The text as Windows-1252, space padded or cut to exactly n bytes.
    void PutFixedString(std::string_view utf8, int32_t n);
    void PutBytes(std::string_view bytes);
    void PutVariant(const Variant& v);

  private:
    void ReadRaw(void* dst, size_t n);
    void WriteRaw(const void* src, size_t n);
    void PutVariantValue(const Variant& v, bool withTag);

    std::FILE* f_ = nullptr;
    std::filesystem::path path_;
    int64_t pos_ = 1;
    bool lastWasWrite_ = false;
};

}  // namespace mivo
