#pragma once
// The bytes that open every binary data file, the test that tells a file's
// type before it is opened, and the fixed-width text fields of those files.
#include <cstdint>
#include <string>

#include "Array1.h"

// 00 04 00 08 06 09 "PELK", indexed 1..10; byte 11 of a file is its type.
extern mivo::Array1<uint8_t> FileSignature;
// "SH", indexed 1..2: the start of each scenario block of a .mv2 file.
extern mivo::Array1<uint8_t> ScenarioTag;

// A file's type by its signature, type byte and extension; the numbers are
// the type bytes of the files. 1 and 4 are a sibling product's files.
enum FileTypeCode : uint8_t {
    ftNotRecognised = 0,
    ftRV4 = 1,
    ftMV2 = 2,  // previous-version data set
    ftMV3 = 3,  // data set
    ftRV5 = 4,
    ftText = 5,
};

// Fills FileSignature and ScenarioTag; only the first call does anything.
void InitFileSignature();

// The type of the named file. A ".txt" name is 5 without reading the file;
// a missing file is 0 and is never created. A file that exists but cannot
// be opened or read raises the file error (75 a folder or denied access,
// 76 a missing folder) to the caller.
FileTypeCode GetFileType(const std::string& fileName);

// s cut or padded with spaces to exactly n characters (0 <= n), counting
// characters, not UTF-8 bytes, as the fields are n Windows-1252 bytes.
std::string PadString(std::string s, int16_t n);

// A length-prefixed Windows-1252 text: b(1) is the length, b(2).. the
// characters. Missing characters (b(1) beyond the array) become spaces.
std::string BytesToString(const mivo::Array1<uint8_t>& b);
