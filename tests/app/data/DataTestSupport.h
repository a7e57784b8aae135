#pragma once
// Shared pieces of the data-layer tests: byte fixtures written out by hand
// from the record layouts, a private temporary folder, and a fixture that
// installs the scripted services and sends the error log there.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <string>

#include "ErrorLogging.h"
#include "IObjectIO.h"
#include "ScriptedServices.h"

namespace datatest {

// Little-endian bytes put together field by field, independently of the
// program's own binary file class.
class Bytes {
public:
    Bytes& U8(uint8_t v) { b_ += static_cast<char>(v); return *this; }
    Bytes& I16(int16_t v) { return Le(static_cast<uint16_t>(v), 2); }
    Bytes& Bool(bool v) { return I16(v ? -1 : 0); }
    Bytes& I32(int32_t v) { return Le(static_cast<uint32_t>(v), 4); }
    Bytes& F32(float v) { return Le(std::bit_cast<uint32_t>(v), 4); }
    Bytes& F64(double v) { return Le(std::bit_cast<uint64_t>(v), 8); }
    // ASCII text padded with spaces to n bytes (the caller keeps it short).
    Bytes& Text(const std::string& s, size_t n) {
        std::string t = s.substr(0, n);
        t.resize(n, ' ');
        b_ += t;
        return *this;
    }
    Bytes& Zeros(size_t n) { b_.append(n, '\0'); return *this; }
    Bytes& Append(const std::string& raw) { b_ += raw; return *this; }
    const std::string& str() const { return b_; }
    size_t size() const { return b_.size(); }

    // The 10 signature bytes that open every data file.
    Bytes& Signature() {
        const uint8_t sig[] = {0x00, 0x04, 0x00, 0x08, 0x06, 0x09, 0x50, 0x45, 0x4C, 0x4B};  // then "PELK"
        for (uint8_t v : sig) U8(v);
        return *this;
    }

private:
    Bytes& Le(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) b_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    std::string b_;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mivo_data_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Scripted boxes and inputs, the error log in a private folder, and empty
// shared file names at the start of every test.
class DataLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ErrorLogging::SetLogFolder(dir.path() / "log");
        std::filesystem::create_directories(dir.path() / "log");
        IObjectIO::SharedSource().clear();
        IObjectIO::SharedTarget().clear();
    }
    void TearDown() override {
        IObjectIO::SharedSource().clear();
        IObjectIO::SharedTarget().clear();
    }
    // Everything the error log holds so far.
    std::string LogText() const {
        std::string all;
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / "log"))
            all += ReadBytes(e.path());
        return all;
    }

    TempDir dir;
    mivo::ScriptedServices services;
};

}  // namespace datatest
