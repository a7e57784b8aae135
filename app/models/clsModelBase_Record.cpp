// The model as a stored object: its record at the start of a logged fit's
// block, and the block itself (model record, the data set's fit-block
// record, the bootstrap record).
#include "Checked.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "FileNumbers.h"
#include "clsBootStrap.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "clsModelBase.h"
#include "modObjIO.h"

namespace {

using WorkVector = mivo::Array1<std::optional<double>>;

// A regression vector as the record holds it: Empty while the estimation
// that fills it has not run, else an array from its lower bound, of Singles
// or of Variants (a period left out stays Empty; the unweighted weights
// are the Integer 1).
mivo::Variant ToRecord(const WorkVector& v, bool singles, bool integers) {
    if (v.Count() == 0) return mivo::Variant();
    if (singles) {
        mivo::VariantArrayOf<float> a{v.LBound(), {}};
        for (const std::optional<double>& x : v.Values())
            a.items.push_back(mivo::CheckedSingle(x.value_or(0.0)));
        return mivo::Variant(std::move(a));
    }
    mivo::VariantArrayOf<mivo::Variant> a{v.LBound(), {}};
    for (const std::optional<double>& x : v.Values()) {
        if (!x)
            a.items.emplace_back();
        else if (integers)
            a.items.emplace_back(mivo::CInt(*x));
        else
            a.items.emplace_back(mivo::Checked(*x));
    }
    return mivo::Variant(std::move(a));
}

// The reverse; *integers tells whether every element held was an Integer.
WorkVector FromRecord(const mivo::Variant& v, bool* integers) {
    WorkVector out;
    if (integers) *integers = false;
    auto sized = [&](int32_t lbound, size_t n) {
        out.Resize(lbound + static_cast<int32_t>(n) - 1, std::nullopt, lbound);
    };
    if (const auto* a = std::get_if<mivo::VariantArrayOf<float>>(&v.value)) {
        sized(a->lbound, a->items.size());
        for (size_t i = 0; i < a->items.size(); ++i) out.data()[i] = a->items[i];
    } else if (const auto* a = std::get_if<mivo::VariantArrayOf<double>>(&v.value)) {
        sized(a->lbound, a->items.size());
        for (size_t i = 0; i < a->items.size(); ++i) out.data()[i] = a->items[i];
    } else if (const auto* a = std::get_if<mivo::VariantArrayOf<mivo::Variant>>(&v.value)) {
        sized(a->lbound, a->items.size());
        bool allIntegers = true;
        for (size_t i = 0; i < a->items.size(); ++i) {
            const mivo::Variant& x = a->items[i];
            if (x.IsEmpty()) continue;
            allIntegers = allIntegers && x.TypeTag() == mivo::Variant::vbInteger;
            out.data()[i] = x.ToDouble();
        }
        if (integers) *integers = allIntegers;
    }
    return out;
}

}  // namespace

// --- the record ---

ModelRecord clsModelBase::MakeRecord() {
    const ModelRecordForm form = RecordForm();
    ModelRecord r;
    r.FinalEstRec = FinalEstFields();
    r.InitDep = InitDep_;
    r.Mort = Mort_;
    r.Lag = Lag;
    r.RSqr = RSqr_;
    r.Z = Z();
    r.IsBSDone = IsBSDone_;
    // A gamma fit keeps the pair it ended with; bootstrap refits move the
    // working pair afterwards.
    const bool gamma = errorModel_.Gamma();
    r.GammaRate = gamma ? Gam().RateFinal() : Gam().Rate();
    r.GammaShape = gamma ? Gam().ShapeFinal() : Gam().Shape();
    r.FitOp = FitOp_;
    r.Q = Q_;
    r.Spare1 = Spare1;
    r.Fixed1 = Fixed1_;
    r.Fixed2 = Fixed2_;
    r.Fixed3 = Fixed3;
    r.PlotEvaluations = PlotEvaluations_;
    r.SetStartingEsts = SetStartingEsts_;
    r.StartStatus = StartStatus_;
    r.UsingNumbers = UsingNumbers_;
    r.NumBSParams = NumBSParams_;
    r.NumBootStraps = NumBootStraps_;
    for (int32_t t = 1; t <= kPeriods; ++t) {
        r.ResidVec[static_cast<size_t>(t - 1)] = Per().ResidVec(t);
        r.FittedVec[static_cast<size_t>(t - 1)] = Per().FittedVec(t);
    }
    const bool singles = form.singleWorkVectors;
    r.RegWt = ToRecord(Reg().Wt, singles, !singles && Reg().WtIsInteger);
    r.SecondWorkVector = ToRecord(singles ? Reg().X1 : Reg().X2, singles, false);
    r.Spare2 = Spare2;
    return r;
}

void clsModelBase::TakeRecord(const ModelRecord& r) {
    const ModelRecordForm form = RecordForm();
    bool integerWeights = false;
    WorkVector regWt = FromRecord(r.RegWt, &integerWeights);
    WorkVector second = FromRecord(r.SecondWorkVector, nullptr);

    FinalEstFields(r.FinalEstRec);
    InitDep_ = r.InitDep;
    Mort_ = r.Mort;
    Lag = r.Lag;
    RSqr_ = r.RSqr;
    Z(r.Z);
    IsBSDone_ = r.IsBSDone;
    Gam().SetPair(r.GammaShape, r.GammaRate);
    clsModelBase::FitOp(r.FitOp);
    Q_ = r.Q;
    Spare1 = r.Spare1;
    Fixed1_ = r.Fixed1;
    Fixed2_ = r.Fixed2;
    Fixed3 = r.Fixed3;
    PlotEvaluations_ = r.PlotEvaluations;
    SetStartingEsts_ = r.SetStartingEsts;
    StartStatus_ = r.StartStatus;
    UsingNumbers_ = r.UsingNumbers;
    NumBSParams_ = r.NumBSParams;
    NumBootStraps_ = r.NumBootStraps;
    for (int32_t t = 1; t <= kPeriods; ++t) {
        Per().ResidVec(t) = r.ResidVec[static_cast<size_t>(t - 1)];
        Per().FittedVec(t) = r.FittedVec[static_cast<size_t>(t - 1)];
    }
    Reg().Wt = std::move(regWt);
    Reg().WtIsInteger = !form.singleWorkVectors && integerWeights;
    (form.singleWorkVectors ? Reg().X1 : Reg().X2) = std::move(second);
    Spare2 = r.Spare2;
}

IOStatus clsModelBase::WriteMe() {
    try {
        // Made and checked whole before the first byte goes out.
        const ModelRecord r = MakeRecord();
        mivo::BinaryFile& f = mivo::FileNumbers::Get(FNo_);
        f.Seek(FilePos);
        r.Write(f, RecordForm());
        FilePos = mivo::CLng(static_cast<double>(f.Loc()));
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioFail;
    }
}

IOStatus clsModelBase::ReadMe() {
    try {
        // Read whole before any field of the model changes.
        mivo::BinaryFile& f = mivo::FileNumbers::Get(FNo_);
        f.Seek(FilePos);
        const ModelRecord r = ModelRecord::Read(f, RecordForm());
        const int32_t after = mivo::CLng(static_cast<double>(f.Loc()));
        TakeRecord(r);
        FilePos = after;
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioFail;
    }
}

void clsModelBase::Save(int32_t& Start) {
    ProcessRecordAt(Start, false, "_Save");
}

void clsModelBase::Read(int32_t& Start) {
    ProcessRecordAt(Start, true, "_Read");
}

void clsModelBase::ProcessRecordAt(int32_t& Start, bool reading, const std::string& proc) {
    try {
        FilePos = Start < 1 ? 1 : Start;
        ProcessObj(*this, reading);
        Start = FilePos;
    } catch (...) {
        RaiseRecordFailure(proc);
    }
}

// --- the fit's block ---

void clsModelBase::CheckFitBlockForm() const {
    // In its file form the data set's record would go to position 120 with
    // the header before it: over the file's own records, not into the block.
    if (!objDataSet->LogOrReload())
        mivo::Raise(mivo::rt::InvalidCall, sourceName_,
                    "The data set is not in the form of a fit's block.");
}

void clsModelBase::SaveAsMIVO3(clsFit& fit) {
    try {
        CheckFitBlockForm();
        int32_t pos = fit.Start();
        Save(pos);
        objDataSet->Save(pos);
        StoreToFill().Save(pos);
        fit.TheEnd(pos);
        fit.FitOp(FitOp_);
    } catch (...) {
        RaiseRecordFailure("_IMethod_SaveAsMIVO3");
    }
}

void clsModelBase::OpenAsMIVO3(clsFit& fit) {
    try {
        CheckFitBlockForm();
        int32_t pos = fit.Start();
        Read(pos);
        objDataSet->Read(pos);
        StoreToFill().Read(pos);
        Gam().KeepAsFinal();
    } catch (...) {
        RaiseRecordFailure("_IMethod_OpenAsMIVO3");
    }
}

void clsModelBase::RaiseRecordFailure(const std::string& proc) {
    mivo::AppError e = mivo::CurrentError();
    const int32_t number = e.Number();
    const std::string description = e.Description();
    const std::string title = Title(proc);
    // The record's own error stays known, so a failed save can say why.
    if (number != ERR_READ_FAILURE && number != ERR_WRITE_FAILURE && number != ERR_UNEXPECTED)
        KeepRecordFailureCause(e);
    objError.HandleError(e, title, false, true);
    if (number == ERR_READ_FAILURE || number == ERR_WRITE_FAILURE)
        mivo::Raise(number, title, description);
    mivo::Raise(ERR_UNEXPECTED, title, "Unexpected Error.");
}
