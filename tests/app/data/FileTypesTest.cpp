// The type test on a file's first bytes and name, the fixed-width texts of
// the data files, and the path routines behind the working files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppError.h"
#include "ErrorNumbers.h"
#include "MUtility.h"
#include "modPELK.h"
#include "modUsefulFunctions.h"

namespace fs = std::filesystem;

namespace {

// The ten bytes that open the data files, written out by hand.
const std::string kSignature{'\x00', '\x04', '\x00', '\x08', '\x06', '\x09', 'P', 'E', 'L', 'K'};

// Gives each test a new, empty folder and removes it with its contents afterwards. The aliases
// FileTypes, TempFiles and FileExistsTest reuse it, so that the tests are reported under separate
// suite names.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string, and that same string then holds the name of the new folder.
        std::string tmpl = (fs::temp_directory_path() / "mivo_files_XXXXXX").string();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with dir_
        // still empty.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The overload with an error_code reports a failed removal through ec instead of throwing,
        // so cleaning up cannot fail a test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // bytes are on disk before the path is returned. Binary mode keeps them unchanged.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Runs f and turns an AppError into its number, with 0 for a call that raised nothing. Exceptions
// of other types pass through and fail the test.
int32_t RaisedNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const mivo::AppError& e) {
        return e.Number();
    }
    return 0;
}

using FileTypes = TempFolder;

TEST_F(FileTypes, SignatureTypeByteAndExtensionTogetherDecideTheType) {
    struct Case {
        const char* name;
        std::string bytes;
        int expected;
    };
    // Keeps the six leading bytes and changes only the first letter, so the signature is wrong but
    // still ten bytes long and the type byte stays in its place.
    const std::string badSig = kSignature.substr(0, 6) + "QELK";
    // The type byte is the eleventh byte, right after the signature. The pairs that match are .mv3
    // with 3, .mv2 with 2, .rv4 with 1 and .rv5 with 4, in upper or lower case; another pairing
    // gives 0. So h.mv2 with type byte 3 is not recognised, although both halves are valid alone.
    const Case cases[] = {
        {"a.mv3", kSignature + '\x03', 3},
        {"b.MV3", kSignature + '\x03' + "rest of the record", 3},
        {"c.mv2", kSignature + '\x02', 2},
        {"d.Mv2", kSignature + '\x02', 2},
        {"e.rv4", kSignature + '\x01', 1},
        {"f.RV5", kSignature + '\x04', 4},
        {"g.mv3", kSignature + '\x02', 0},  // type byte of another extension
        {"h.mv2", kSignature + '\x03', 0},
        {"i.mv3", kSignature + '\x05', 0},  // unknown type byte
        {"j.mv3", badSig + '\x03', 0},
        {"k.mv3", kSignature, 0},  // too short for the type byte
        {"l.mv3", "", 0},
        {"m.dat", kSignature + '\x03', 0},
        {"n.txt", kSignature + '\x03', 5},  // the name alone decides
        {"o.TxT", "anything", 5},
        {"mv3", kSignature + '\x03', 0},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(GetFileType(path), c.expected) << c.name;
    }
}

// A .txt name gives 5 without a file behind it, while .mv3 needs bytes to look at and gives 0. The
// check on existence comes after the call, because opening a file in a mode that creates it would
// leave an empty one behind.
TEST_F(FileTypes, MissingFileIsNotRecognisedAndNotCreated) {
    for (const char* name : {"missing.mv3", "missing.txt"}) {
        const std::string path = PathOf(name);
        const int expected = std::string(name).ends_with(".txt") ? 5 : 0;
        EXPECT_EQ(GetFileType(path), expected) << name;
        EXPECT_FALSE(fs::exists(path)) << name;
    }
}

// A missing file in an existing folder only gives 0, as the test above shows. A folder that bears
// a data file's name, or a missing parent folder, raises an error instead, and the two have
// different numbers.
TEST_F(FileTypes, FileThatCannotBeOpenedRaisesToTheCaller) {
    fs::create_directory(dir_ / "folder.mv3");
    EXPECT_EQ(RaisedNumber([&] { GetFileType(PathOf("folder.mv3")); }),
              mivo::rt::PathFileAccessError);
    EXPECT_EQ(RaisedNumber([&] { GetFileType(PathOf("nofolder/a.mv3")); }), mivo::rt::PathNotFound);
    EXPECT_FALSE(fs::exists(dir_ / "nofolder"));
}

TEST(FileSignature, InitFillsSignatureAndScenarioTag) {
    InitFileSignature();
    InitFileSignature();  // a second call changes nothing
    ASSERT_EQ(FileSignature.LBound(), 1);
    ASSERT_EQ(FileSignature.UBound(), 10);
    // FileSignature counts from 1 and kSignature from 0, hence the i - 1. The cast makes both
    // sides unsigned bytes.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(FileSignature(i), static_cast<uint8_t>(kSignature[i - 1])) << i;
    ASSERT_EQ(ScenarioTag.UBound(), 2);
    EXPECT_EQ(ScenarioTag(1), 'S');
    EXPECT_EQ(ScenarioTag(2), 'H');
}

// The count n is in characters, not bytes. "é" takes two bytes in UTF-8, so padding it to 3 adds
// two spaces and gives four bytes. A negative n raises InvalidCall, while 0 gives an empty text.
TEST(PadString, PadsOrCutsToExactlyNCharacters) {
    struct Case {
        std::string s;
        int16_t n;
        std::string expected;
    };
    const Case cases[] = {
        {"ab", 5, "ab   "},
        {"abcdef", 3, "abc"},
        {"", 0, ""},
        {"abc", 3, "abc"},
        {"", 50, std::string(50, ' ')},
        {"\xC3\xA9", 3, "\xC3\xA9  "},                        // é is one character
        {"\xC3\xA9\xC3\xA8\xC3\xAA", 2, "\xC3\xA9\xC3\xA8"},  // never half a character
    };
    for (const Case& c : cases) EXPECT_EQ(PadString(c.s, c.n), c.expected) << c.s << "/" << c.n;
    EXPECT_EQ(RaisedNumber([] { PadString("ab", -1); }), mivo::rt::InvalidCall);
}

// The first byte is the number of characters and the text follows in Windows-1252, which comes
// back as UTF-8. Bytes after the stated length are ignored: {3, 65, 66, 67, 68} gives "ABC"
// without the "D".
TEST(BytesToString, TakesTheLengthFromTheFirstByte) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    const Case cases[] = {
        {{3, 65, 66, 67, 68}, "ABC"},
        {{0, 65}, ""},
        {{0}, ""},
        {{4, 'a', 'b'}, "ab  "},                    // short of bytes: spaces
        {{2, 0x80, 0xE9}, "\xE2\x82\xAC\xC3\xA9"},  // Windows-1252 euro and e acute
    };
    for (const Case& c : cases) {
        mivo::Array1<uint8_t> b(static_cast<int32_t>(c.bytes.size()));
        for (size_t i = 0; i < c.bytes.size(); ++i) b(static_cast<int64_t>(i + 1)) = c.bytes[i];
        EXPECT_EQ(BytesToString(b), c.expected);
    }
    // An array without elements has no length byte to read, which is an error and not an empty
    // text.
    EXPECT_EQ(RaisedNumber([] { BytesToString(mivo::Array1<uint8_t>()); }),
              mivo::rt::SubscriptOutOfRange);
}

// Positions count from 1. Without an extension, iExt is one past the end: "/data/README" has 12
// characters, so iExt is 13. With several dots the last one counts, so "/data/run.1.mv3" gives 12
// and not 10.
TEST(ParsePath, FindsFolderNameAndExtensionPositions) {
    struct Case {
        const char* path;
        int32_t iDir, iBase, iExt;
    };
    // Positions counted by hand; -7 marks a position left as the caller had it.
    const Case cases[] = {
        {"/data/run.1.mv3", 1, 7, 12},
        {"/data/README", 1, 7, 13},
        {"/data.d/file", 1, 9, 13},  // a dot in a folder is no extension
        {"/", 1, 2, 2},
        {"data/x", -7, 6, 7},        // relative: no leading "/"
        {"noslash.txt", -7, -7, 8},  // no "/" at all
    };
    for (const Case& c : cases) {
        // The outputs are filled with -7 before each call, a value that no position can have, so
        // an output that ParsePath leaves alone shows up.
        int32_t iBase = -7, iDir = -7, iExt = -7;
        ParsePath(c.path, iBase, iDir, iExt);
        EXPECT_EQ(iDir, c.iDir) << c.path;
        EXPECT_EQ(iBase, c.iBase) << c.path;
        EXPECT_EQ(iExt, c.iExt) << c.path;
    }
}

// The name is the base followed by the extension, and the extension keeps its dot. Only the last
// dot splits them, so "run.1.mv3" has the base "run.1".
TEST(PathParts, NameBaseAndExtensionOfFullPaths) {
    struct Case {
        const char* path;
        const char* base;
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"/data/run.1.mv3", "run.1", "run.1.mv3", ".mv3"},
        {"/data/README", "README", "README", ""},
        {"/data.d/file", "file", "file", ""},
        {"/data/sub/../x.TXT", "x", "x.TXT", ".TXT"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileBase(c.path), c.base) << c.path;
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
    }
}

TEST(GetFullPath, MakesRelativePathsAbsoluteAndNormal) {
    const std::string cwd = fs::current_path().string();
    int32_t iBase = 0, iExt = 0, iDir = 0;
    // The order here is iBase, iExt, iDir, while ParsePath takes iBase, iDir, iExt. All are
    // int32_t, so the compiler does not notice a swap.
    const std::string full = GetFullPath("sub/../a.mv3", iBase, iExt, iDir);
    EXPECT_EQ(full, cwd + "/a.mv3");
    EXPECT_EQ(iDir, 1);
    // With a current folder "/tmp" of 4 characters the result is "/tmp/a.mv3" with 10: the slash
    // is at 5, the name at 4 + 2 = 6 and the dot at 10 - 3 = 7.
    EXPECT_EQ(iBase, static_cast<int32_t>(cwd.size()) + 2);
    EXPECT_EQ(iExt, static_cast<int32_t>(full.size()) - 3);

    // Three different values, so that outputs that were overwritten or exchanged would be seen. An
    // empty path must leave them alone.
    int32_t b = 5, e = 6, d = 7;
    EXPECT_EQ(GetFullPath("", b, e, d), "");
    EXPECT_EQ(b, 5);
    EXPECT_EQ(e, 6);
    EXPECT_EQ(d, 7);
}

TEST(StrZToStr, StopsAtTheFirstNul) {
    // The explicit length 7 keeps the NUL and what follows; built from the literal alone, the
    // string would already end at "abc".
    EXPECT_EQ(StrZToStr(std::string("abc\0def", 7)), "abc");
    EXPECT_EQ(StrZToStr("abc"), "abc");
    EXPECT_EQ(StrZToStr(std::string("\0x", 2)), "");
}

using TempFiles = TempFolder;

TEST_F(TempFiles, EmptyFolderMeansTheSystemTemporaryFolder) {
    // The value is copied into a string, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string saved = ::getenv("TMPDIR") ? ::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", dir_.c_str(), 1);
    const std::string tempDir = GetTempDir();
    std::string folder;
    // The same variable goes into both calls, so the second starts with whatever the first left in
    // it.
    const std::string a = GetTempFile("", folder);
    const std::string b = GetTempFile("", folder);
    if (saved.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", saved.c_str(), 1);

    EXPECT_EQ(tempDir, dir_.string() + "/");
    EXPECT_EQ(folder, tempDir);  // the caller's variable is filled in
    EXPECT_NE(a, b);
    // The files already exist and are empty when GetTempFile returns.
    for (const std::string& f : {a, b}) {
        EXPECT_EQ(fs::path(f).parent_path(), dir_);
        EXPECT_TRUE(fs::is_regular_file(f));
        EXPECT_EQ(fs::file_size(f), 0u);
    }
}

TEST_F(TempFiles, PrefixAndRelativeFolder) {
    const fs::path saved = fs::current_path();
    fs::current_path(dir_);
    // The "." has to be resolved during the call: the old current folder is back before the
    // checks, and the parent must still be the full path in dir_.
    const std::string f = GetTempFile("MV3", ".");
    fs::current_path(saved);
    EXPECT_EQ(fs::path(f).parent_path(), dir_);
    EXPECT_TRUE(fs::path(f).filename().string().starts_with("MV3"));
    EXPECT_TRUE(fs::exists(f));
}

TEST_F(TempFiles, MissingFolderRaisesTheSystemError) {
    try {
        GetTempFile("MV3", PathOf("missing"));
        FAIL() << "no error";
    } catch (const mivo::AppError& e) {
        // The system's errno value is added to ERR_API_BASE, and the description is the system's
        // own text for that value.
        EXPECT_EQ(e.Number(), ERR_API_BASE + ENOENT);
        EXPECT_TRUE(e.Source().ends_with(".Windows")) << e.Source();
        EXPECT_EQ(e.Description(), std::string(::strerror(ENOENT)));
    }
}

using FileExistsTest = TempFolder;

// An empty file counts, since its length 0 can be read. A folder does not, although it exists on
// disk.
TEST_F(FileExistsTest, OnlyFilesWhoseLengthCanBeRead) {
    EXPECT_TRUE(FileExists(Write("a.mv3", "x")));
    EXPECT_TRUE(FileExists(Write("empty.mv3", "")));
    EXPECT_FALSE(FileExists(PathOf("missing.mv3")));
    EXPECT_FALSE(FileExists(dir_.string()));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
