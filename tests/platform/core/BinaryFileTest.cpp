/*
 * Checks the exact bytes that BinaryFile writes, the error numbers it raises, and the numbers
 * FileNumbers hands out for open files. The typical path is a round trip: a writer in an inner
 * block is destroyed first, the raw bytes are then compared with hand-made ones, and a second
 * object opened read-only reads them back. The fixture gives every test its own TempFolder object,
 * in which the fixed file names live. FileNumbers is reached through static calls, so its test
 * closes both numbers it opened and leaves none behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "AppError.h"
#include "BinaryFile.h"
#include "FileNumbers.h"
#include "TestSupport.h"

using namespace mivo;
using mivo::test::ErrorOf;
using mivo::test::ReadBytes;
using mivo::test::WriteBytes;
namespace fs = std::filesystem;

namespace {

class BinaryFileTest : public ::testing::Test {
  protected:
    static std::string Bytes(const fs::path& p) { return ReadBytes(p); }

    // Must stay above dir_: members are initialised in the order of declaration, and dir_ is bound
    // to what this object returns.
    mivo::test::TempFolder folder_;
    const fs::path& dir_ = folder_.Path();
};

}  // namespace

TEST_F(BinaryFileTest, WritesEveryFieldLittleEndianAtOneBasedPositions) {
    const fs::path p = dir_ / "f.bin";
    {
        BinaryFile f(p, BinaryFile::Mode::ReadWrite);
        f.PutByte(0xAB);
        f.PutInteger(-2);                   // FE FF
        f.PutBoolean(true);                 // FF FF
        f.PutBoolean(false);                // 00 00
        f.PutLong(0x01020304);              // 04 03 02 01
        f.PutSingle(1.0f);                  // 00 00 80 3F
        f.PutDouble(-2.0);                  // 00 .. 00 C0
        f.PutFixedString("ab\xC3\xA9", 5);  // "abé" as Windows-1252, padded: 61 62 E9 20 20
        // Loc is the position of the next byte, counted from 1: the eight writes take 28 bytes, so
        // it stands at 29.
        EXPECT_EQ(f.Loc(), 1 + 1 + 2 + 2 + 2 + 4 + 4 + 8 + 5);
    }
    // Explicit lengths are needed because the literals contain zero bytes, where a plain C string
    // would end. The text is a literal of its own, since \xC0 followed directly by "ab" would be
    // read as one longer hex escape.
    const std::string expected = std::string("\xAB\xFE\xFF\xFF\xFF\x00\x00\x04\x03\x02\x01", 11) +
                                 std::string("\x00\x00\x80\x3F", 4) +
                                 std::string("\x00\x00\x00\x00\x00\x00\x00\xC0", 8) + "ab\xE9  ";
    EXPECT_EQ(Bytes(p), expected);

    BinaryFile f(p, BinaryFile::Mode::ReadOnly);
    // Starts at the second byte, the low half of the integer. The byte at position 1 is read last,
    // after seeking back.
    f.Seek(2);
    EXPECT_EQ(f.GetInteger(), -2);
    EXPECT_TRUE(f.GetBoolean());
    EXPECT_FALSE(f.GetBoolean());
    EXPECT_EQ(f.GetLong(), 0x01020304);
    EXPECT_EQ(f.GetSingle(), 1.0f);
    EXPECT_EQ(f.GetDouble(), -2.0);
    // The padding comes back untrimmed, and the five bytes on disk become six in UTF-8 because é
    // takes two.
    EXPECT_EQ(f.GetFixedString(5), "ab\xC3\xA9  ");
    f.Seek(1);
    EXPECT_EQ(f.GetByte(), 0xAB);
}

TEST_F(BinaryFileTest, AnyNonZeroBooleanReadsTrue) {
    const fs::path p = dir_ / "b.bin";
    // This is the integer 1, not the FF FF that PutBoolean writes, so the reader has to test for
    // non-zero instead of comparing with one value of true.
    WriteBytes(p, std::string("\x01\x00", 2));
    BinaryFile f(p, BinaryFile::Mode::ReadOnly);
    EXPECT_TRUE(f.GetBoolean());
}

TEST_F(BinaryFileTest, VariantsCarryTheirTypeTag) {
    const fs::path p = dir_ / "v.bin";
    const Variant values[] = {
        Variant(),
        Variant(int16_t{7}),
        Variant(int32_t{-9}),
        Variant(2.5f),
        Variant(0.125),
        Variant(OleDateValue{36526.5}),
        Variant(std::string("hi")),
        Variant(VariantArrayOf<float>{1, {1.0f, 2.0f}}),
        Variant(VariantArrayOf<Variant>{1, {Variant(int16_t{1}), Variant(), Variant(3.0)}}),
    };
    {
        BinaryFile f(p, BinaryFile::Mode::ReadWrite);
        for (const Variant& v : values) f.PutVariant(v);
    }
    // Hand-made bytes: tag, then payload.
    const std::string expected =
        std::string("\x00\x00", 2) +                                   // Empty
        std::string("\x02\x00\x07\x00", 4) +                           // Integer 7
        std::string("\x03\x00\xF7\xFF\xFF\xFF", 6) +                   // Long -9
        std::string("\x04\x00\x00\x00\x20\x40", 6) +                   // Single 2.5
        std::string("\x05\x00\x00\x00\x00\x00\x00\x00\xC0\x3F", 10) +  // Double 0.125
        std::string("\x07\x00\x00\x00\x00\x00\xD0\xD5\xE1\x40",
                    10) +                       // Date 36526.5 (IEEE 754: 0x40E1D5D000000000)
        std::string("\x08\x00\x02\x00hi", 6) +  // String
        std::string("\x04\x20\x01\x00\x02\x00\x00\x00\x01\x00\x00\x00", 12) +  // Single(1 to 2)
        std::string("\x00\x00\x80\x3F\x00\x00\x00\x40", 8) +
        std::string("\x0C\x20\x01\x00\x03\x00\x00\x00\x01\x00\x00\x00", 12) +  // Variant(1 to 3)
        std::string("\x02\x00\x01\x00", 4) + std::string("\x00\x00", 2) +
        std::string("\x05\x00\x00\x00\x00\x00\x00\x00\x08\x40", 10);
    // An array's tag is its element's tag plus 0x2000, and the count and lower bound come before
    // the elements. Float elements follow bare, while each element of the Variant array carries a
    // tag of its own.
    EXPECT_EQ(Bytes(p), expected);

    BinaryFile f(p, BinaryFile::Mode::ReadOnly);
    // No Seek stands between the reads, so a payload read too short or too long would shift every
    // tag after it.
    for (const Variant& v : values) EXPECT_EQ(f.GetVariant(), v);
}

TEST_F(BinaryFileTest, ShortReadIsError62AndUnknownTagIsError13) {
    const fs::path p = dir_ / "s.bin";
    WriteBytes(p, std::string("\x01\x02\x03", 3));
    BinaryFile f(p, BinaryFile::Mode::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { f.GetLong(); }), rt::InputPastEndOfFile);
    // Seeks explicitly, so that nothing depends on where the failed read left the position.
    f.Seek(1);
    EXPECT_EQ(f.GetByte(), 1);  // the file is still usable after the failed read
    // Moving past the end of the three bytes raises nothing; only the read that follows does.
    f.Seek(10);
    EXPECT_EQ(ErrorOf([&] { f.GetByte(); }), rt::InputPastEndOfFile);

    // Two bytes make a complete tag, so the error comes from the unknown type and not from a short
    // read.
    WriteBytes(p, std::string("\x63\x00", 2));
    BinaryFile g(p, BinaryFile::Mode::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { g.GetVariant(); }), rt::TypeMismatch);
}

TEST_F(BinaryFileTest, OpeningNeverTruncatesAndWritesInPlace) {
    const fs::path p = dir_ / "keep.bin";
    WriteBytes(p, "0123456789");
    {
        BinaryFile f(p, BinaryFile::Mode::ReadWrite);
        // Position 3 is the third byte, the character '2'.
        f.Seek(3);
        f.PutByte('X');
        EXPECT_EQ(f.Length(), 10);
    }
    EXPECT_EQ(Bytes(p), "01X3456789");
    {
        // Writing past the end leaves zero bytes in the gap.
        BinaryFile f(p, BinaryFile::Mode::ReadWrite);
        // The file has 10 bytes, so positions 11 and 12 form the gap and the length becomes 13.
        f.Seek(13);
        f.PutByte('E');
    }
    EXPECT_EQ(Bytes(p), std::string("01X3456789\0\0E", 13));
}

TEST_F(BinaryFileTest, OpenFailuresHaveTheClassicNumbers) {
    EXPECT_EQ(ErrorOf([&] { BinaryFile(dir_ / "missing.bin", BinaryFile::Mode::ReadOnly); }),
              rt::FileNotFound);
    // ReadWrite creates a missing file, but not the folders above it.
    EXPECT_EQ(
        ErrorOf([&] { BinaryFile(dir_ / "no" / "such" / "x.bin", BinaryFile::Mode::ReadWrite); }),
        rt::PathNotFound);
    EXPECT_EQ(ErrorOf([&] { BinaryFile(dir_, BinaryFile::Mode::ReadWrite); }),
              rt::PathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { BinaryFile("", BinaryFile::Mode::ReadWrite); }),
              rt::BadFileNameOrNumber);
    // A read-only open of a missing file creates nothing.
    EXPECT_FALSE(fs::exists(dir_ / "missing.bin"));
}

TEST_F(BinaryFileTest, FileNumbersHandOutTheLowestFreeNumber) {
    const int16_t a = FileNumbers::FreeFile();
    // Open is what takes the number, so this has to come before the next FreeFile call for b to
    // differ from a.
    FileNumbers::Open(a, dir_ / "a.bin", BinaryFile::Mode::ReadWrite);
    const int16_t b = FileNumbers::FreeFile();
    EXPECT_NE(a, b);
    FileNumbers::Open(b, dir_ / "b.bin", BinaryFile::Mode::ReadWrite);
    // The number is refused while it is held, even though the path is a different one.
    EXPECT_EQ(ErrorOf([&] { FileNumbers::Open(a, dir_ / "c.bin", BinaryFile::Mode::ReadWrite); }),
              rt::FileAlreadyOpen);
    FileNumbers::Get(b).PutLong(5);
    FileNumbers::Close(a);
    EXPECT_EQ(FileNumbers::FreeFile(), a);
    FileNumbers::Close(b);
    EXPECT_EQ(ErrorOf([&] { FileNumbers::Get(b); }), rt::BadFileNameOrNumber);
    // One Long is four bytes; the size is taken after Close, when the output has been written out.
    EXPECT_EQ(fs::file_size(dir_ / "b.bin"), 4u);
}
