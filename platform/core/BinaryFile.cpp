/*
 * Reads and writes typed fields on a stdio stream while keeping a 1-based position of its own. The
 * typed getters and putters funnel through ReadRaw and WriteRaw, which advance that position,
 * reposition the stream when reading and writing alternate, and turn short transfers into runtime
 * errors. A successful Open must come first, since both raise on a closed file. Variants are
 * stored as a 16-bit type tag followed by the value, and GetVariant and PutVariantValue have to
 * agree on that layout byte for byte.
 */
#include "BinaryFile.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "AppError.h"
#include "CodePage.h"

namespace mivo {

namespace {

const char* kSource = "BinaryFile";

int32_t OpenErrorNumber(int err, const std::filesystem::path& path) {
    switch (err) {
        case ENOENT: {
            // ENOENT covers both a missing file and a missing folder, so the parent is looked up
            // to tell them apart: data/a.dat without a folder data gives PathNotFound, otherwise
            // FileNotFound. A bare file name has an empty parent and counts as a missing file.
            std::error_code ec;
            auto parent = path.parent_path();
            if (!parent.empty() && !std::filesystem::exists(parent, ec)) return rt::PathNotFound;
            return rt::FileNotFound;
        }
        case ENOTDIR:
            return rt::PathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return rt::PathFileAccessError;
        case EMFILE:
        case ENFILE:
            return rt::TooManyFiles;
        case ENAMETOOLONG:
            return rt::BadFileName;
        case ENOSPC:
            return rt::DiskFull;
        default:
            return rt::DeviceIOError;
    }
}

template <typename T>
void ToLittle(T v, unsigned char* out) {
    std::memcpy(out, &v, sizeof(T));  // the machine is little-endian (checked below)
}

// The getters read straight into a variable's own bytes and ToLittle only copies, so both would
// give swapped numbers on a big-endian machine.
static_assert(std::endian::native == std::endian::little,
              "the file layouts are little-endian and so is every supported machine");

}  // namespace

BinaryFile::~BinaryFile() {
    // A failed fclose goes unreported here because a destructor must not throw; call Close to
    // learn whether the last buffered bytes were written.
    if (f_) std::fclose(f_);
}

BinaryFile::BinaryFile(BinaryFile&& o) noexcept
    : f_(o.f_), path_(std::move(o.path_)), pos_(o.pos_), lastWasWrite_(o.lastWasWrite_) {
    o.f_ = nullptr;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& o) noexcept {
    if (this != &o) {
        if (f_) std::fclose(f_);
        f_ = o.f_;
        path_ = std::move(o.path_);
        pos_ = o.pos_;
        lastWasWrite_ = o.lastWasWrite_;
        o.f_ = nullptr;
    }
    return *this;
}

void BinaryFile::Open(const std::filesystem::path& path, Mode mode) {
    // The previous file is closed first, so when opening fails the object ends up closed and not
    // still on the old file.
    Close();
    if (path.empty()) Raise(rt::BadFileNameOrNumber, kSource);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) Raise(rt::PathFileAccessError, kSource);
    std::FILE* f = std::fopen(path.c_str(), mode == Mode::ReadOnly ? "rb" : "r+b");
    if (!f && mode == Mode::ReadWrite && errno == ENOENT) {
        // "wx" creates the file only when it is still missing: nothing is
        // ever truncated, even if another process created it meanwhile.
        f = std::fopen(path.c_str(), "w+bx");
        if (!f && errno == EEXIST) f = std::fopen(path.c_str(), "r+b");
    }
    if (!f) Raise(OpenErrorNumber(errno, path), kSource);
    f_ = f;
    path_ = path;
    pos_ = 1;
    lastWasWrite_ = false;
}

void BinaryFile::Close() {
    if (f_) {
        const bool failed = std::fclose(f_) != 0;
        // Cleared before raising, since the stream is gone even when fclose fails and the
        // destructor would otherwise close it a second time.
        f_ = nullptr;
        if (failed) Raise(rt::DeviceIOError, kSource);
    }
}

void BinaryFile::Seek(int64_t pos1) {
    if (!f_) Raise(rt::BadFileNameOrNumber, kSource);
    if (pos1 < 1) Raise(rt::BadFileNameOrNumber, kSource, "Bad record number");
    // Positions are 1-based and stream offsets 0-based, so Seek(1) goes to offset 0. Seeking past
    // the end is allowed; a read from there raises.
    if (fseeko(f_, static_cast<off_t>(pos1 - 1), SEEK_SET) != 0) Raise(rt::DeviceIOError, kSource);
    pos_ = pos1;
    lastWasWrite_ = false;
}

int64_t BinaryFile::Length() const {
    if (!f_) Raise(rt::BadFileNameOrNumber, kSource);
    // Bytes still in the stream's buffer are missing from the size the file system reports, so
    // they are flushed first.
    std::fflush(f_);
    std::error_code ec;
    auto n = std::filesystem::file_size(path_, ec);
    if (ec) Raise(rt::DeviceIOError, kSource);
    return static_cast<int64_t>(n);
}

void BinaryFile::ReadRaw(void* dst, size_t n) {
    if (!f_) Raise(rt::BadFileNameOrNumber, kSource);
    // C streams require a reposition between a write and a following read, and WriteRaw keeps the
    // same rule the other way round.
    if (lastWasWrite_) {
        fseeko(f_, static_cast<off_t>(pos_ - 1), SEEK_SET);
        lastWasWrite_ = false;
    }
    const size_t got = std::fread(dst, 1, n, f_);
    // Counts what arrived even on a short read: asking for 4 bytes with 3 left moves Loc by 3 and
    // then raises.
    pos_ += static_cast<int64_t>(got);
    if (got != n) {
        // Clearing the end-of-file state leaves the object usable, so a caller can catch the error
        // and go on.
        std::clearerr(f_);
        Raise(rt::InputPastEndOfFile, kSource);
    }
}

void BinaryFile::WriteRaw(const void* src, size_t n) {
    if (!f_) Raise(rt::BadFileNameOrNumber, kSource);
    if (!lastWasWrite_) {
        fseeko(f_, static_cast<off_t>(pos_ - 1), SEEK_SET);
        lastWasWrite_ = true;
    }
    const size_t put = std::fwrite(src, 1, n, f_);
    pos_ += static_cast<int64_t>(put);
    if (put != n) {
        std::clearerr(f_);
        Raise(errno == ENOSPC ? rt::DiskFull : rt::DeviceIOError, kSource);
    }
}

uint8_t BinaryFile::GetByte() {
    uint8_t v;
    ReadRaw(&v, 1);
    return v;
}
int16_t BinaryFile::GetInteger() {
    int16_t v;
    ReadRaw(&v, 2);
    return v;
}
bool BinaryFile::GetBoolean() {
    return GetInteger() != 0;
}
int32_t BinaryFile::GetLong() {
    int32_t v;
    ReadRaw(&v, 4);
    return v;
}
float BinaryFile::GetSingle() {
    float v;
    ReadRaw(&v, 4);
    return v;
}
double BinaryFile::GetDouble() {
    double v;
    ReadRaw(&v, 8);
    return v;
}
std::string BinaryFile::GetBytes(int32_t n) {
    if (n < 0) Raise(rt::InvalidCall, kSource);
    std::string s(static_cast<size_t>(n), '\0');
    if (n > 0) ReadRaw(s.data(), s.size());
    return s;
}
std::string BinaryFile::GetFixedString(int32_t n) {
    return Cp1252ToUtf8(GetBytes(n));
}

Variant BinaryFile::GetVariant() {
    const uint16_t tag = static_cast<uint16_t>(GetInteger());
    switch (tag) {
        case Variant::vbEmpty:
            return Variant();
        // Null comes back as the same default Variant as Empty; neither has bytes after its tag.
        case Variant::vbNull:
            return Variant();
        case Variant::vbInteger:
            return Variant(GetInteger());
        case Variant::vbLong:
            return Variant(GetLong());
        case Variant::vbSingle:
            return Variant(GetSingle());
        case Variant::vbDouble:
            return Variant(GetDouble());
        case Variant::vbDate:
            return Variant(OleDateValue{GetDouble()});
        case Variant::vbString: {
            // The length is stored in 16 bits and taken as unsigned: 40000 bytes lie in the file
            // as -25536.
            const uint16_t len = static_cast<uint16_t>(GetInteger());
            return Variant(GetFixedString(len));
        }
        case Variant::vbBoolean:
            return Variant(GetBoolean());
        case Variant::vbByte:
            return Variant(GetByte());
        default:
            break;
    }
    // An array is the element type with the array bit set, then the dimension count, element
    // count, lower bound and elements. Three Singles take 2 + 2 + 4 + 4 + 12 = 24 bytes.
    if (tag & Variant::vbArray) {
        const uint16_t elem = tag & ~Variant::vbArray;
        const int16_t dims = GetInteger();
        if (dims != 1) Raise(rt::TypeMismatch, kSource, "Unsupported array in file");
        const int32_t count = GetLong();
        const int32_t lbound = GetLong();
        // A count beyond what the file can hold is corrupt data, not a
        // request to allocate gigabytes.
        if (count < 0 || count > 10'000'000) Raise(rt::InputPastEndOfFile, kSource);
        switch (elem) {
            case Variant::vbSingle: {
                VariantArrayOf<float> a{lbound, {}};
                a.items.reserve(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) a.items.push_back(GetSingle());
                return Variant(std::move(a));
            }
            case Variant::vbDouble: {
                VariantArrayOf<double> a{lbound, {}};
                a.items.reserve(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) a.items.push_back(GetDouble());
                return Variant(std::move(a));
            }
            case Variant::vbVariant: {
                VariantArrayOf<Variant> a{lbound, {}};
                for (int32_t i = 0; i < count; ++i) {
                    Variant v = GetVariant();
                    if (v.TypeTag() & Variant::vbArray)
                        Raise(rt::TypeMismatch, kSource, "Nested array in file");
                    a.items.push_back(std::move(v));
                }
                return Variant(std::move(a));
            }
            default:
                break;
        }
    }
    Raise(rt::TypeMismatch, kSource, "Unknown Variant type in file");
}

void BinaryFile::PutByte(uint8_t v) {
    WriteRaw(&v, 1);
}
void BinaryFile::PutInteger(int16_t v) {
    unsigned char b[2];
    ToLittle(v, b);
    WriteRaw(b, 2);
}
void BinaryFile::PutBoolean(bool v) {
    PutInteger(v ? -1 : 0);
}
void BinaryFile::PutLong(int32_t v) {
    unsigned char b[4];
    ToLittle(v, b);
    WriteRaw(b, 4);
}
void BinaryFile::PutSingle(float v) {
    unsigned char b[4];
    ToLittle(v, b);
    WriteRaw(b, 4);
}
void BinaryFile::PutDouble(double v) {
    unsigned char b[8];
    ToLittle(v, b);
    WriteRaw(b, 8);
}
void BinaryFile::PutBytes(std::string_view bytes) {
    if (!bytes.empty()) WriteRaw(bytes.data(), bytes.size());
}
void BinaryFile::PutFixedString(std::string_view utf8, int32_t n) {
    // Converted before sizing so that n counts file bytes, not UTF-8 bytes: é is two bytes in the
    // argument but one in the field. A negative n gives an empty field, which writes nothing.
    std::string b = Utf8ToCp1252(utf8);
    b.resize(static_cast<size_t>(n < 0 ? 0 : n), ' ');
    PutBytes(b);
}

void BinaryFile::PutVariant(const Variant& v) {
    PutVariantValue(v, true);
}

void BinaryFile::PutVariantValue(const Variant& v, bool withTag) {
    if (withTag) PutInteger(static_cast<int16_t>(v.TypeTag()));
    // One overload for each kind of value, writing it in the form GetVariant reads for the tag
    // just written; a new kind needs a change in both places.
    struct W {
        BinaryFile& f;
        void operator()(std::monostate) const {}
        void operator()(int16_t x) const { f.PutInteger(x); }
        void operator()(int32_t x) const { f.PutLong(x); }
        void operator()(float x) const { f.PutSingle(x); }
        void operator()(double x) const { f.PutDouble(x); }
        void operator()(const OleDateValue& x) const { f.PutDouble(x.days); }
        void operator()(const std::string& x) const {
            const std::string b = Utf8ToCp1252(x);
            // A longer text could not be described by the 16-bit length, and the fields after it
            // would be read from the wrong place.
            if (b.size() > 65535) Raise(rt::Overflow, kSource);
            f.PutInteger(static_cast<int16_t>(static_cast<uint16_t>(b.size())));
            f.PutBytes(b);
        }
        void operator()(bool x) const { f.PutBoolean(x); }
        void operator()(uint8_t x) const { f.PutByte(x); }
        void Header(size_t n, int32_t lbound) const {
            f.PutInteger(1);
            f.PutLong(static_cast<int32_t>(n));
            f.PutLong(lbound);
        }
        void operator()(const VariantArrayOf<float>& a) const {
            Header(a.items.size(), a.lbound);
            for (float x : a.items) f.PutSingle(x);
        }
        void operator()(const VariantArrayOf<double>& a) const {
            Header(a.items.size(), a.lbound);
            for (double x : a.items) f.PutDouble(x);
        }
        void operator()(const VariantArrayOf<Variant>& a) const {
            Header(a.items.size(), a.lbound);
            // Elements go through PutVariant because each one may have a different type and needs
            // its own tag.
            for (const Variant& x : a.items) f.PutVariant(x);
        }
    };
    std::visit(W{*this}, v.value);
}

}  // namespace mivo
