#include "clsBootStrap.h"

#include <cmath>

#include "ArraySort.h"
#include "Convert.h"
#include "FileNumbers.h"
#include "Variant.h"
#include "modObjIO.h"

namespace {
const char* kSource = "clsBootStrap";

void CheckCell(int32_t i, int16_t j) {
    if (i < 1 || i > NumParamRows || j < 1 || j > MaxReplicates)
        mivo::Raise(mivo::rt::SubscriptOutOfRange, kSource);
}

float ToCell(const std::optional<double>& v) {
    return v ? mivo::CSng(*v) : 0.0f;
}
}  // namespace

clsBootStrap::clsBootStrap() : bs_(EmptyTable()), sorted_(EmptyTable()) {}

clsBootStrap::Table clsBootStrap::EmptyTable() {
    return Table(NumParamRows, MaxReplicates);
}

std::optional<float> clsBootStrap::BS(int32_t i, int16_t j) const {
    CheckCell(i, j);
    return bs_(i, j);
}

void clsBootStrap::BS(int32_t i, int16_t j, std::optional<double> vData) {
    CheckCell(i, j);
    bs_(i, j) = ToCell(vData);
}

std::optional<float> clsBootStrap::SortedBS(int32_t i, int16_t j) const {
    CheckCell(i, j);
    return sorted_(i, j);
}

void clsBootStrap::SortedBS(int32_t i, int16_t j, std::optional<double> vData) {
    CheckCell(i, j);
    sorted_(i, j) = ToCell(vData);
}

void clsBootStrap::SortBS(int32_t p) {
    CheckCell(p, 1);
    int16_t n = 0;
    while (n < MaxReplicates && bs_(p, n + 1).has_value()) ++n;
    // An empty first replicate leaves nothing to sort: the old work array
    // could not be built, which is the subscript error.
    if (n == 0) mivo::Raise(mivo::rt::SubscriptOutOfRange, kSource);
    mivo::Array1<float> work(n);
    for (int16_t k = 1; k <= n; ++k) work(k) = *bs_(p, k);
    const mivo::Array1<float> sorted = SortedCopy(work);
    for (int32_t k = 1; k <= sorted.UBound(); ++k) sorted_(p, k) = sorted(k);
}

void clsBootStrap::NewRun() {
    // In place: a store reused by run after run keeps its tables.
    bs_.Fill(std::nullopt);
    sorted_.Fill(std::nullopt);
}

void clsBootStrap::Save(int32_t& lseek) {
    pos_ = lseek < 1 ? 1 : lseek;
    ProcessObj(*this, false);
    lseek = pos_;
}

void clsBootStrap::Read(int32_t& lseek) {
    pos_ = lseek < 1 ? 1 : lseek;
    ProcessObj(*this, true);
    lseek = pos_;
}

IOStatus clsBootStrap::WriteMe() {
    try {
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        f.Seek(pos_);
        // Row by row, replicate by replicate: an empty cell is its tag 0
        // alone, a filled one tag 4 and the Single.
        for (int32_t i = 1; i <= NumParamRows; ++i) {
            for (int16_t j = 1; j <= MaxReplicates; ++j) {
                const std::optional<float>& cell = bs_(i, j);
                if (cell) {
                    f.PutInteger(mivo::Variant::vbSingle);
                    f.PutSingle(*cell);
                } else {
                    f.PutInteger(mivo::Variant::vbEmpty);
                }
            }
        }
        pos_ = mivo::CLng(static_cast<double>(f.Loc()));
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioAbort;
    }
}

IOStatus clsBootStrap::ReadMe() {
    try {
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        f.Seek(pos_);
        // Read into a new table, so a record that fails half way leaves the
        // store as it was.
        Table read = EmptyTable();
        for (int32_t i = 1; i <= NumParamRows; ++i) {
            for (int16_t j = 1; j <= MaxReplicates; ++j) {
                const int16_t tag = f.GetInteger();
                if (tag == mivo::Variant::vbEmpty) continue;
                // The store only ever writes Singles; anything else, or a
                // value that is not a number, is a damaged record.
                if (tag != mivo::Variant::vbSingle)
                    mivo::Raise(mivo::rt::TypeMismatch, kSource, "Bad cell in bootstrap record");
                const float v = f.GetSingle();
                if (!std::isfinite(v))
                    mivo::Raise(mivo::rt::Overflow, kSource, "Bad value in bootstrap record");
                read(i, j) = v;
            }
        }
        bs_ = std::move(read);
        sorted_ = EmptyTable();
        pos_ = mivo::CLng(static_cast<double>(f.Loc()));
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioAbort;
    }
}
