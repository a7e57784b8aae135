#pragma once
// Shared pieces of the data-layer tests: byte fixtures written out by hand
// from the record layouts, and a fixture with scripted services, a private
// error log and a folder for the test's files.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "ErrorNumbers.h"
#include "IObjectIO.h"
#include "ScriptedServices.h"
#include "TestSupport.h"
#include "clsMIVOData.h"

namespace datatest {

// Little-endian bytes put together field by field, independently of the
// program's own binary file class.
class Bytes {
  public:
    Bytes& U8(uint8_t v) {
        b_ += static_cast<char>(v);
        return *this;
    }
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
    Bytes& Zeros(size_t n) {
        b_.append(n, '\0');
        return *this;
    }
    Bytes& Append(const std::string& raw) {
        b_ += raw;
        return *this;
    }
    const std::string& str() const { return b_; }
    size_t size() const { return b_.size(); }

    // The 10 signature bytes that open every data file.
    Bytes& Signature() {
        const uint8_t sig[] = {0x00, 0x04, 0x00, 0x08, 0x06,
                               0x09, 0x50, 0x45, 0x4C, 0x4B};  // then "PELK"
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

using mivo::test::ReadBytes;
using mivo::test::WriteBytes;

// Scripted services and the error log in a folder of the test's own (see
// LoggedTest), a folder for the test's files, and empty shared file names
// at the start and end of every test.
class DataLayerTest : public mivo::test::LoggedTest {
  protected:
    DataLayerTest() { ClearNames(); }
    ~DataLayerTest() override { ClearNames(); }

    static void ClearNames() {
        IObjectIO::SharedSource().clear();
        IObjectIO::SharedTarget().clear();
    }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    // Everything the error log holds so far.
    std::string LogText() const {
        std::string all;
        for (const std::string& line : LogLines()) all += line + "\n";
        return all;
    }

    mivo::test::TempFolder dir;
    mivo::ScriptedServices& services = services_;
};

// The general error text a failed import carries.
inline constexpr char kDefaultText[] =
    "Default Error Message: An internal unidentified error has occured.";

// A fixture for the imports: a folder for the files a test writes, the
// failure an import gives its caller, and the empty set it leaves.
class ImportTest : public mivo::test::LoggedTest {
  protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        mivo::test::WriteBytes(path, bytes);
        return path;
    }
    // The import's failure as the caller sees it.
    static void ExpectGeneralError(const std::function<void()>& import, const std::string& path) {
        try {
            import();
            ADD_FAILURE() << "import of " << path << " succeeded";
        } catch (const mivo::AppError& e) {
            EXPECT_EQ(e.Number(), ERR_GENERAL);
            EXPECT_EQ(e.Description(), kDefaultText);
        }
    }
    static void ExpectEmpty(const clsMIVOData& data) {
        for (int32_t c = 1; c <= 15; ++c) {
            EXPECT_FALSE(data.ColPresent(c)) << "column " << c;
            EXPECT_EQ(data.DB(c, 1), -1.0f) << "column " << c;
        }
        EXPECT_EQ(data.DSDesc(), "");
        EXPECT_EQ(data.DSFName(), "");
        EXPECT_EQ(data.MinTimeP(), 0);
        EXPECT_EQ(data.TimeInts(), 0);
        EXPECT_FALSE(data.Included(1));
        EXPECT_EQ(data.NumProjScenarios(), 0);
        EXPECT_FALSE(data.IsDirty());
    }

    mivo::test::TempFolder dir;
    mivo::ScriptedServices& services = services_;
};

}  // namespace datatest

using mivo::test::ErrorOf;
