/*
 * Keeps one scenario in memory and moves its title, cells and vector type to and from a record.
 * Save and Read pass the caller's position to WriteMe and ReadMe through pos_, and the file number
 * must have been set with FNo before either is called. The population trajectory is not part of
 * the record: Read leaves it as it was, and CalcPopTraj fills it from a model.
 */
#include "clsProjScenario.h"

#include "Convert.h"
#include "FileNumbers.h"
#include "IMethod.h"
#include "clsMIVOData.h"
#include "modObjIO.h"

namespace {
const char* kSource = "clsProjScenario";
}

clsProjScenario::clsProjScenario()
    : vector_(ScenarioCells, mivo::Variant(int16_t{0})), popTraj_(ScenarioCells, 0.0f) {}

mivo::Variant clsProjScenario::Vector(int32_t vIndex) const {
    return vector_(vIndex);
}

void clsProjScenario::Vector(int32_t vIndex, double vData) {
    mivo::Variant& cell = vector_(vIndex);
    // The index is checked before the conversion, and a value that CLng refuses leaves the cell as
    // it was.
    cell = mivo::Variant(mivo::CLng(vData));
}

float clsProjScenario::PopTraj(int32_t vIndex) const {
    return popTraj_(vIndex);
}

void clsProjScenario::PopTraj(int32_t vIndex, double vData) {
    float& cell = popTraj_(vIndex);
    cell = mivo::CSng(vData);
}

void clsProjScenario::CalcPopTraj(IMethod& oMeth, const clsMIVOData& oData) {
    const int32_t n = oData.NDPoints();
    // Cells after n keep their earlier values, and an error from the model leaves the cells before
    // t already replaced.
    for (int32_t t = 1; t <= n; ++t) popTraj_(t) = oMeth.Nt(mivo::CInt(t));
}

void clsProjScenario::Save(int32_t& lseek) {
    pos_ = lseek;
    ProcessObj(*this, false);
    // WriteMe moves pos_ only after the last field, so a failed write hands back the starting
    // position.
    lseek = pos_;
}

void clsProjScenario::Read(int32_t& lseek) {
    pos_ = lseek;
    ProcessObj(*this, true);
    lseek = pos_;
}

IOStatus clsProjScenario::WriteMe() {
    try {
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        f.Seek(pos_);
        f.PutFixedString(title_, ScenarioTitleLength);
        // Tag 2 and an Integer for a cell never written, tag 3 and a Long
        // for a written one.
        for (int32_t i = 1; i <= ScenarioCells; ++i) f.PutVariant(vector_(i));
        f.PutLong(vecType_);
        pos_ = mivo::CLng(static_cast<double>(f.Loc()));
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioFail;
    }
}

IOStatus clsProjScenario::ReadMe() {
    try {
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        f.Seek(pos_);
        std::string title = mivo::Trim(f.GetFixedString(ScenarioTitleLength));
        // Everything is read into locals first, so a short read or a bad tag leaves the title,
        // cells and type untouched.
        mivo::Array1<mivo::Variant> cells(ScenarioCells);
        for (int32_t i = 1; i <= ScenarioCells; ++i) {
            // The tag decides how many bytes follow, so the record's length varies: 201 unwritten
            // cells take 201 * (2 + 2) = 804 bytes, and each written cell adds two.
            const int16_t tag = f.GetInteger();
            if (tag == mivo::Variant::vbInteger)
                cells(i) = mivo::Variant(f.GetInteger());
            else if (tag == mivo::Variant::vbLong)
                cells(i) = mivo::Variant(f.GetLong());
            else
                mivo::Raise(mivo::rt::TypeMismatch, kSource,
                            "a cell of projection scenario \"" + title + "\" is not a number");
        }
        const int32_t vecType = f.GetLong();
        title_ = std::move(title);
        vector_ = std::move(cells);
        vecType_ = vecType;
        pos_ = mivo::CLng(static_cast<double>(f.Loc()));
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioFail;
    }
}
