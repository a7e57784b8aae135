#include "modPELK.h"

#include <algorithm>

#include "AppError.h"
#include "BinaryFile.h"
#include "CodePage.h"
#include "Convert.h"

mivo::Array1<uint8_t> FileSignature(10);
mivo::Array1<uint8_t> ScenarioTag(2);

namespace {

constexpr int32_t kSignatureLength = 10;
constexpr int32_t kHeaderLength = kSignatureLength + 1;  // signature and type byte

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offset just past the first n characters of a UTF-8 text, and the
// number of characters actually found (less than n when the text is short).
std::pair<size_t, int32_t> CharacterPrefix(const std::string& s, int32_t n) {
    int32_t count = 0;
    size_t i = 0;
    while (i < s.size() && count < n) {
        ++i;
        while (i < s.size() && IsContinuationByte(s[i])) ++i;
        ++count;
    }
    return {i, count};
}

}  // namespace

void InitFileSignature() {
    static bool done = false;
    if (done) return;
    done = true;
    const uint8_t signature[kSignatureLength] = {0x00, 0x04, 0x00, 0x08, 0x06,
                                                 0x09, 'P',  'E',  'L',  'K'};
    for (int32_t i = 1; i <= kSignatureLength; ++i) FileSignature(i) = signature[i - 1];
    ScenarioTag(1) = 'S';
    ScenarioTag(2) = 'H';
}

FileTypeCode GetFileType(const std::string& fileName) {
    // The signature may be asked for before the data set has set it up.
    InitFileSignature();

    const std::string ext =
        mivo::UCase(fileName.substr(fileName.size() - std::min<size_t>(fileName.size(), 4)));
    if (ext == ".TXT") return ftText;

    // Opened read-only: testing a name must never leave a new empty file.
    std::string header;
    try {
        mivo::BinaryFile f(fileName, mivo::BinaryFile::Mode::ReadOnly);
        const auto n = static_cast<int32_t>(std::min<int64_t>(f.Length(), kHeaderLength));
        header = f.GetBytes(n);
    } catch (const mivo::AppError& e) {
        if (e.Number() == mivo::rt::FileNotFound) return ftNotRecognised;
        throw;
    }
    header.resize(kHeaderLength, '\0');  // a short file reads as zeros

    for (int32_t i = 1; i <= kSignatureLength; ++i)
        if (static_cast<uint8_t>(header[static_cast<size_t>(i - 1)]) != FileSignature(i))
            return ftNotRecognised;

    switch (static_cast<uint8_t>(header[kSignatureLength])) {
        case ftRV4:
            return ext == ".RV4" ? ftRV4 : ftNotRecognised;
        case ftMV2:
            return ext == ".MV2" ? ftMV2 : ftNotRecognised;
        case ftMV3:
            return ext == ".MV3" ? ftMV3 : ftNotRecognised;
        case ftRV5:
            return ext == ".RV5" ? ftRV5 : ftNotRecognised;
        default:
            return ftNotRecognised;
    }
}

std::string PadString(std::string s, int16_t n) {
    if (n < 0) mivo::Raise(mivo::rt::InvalidCall, "PadString");
    const auto [end, count] = CharacterPrefix(s, n);
    s.resize(end);
    s.append(static_cast<size_t>(n - count), ' ');
    return s;
}

std::string BytesToString(const mivo::Array1<uint8_t>& b) {
    const int32_t length = b(1);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(length));
    for (int32_t i = 2; i <= b.UBound() && static_cast<int32_t>(bytes.size()) < length; ++i)
        bytes += static_cast<char>(b(i));
    bytes.resize(static_cast<size_t>(length), ' ');
    return mivo::Cp1252ToUtf8(bytes);
}
