/*
 * Holds one data set in memory, its columns of values by period together with the logged fits and
 * projection scenarios, and moves it to and from the data-set file. DoColumnConversions derives
 * columns from those present, and SetPeriodFlags then settles which periods take part. Save and
 * Read pass the record through ProcessObj to WriteMe and ReadMe, with pos_ carrying the file
 * position onwards. While logOrReload_ is set the record is a fit's block instead: it has no
 * header or scenarios, but holds the calculated columns and the toggles too.
 */
#include "clsMIVOData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Convert.h"
#include "ErrorNumbers.h"
#include "FileNumbers.h"
#include "IMethod.h"
#include "SaveFailure.h"
#include "StoredText.h"
#include "UserBoxes.h"
#include "modColumnFormat.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"
#include "modPELK.h"

namespace {

const char* kClass = "clsMIVODATA";
const char* kBoxTitle = mivo::kProgramTitle;
constexpr int32_t kHelpContextSavedFits = 102;

std::string Title(const char* suffix) {
    return std::string(kClass) + suffix;
}

// Why a new logged fit could not be made, after "Log Failed.".
std::string LogFailedReason(const mivo::AppError& e) {
    // Worded to continue the sentence below, hence the lower case. An error without a description
    // is named by its number.
    const std::string cause =
        e.Number() == mivo::rt::OutOfMemory
            ? "the computer ran out of memory"
            : "the program met an error it did not expect (" +
                  (e.Description().empty() ? "error " + std::to_string(e.Number())
                                           : e.Description()) +
                  "), which the error log records";
    return "The current fit could not be added to the saved fits: " + cause +
           ". The current fit is still shown and the data-set file has not been changed; save "
           "your work, then try Add Current Fit in the Fit Manager again.";
}

std::string FitKey(const std::string& name) {
    // The same steps as in clsFit::FitName, so a name as typed finds the fit stored under it.
    // Plain names that differ only after character 50 give the same key.
    return PadString(AsStored(name).kept, FitNameLength);
}

// A scenario title as the file reads it back: 30 characters without
// surrounding spaces.
std::string ScenarioKey(const std::string& title) {
    // The first trim keeps leading spaces from using up the 30 characters. The second takes off
    // the padding, and also a space that the cut at 30 happens to leave at the end.
    return mivo::Trim(PadString(AsStored(mivo::Trim(title)).kept, ScenarioTitleLength));
}

int32_t ToLong(int64_t v) {
    // An out-of-range value is raised as an overflow, because the bare cast would quietly give a
    // different number.
    if (v < INT32_MIN || v > INT32_MAX) mivo::Raise(mivo::rt::Overflow, kClass);
    return static_cast<int32_t>(v);
}

bool IsPeriod(int64_t t) {
    return t >= 1 && t <= MaxPeriods;
}

}  // namespace

std::string KeptDescription(std::string_view text) {
    // Characters, not bytes: the text is UTF-8 here.
    size_t end = 0;
    // Each pass takes one byte and the continuation bytes (10xxxxxx) behind it, so a character is
    // not cut in two: "é" has two bytes but counts once towards DSDescLength.
    for (int32_t n = 0; end < text.size() && n < DSDescLength; ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

clsMIVOData::clsMIVOData() {
    InitDataStatics();
    InitGlobals();
    InitFileSignature();
    // Every column starts absent with all its cells missing. Periods start toggled in but not
    // included; SetPeriodFlags later settles both from the efforts.
    d_.cells.Resize(NumDataColumns, MaxPeriods, MissingValue);
    d_.colPresent.Resize(NumDataColumns, false);
    // Not the classic "0", which shows 0.45 as 0: every value as it is.
    d_.colFormat.Resize(NumDataColumns, PadString(kGeneralColumnFormat, ColFormatLength));
    d_.decPlaces.Resize(NumDataColumns, 0);
    userFormat_.Resize(NumDataColumns, false);
    d_.included.Resize(MaxPeriods, false);
    d_.toggledIn.Resize(MaxPeriods, true);
    d_.isDirty = false;
}

clsMIVOData::~clsMIVOData() = default;

// ---- cells -----------------------------------------------------------------

float clsMIVOData::DB(int32_t eCol, int32_t lIndex) const {
    // A column number out of range reads as 0 at once. A bad period is caught, passed to
    // HandleError and also reads as 0, so neither reaches the caller as an error.
    if (eCol < 1 || eCol > NumDataColumns) return 0.0f;
    try {
        return d_.cells(eCol, lIndex);
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        err_.HandleError(e, Title("_Get DB"), false, true);
        return 0.0f;
    }
}

void clsMIVOData::DB(int32_t eCol, int32_t lIndex, float sData) {
    if (eCol >= 1 && eCol <= NumDataColumns) {
        try {
            d_.cells(eCol, lIndex) = sData;
        } catch (...) {
            mivo::AppError e = mivo::CurrentError();
            err_.HandleError(e, Title("_Let DB"), false, true);
            return;
        }
    }
    d_.isDirty = true;
}

// Writes like DB but without marking the set as changed. ReadMe fills the cells through it, so
// that reading a file does not count as an edit.
void clsMIVOData::PrivateDB(int32_t eCol, int32_t lIndex, float sData) {
    if (eCol < 1 || eCol > NumDataColumns) return;
    try {
        d_.cells(eCol, lIndex) = sData;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        err_.HandleError(e, Title("_Private DB"), false, true);
    }
}

// Unlike DB, this lets a bad subscript or a value too large for a Single reach the caller as an
// error. A calculated column does not mark the set as changed, since the file's own record leaves
// those columns out.
void clsMIVOData::LetCell(int32_t c, int32_t i, double v) {
    float& cell = d_.cells(c, i);
    cell = mivo::CSng(v);
    if (!gCalcCol(c)) d_.isDirty = true;
}

mivo::Array1<float> clsMIVOData::Column(int32_t c) const {
    mivo::Array1<float> col(MaxPeriods);
    for (int32_t t = 1; t <= MaxPeriods; ++t) col(t) = d_.cells(c, t);
    return col;
}

// Gives only the periods the data set spans, where Column copies all MaxPeriods cells. The minimum
// keeps the loop inside the table.
std::vector<float> clsMIVOData::ColumnValues(int32_t c) const {
    std::vector<float> values;
    for (int32_t t = 1; t <= std::min(d_.timeInts, MaxPeriods); ++t)
        values.push_back(d_.cells(c, t));
    return values;
}

std::string clsMIVOData::ColFormat(int32_t iData) const {
    return mivo::Trim(d_.colFormat(iData));
}

void clsMIVOData::ColFormat(int32_t iData, const std::string& s) {
    std::string& f = d_.colFormat(iData);
    f = PadString(s, ColFormatLength);
    // Marks the format as the user's own: WidenFormatFor then leaves it alone, and SettleFormats
    // brings it back after a read.
    userFormat_(iData) = true;
    d_.isDirty = true;
}

// held has the formats from before a read. A format the user chose is taken from there, because
// the record has just overwritten it. A calculated column gets the general format, and the others
// keep or widen the one they have, judged by the column's values. Absent columns are passed over.
void clsMIVOData::SettleFormats(const mivo::Array1<std::string>& held) {
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        if (!d_.colPresent(c)) continue;
        std::string& f = d_.colFormat(c);
        if (userFormat_(c))
            f = held(c);
        else if (gCalcCol(c))
            f = PadString(kGeneralColumnFormat, ColFormatLength);
        else
            f = FormatShowingColumn(c, mivo::Trim(f));
    }
}

std::string clsMIVOData::FormatShowingColumn(int32_t c, const std::string& wanted) const {
    return PadString(FormatShowingValues(wanted, ColumnValues(c)), ColFormatLength);
}

// Returns true only when it replaced the column's format. A format the user chose stays even if v
// does not show in full under it.
bool clsMIVOData::WidenFormatFor(int32_t c, float v) {
    if (!d_.colPresent(c) || userFormat_(c) || gCalcCol(c)) return false;
    const std::string format = ColFormat(c);
    // The other values show as they are already: the column settled them.
    if (ShowsAsItIs(v, format)) return false;
    d_.colFormat(c) = FormatShowingColumn(c, format);
    d_.isDirty = true;
    return true;
}

void clsMIVOData::DecPlaces(int32_t i, int32_t v) {
    d_.decPlaces(i) = v;
    d_.isDirty = true;
}

void clsMIVOData::DSDesc(const std::string& v) {
    d_.dsDesc = AsStored(v).kept;
    d_.isDirty = true;
    TellUnstorable(v, kStoredDescription, d_.dsDesc);
}

void clsMIVOData::TellUnstorable(const std::string& text, const char* what,
                                 const std::string& kept) const {
    StoredText s = AsStored(text);
    if (!s.changed) return;
    // The caller may have cut or trimmed the text further than AsStored does, so the message
    // quotes what was really kept.
    s.kept = kept;
    mivo::Services::MessageBox().Show(UnstorableText(what, text, s), mivo::vbExclamation, kBoxTitle,
                                      {}, 0);
}

// ---- collections -------------------------------------------------------------

void clsMIVOData::ReportAndRaise(mivo::AppError e, const char* suffix,
                                 const std::string& shown) const {
    // This function does not return: it ends by raising the copy made here, taken before
    // HandleError is given e. LoggedFit and AddLoggedFit depend on that, as their handlers have no
    // value to return.
    const mivo::AppError raised = e;
    err_.ShowMessage(shown, mivo::vbExclamation, std::string(kBoxTitle));
    err_.HandleError(e, Title(suffix), false, true);
    throw raised;
}

clsFit& clsMIVOData::LoggedFit(int32_t lIndex) {
    try {
        return *fits_.Item(lIndex);
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        ReportAndRaise(e, "_Get_LoggedFit", e.Description());
    }
}

// A failed lookup is told to the user and gives nullptr, where LoggedFit raises, so the result has
// to be tested before use. The scenario still belongs to projScens_.
clsProjScenario* clsMIVOData::ProjScenario(int32_t index) {
    try {
        return projScens_.Item(index).get();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        err_.ShowMessage(ResText(1306) + std::to_string(index), mivo::vbExclamation,
                         std::string(kBoxTitle));
        err_.HandleError(e, Title("_Get_ProjScenario"), false, true);
        return nullptr;
    }
}

clsProjScenario* clsMIVOData::ProjScenario(const std::string& title) {
    try {
        return projScens_.Item(title).get();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        err_.ShowMessage(ResText(1306) + title, mivo::vbExclamation, std::string(kBoxTitle));
        err_.HandleError(e, Title("_Get_ProjScenario"), false, true);
        return nullptr;
    }
}

void clsMIVOData::AddProjScenario(std::unique_ptr<clsProjScenario> oData,
                                  const std::string& sName) {
    try {
        if (!oData) mivo::Raise(mivo::rt::InvalidCall, Title("_AddProjScenario"));
        // Compared in the form the file gives back: two titles that differ only after character 30
        // would be the same title after the next open.
        const std::string title = ScenarioKey(oData->Title());
        // The file reads scenarios back under their titles, so a title must
        // be unique as well as the key.
        for (const auto& [key, s] : projScens_)
            if (mivo::EqualsNoCase(s->Title(), title))
                mivo::Raise(mivo::rt::KeyAlreadyAssociated, Title("_AddProjScenario"));
        oData->Title(title);
        projScens_.Add(std::move(oData), ScenarioKey(sName));
        d_.isDirty = true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        ReportAndRaise(e, "_AddProjScenario", e.Description());
    }
}

void clsMIVOData::RenameProjScenario(const std::string& oldTitle, const std::string& newTitle) {
    try {
        const std::optional<int32_t> i = projScens_.IndexOf(ScenarioKey(oldTitle));
        if (!i) mivo::Raise(mivo::rt::InvalidCall, Title("_RenameProjScenario"));
        const std::string title = ScenarioKey(newTitle);
        // The scenario itself is left out of the comparison, so changing only the case of its own
        // title is no clash here.
        for (int32_t j = 1; j <= projScens_.Count(); ++j)
            if (j != *i && mivo::EqualsNoCase(projScens_.Item(j)->Title(), title))
                mivo::Raise(mivo::rt::KeyAlreadyAssociated, Title("_RenameProjScenario"));
        // The key goes first: if Rekey raises, the title has not been touched and still belongs to
        // the old key. Both have to change, because lookups go by the key and the file stores the
        // title.
        projScens_.Rekey(*i, title);
        projScens_.Item(*i)->Title(title);
        d_.isDirty = true;
        // Told once the title is taken, so that a clash brings one box.
        TellUnstorable(mivo::Trim(newTitle), kStoredScenarioTitle, title);
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        ReportAndRaise(e, "_RenameProjScenario", e.Description());
    }
}

void clsMIVOData::RemoveProjScenario(const std::string& title) {
    try {
        projScens_.Remove(ScenarioKey(title));
        d_.isDirty = true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        ReportAndRaise(e, "_RemoveProjScenario", e.Description());
    }
}

clsFit& clsMIVOData::AddLoggedFit(std::unique_ptr<clsFit> oData) {
    try {
        if (!oData) mivo::Raise(mivo::rt::InvalidCall, Title("_AddLoggedFit"));
        // Key and reference are taken before the move, after which oData is empty. The reference
        // stays good because the collection takes over the object itself rather than a copy.
        const std::string key = oData->FitName();
        clsFit& fit = *oData;
        fits_.Add(std::move(oData), key);
        if (logOrReload_) d_.isDirty = true;
        return fit;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        ReportAndRaise(e, "_AddLoggedFit", e.Description());
    }
}

clsFit* clsMIVOData::GetANewLog(IMethod& IMeth, std::string sFitName) {
    try {
        // Goes round until a free name is found. A name passed in is tried first; an empty answer
        // or a cancelled box ends it with nullptr and nothing added. After a clash the name is
        // cleared, which makes the next round ask again.
        for (;;) {
            if (sFitName.empty()) {
                sFitName =
                    mivo::Services::InputBox().Ask(ResText(1942), kBoxTitle, "").value_or("");
                if (sFitName.empty()) return nullptr;
            }
            // Names compare as the collection compares its keys.
            const std::string key = FitKey(sFitName);
            bool clash = false;
            // Case does not count, so "Run 1" clashes with "RUN 1". Both sides are padded to 50
            // characters, so trailing spaces make no difference either.
            for (const auto& [k, fit] : fits_)
                if (mivo::EqualsNoCase(fit->FitName(), key)) clash = true;
            if (!clash) break;
            mivo::Services::MessageBox().Show(ResText(1925),
                                              mivo::vbExclamation + mivo::vbMsgBoxHelpButton,
                                              kBoxTitle, gHelpFile, kHelpContextSavedFits);
            sFitName.clear();
        }
        auto fit = std::make_unique<clsFit>();
        fit->Create(sFitName);
        fit->MethType(IMeth.WhichMeth());
        fit->FitOp(IMeth.FitOp());
        clsFit* added = fit.get();
        const std::string key = fit->FitName();
        fits_.Add(std::move(fit), key);
        d_.isDirty = true;
        // Told only once the fit is in the collection. The key carries its padding to 50
        // characters, which is taken off for the message.
        TellUnstorable(sFitName, kStoredFitName, mivo::RTrim(key));
        return added;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        // Worded before HandleError is given e, so it rests on the error as caught. Whatever went
        // wrong, the caller gets ERR_LOG_FAILED with this reason attached.
        const std::string reason = LogFailedReason(e);
        err_.HandleError(e, Title("_GetANewLog"), false, true);
        mivo::Raise(ERR_LOG_FAILED, Title("_GetANewLog"), WithReason("Log Failed.", reason));
    }
}

void clsMIVOData::DeleteLoggedFit(const std::string& sFitName) {
    try {
        // The keys are full 50-character names, so the name has to be padded by FitKey before it
        // can match.
        fits_.Remove(FitKey(sFitName));
        d_.isDirty = true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        ReportAndRaise(e, "_DeleteLoggedFit", ResText(1307) + sFitName);
    }
}

// ---- column operations ---------------------------------------------------------

void clsMIVOData::DoColumnConversions() {
    // Worked on a copy: a refused mean weight or an overflow half way leaves
    // no half-derived column behind.
    Data w = d_;
    auto present = [&w](int32_t c) -> uint8_t& { return w.colPresent(c); };
    auto cell = [&w](int32_t c, int32_t t) -> float& { return w.cells(c, t); };
    auto label = [&w](int32_t t) {
        // Row 1 is the first period: with minTimeP 1990, row 3 is labelled 1992. The sum is made
        // in 64 bits so that an extreme minTimeP cannot overflow it.
        return std::to_string(static_cast<int64_t>(w.minTimeP) + t - 1);
    };
    auto checked = [&label](double v, int32_t t) {
        // Tested while still a double, because converting a value beyond the range of float is
        // undefined.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            mivo::Raise(mivo::rt::Overflow, Title("_DoColumnConversions"),
                        "A value worked out for time " + label(t) + " is too large.");
        return static_cast<float>(v);
    };
    // A missing operand gives a missing result; nothing is computed with −1.
    auto product = [&checked](float a, float b, int32_t t) {
        if (a == MissingValue || b == MissingValue) return MissingValue;
        return checked(static_cast<double>(a) * static_cast<double>(b), t);
    };
    auto quotient = [&label, &checked](float a, float meanWt, int32_t t) {
        // The test for missing values comes before the test for zero, so a mean weight of 0 stops
        // the conversion only in a period that has a value to divide. A value of 500 with a mean
        // weight of 2.5 gives 200.
        if (a == MissingValue || meanWt == MissingValue) return MissingValue;
        if (meanWt == 0.0f)
            mivo::Raise(mivo::rt::DivisionByZero, Title("_DoColumnConversions"),
                        "Mean weight is 0 at time " + label(t) +
                            ": numbers cannot be worked out from weights.");
        return checked(static_cast<double>(a) / static_cast<double>(meanWt), t);
    };

    // 1. An abundance index stands for the catch per unit effort; what the
    // two columns held is replaced (DerivedColumn: the grid keeps edits out).
    if (present(Abund_Index)) {
        present(Catch_Wt) = true;
        present(Effort_) = true;
        for (int32_t t = 1; t <= MaxPeriods; ++t) {
            const float a = cell(Abund_Index, t);
            // With an effort of 1, catch divided by effort gives the index back: 0.8 becomes a
            // catch of 0.8 over an effort of 1. Where the index is missing, both are missing,
            // which also keeps the period from taking part.
            cell(Catch_Wt, t) = a == MissingValue ? MissingValue : a;
            cell(Effort_, t) = a == MissingValue ? MissingValue : 1.0f;
        }
    }
    // 2. Catch numbers from catch weight and mean weight, or from the totals.
    if (!present(Catch_Nums) && present(Effort_) &&
        ((present(Catch_Wt) && present(Mean_Wt)) || present(Tot_Catch_Nums))) {
        // The weights are preferred when both sources are there. The totals are copied unchanged,
        // but only into periods that have an effort.
        const bool fromWeights = present(Catch_Wt) && present(Mean_Wt);
        present(Catch_Nums) = true;
        for (int32_t t = 1; t <= MaxPeriods; ++t) {
            if (fromWeights)
                cell(Catch_Nums, t) = quotient(cell(Catch_Wt, t), cell(Mean_Wt, t), t);
            else
                cell(Catch_Nums, t) =
                    cell(Effort_, t) != MissingValue ? cell(Tot_Catch_Nums, t) : MissingValue;
        }
    }
    // 3. Catch weight from catch numbers and mean weight, or from the total.
    if (!present(Catch_Wt) &&
        ((present(Catch_Nums) && present(Mean_Wt)) || present(Tot_Catch_wt))) {
        // Catch numbers with a mean weight are preferred here too. The total is copied for every
        // period, whether or not it has an effort.
        const bool fromNumbers = present(Catch_Nums) && present(Mean_Wt);
        present(Catch_Wt) = true;
        for (int32_t t = 1; t <= MaxPeriods; ++t)
            cell(Catch_Wt, t) = fromNumbers ? product(cell(Mean_Wt, t), cell(Catch_Nums, t), t)
                                            : cell(Tot_Catch_wt, t);
    }
    // 4. The remaining conversions through the mean weight.
    if (present(Mean_Wt)) {
        // Reached when step 2 found no effort column, or when step 3 has only now made the catch
        // weight from the total. In that second case a total of 500 with a mean weight of 2.5
        // gives a catch weight of 500 and then a catch number of 200.
        if (!present(Catch_Nums) && present(Catch_Wt)) {
            present(Catch_Nums) = true;
            for (int32_t t = 1; t <= MaxPeriods; ++t)
                cell(Catch_Nums, t) = quotient(cell(Catch_Wt, t), cell(Mean_Wt, t), t);
        }
        // The two totals fill in for each other. At most one of these two blocks runs, since the
        // first leaves both columns present.
        if (!present(Tot_Catch_wt) && present(Tot_Catch_Nums)) {
            present(Tot_Catch_wt) = true;
            for (int32_t t = 1; t <= MaxPeriods; ++t)
                cell(Tot_Catch_wt, t) = product(cell(Mean_Wt, t), cell(Tot_Catch_Nums, t), t);
        }
        if (!present(Tot_Catch_Nums) && present(Tot_Catch_wt)) {
            present(Tot_Catch_Nums) = true;
            for (int32_t t = 1; t <= MaxPeriods; ++t)
                cell(Tot_Catch_Nums, t) = quotient(cell(Tot_Catch_wt, t), cell(Mean_Wt, t), t);
        }
    }
    // The flags are settled on the copy too, so values and flags replace the old ones together in
    // the move below. An error raised before that leaves d_ untouched.
    SetPeriodFlags(w);
    d_ = std::move(w);
}

void clsMIVOData::SetPeriodFlags(Data& w) {
    // A period with an effort takes part; only those can stay toggled in.
    w.nntPoints = 0;
    for (int32_t t = 1; t <= MaxPeriods; ++t) {
        // A missing effort is negative and leaves the period out, while an effort of 0 counts as
        // one. A period that loses its effort is also toggled out, and it stays out if the effort
        // comes back, because this function only clears toggles.
        w.included(t) = w.cells(Effort_, t) >= 0.0f;
        if (!w.included(t)) w.toggledIn(t) = false;
        if (w.toggledIn(t)) ++w.nntPoints;
    }
}

bool clsMIVOData::CheckRqCols(const mivo::Array1<int32_t>& ColsToCheck) const {
    // An empty list gives false: requiring nothing is not taken as having everything.
    if (ColsToCheck.UBound() < 1) return false;
    for (int32_t i = 1; i <= ColsToCheck.UBound(); ++i)
        if (!ColPresent(ColsToCheck(i))) return false;
    return true;
}

void clsMIVOData::Toggle(int16_t iPt) {
    // A period that is not included cannot be toggled. For the others nntPoints moves by one
    // together with the flag, which saves a recount.
    if (!d_.included(iPt)) return;
    uint8_t& in = d_.toggledIn(iPt);
    in = !in;
    d_.nntPoints += in ? 1 : -1;
}

void clsMIVOData::AddColumn(int32_t eCol) {
    d_.colPresent(eCol) = true;
    // A new column, empty: whatever format a column erased before had goes with it.
    d_.colFormat(eCol) = PadString(kGeneralColumnFormat, ColFormatLength);
    userFormat_(eCol) = false;
    // Blanked through DB, which also marks the set as changed.
    for (int32_t t = 1; t <= MaxPeriods; ++t) DB(eCol, t, MissingValue);
}

void clsMIVOData::EraseColumn(int32_t eCol) {
    d_.colPresent(eCol) = false;
    // The cells have to go as well as the flag: SetPeriodFlags reads the Effort_ cells without
    // asking whether the column is present, so efforts left behind would keep their periods
    // included.
    for (int32_t t = 1; t <= MaxPeriods; ++t) DB(eCol, t, MissingValue);
}

void clsMIVOData::ShiftData(int16_t iPer, int16_t iRow) {
    if (iPer == 0) return;
    if (iRow < 1) mivo::Raise(mivo::rt::SubscriptOutOfRange, Title("_ShiftData"));
    const int32_t shift = iPer;
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        // The flags move with the values of the first column's pass.
        const bool moveFlags = c == 1;
        auto receive = [&](int32_t t) {
            // Row t takes the value from iPer rows before it. With iPer 2 and iRow 5, row 7 takes
            // row 5, and rows 5 and 6 become missing. With iPer -2, row 5 takes row 7, and the
            // last two rows become missing.
            const int32_t from = t - shift;
            const bool moved = shift < 0 ? from <= MaxPeriods : from >= iRow;
            if (moved) {
                DB(c, t, d_.cells(c, from));
                if (moveFlags) d_.toggledIn(t) = d_.toggledIn(from);
            } else {
                DB(c, t, MissingValue);
                if (moveFlags) {
                    d_.toggledIn(t) = false;
                    d_.included(t) = false;
                }
            }
        };
        // The values move within the same table, so the direction matters. A negative shift reads
        // from higher rows and has to go upwards, a positive one reads from lower rows and has to
        // go downwards; the other way round, rows would be overwritten before they are read.
        if (shift < 0)
            for (int32_t t = iRow; t <= MaxPeriods; ++t) receive(t);
        else
            for (int32_t t = MaxPeriods; t >= iRow; --t) receive(t);
    }
}

void clsMIVOData::EmptyData(int16_t iLo, int16_t iHi) {
    // Every label is tested before the first cell is touched, so a range that leaves the table
    // changes nothing. An iLo above iHi does nothing at all.
    for (int32_t label = iLo; label <= iHi; ++label)
        if (!IsPeriod(static_cast<int64_t>(label) - d_.minTimeP + 1))
            mivo::Raise(mivo::rt::SubscriptOutOfRange, Title("_EmptyData"));
    for (int32_t c = 1; c <= NumDataColumns; ++c) {
        // The counter is wider than iHi, so the loop also ends when iHi is the largest 16-bit
        // number.
        for (int32_t label = iLo; label <= iHi; ++label) {
            // Labels are time values, not rows: with minTimeP 1990, label 1992 is row 3.
            const int32_t t = label - d_.minTimeP + 1;
            // An emptied cell is missing, not a zero catch.
            if (d_.colPresent(c)) DB(c, t, MissingValue);
            d_.toggledIn(t) = false;
            d_.included(t) = false;
        }
    }
}

void clsMIVOData::Reset() {
    // Only the flag is cleared; the cells keep their values. Apart from the abundance index step,
    // DoColumnConversions fills a column only while its flag is off, so clearing it is what lets
    // the column be worked out again.
    for (int32_t c = 1; c <= NumDataColumns; ++c)
        if (DBSysOnly(c)) d_.colPresent(c) = false;
}

// ---- the data-set file -----------------------------------------------------------

void clsMIVOData::Save(int32_t& lSeekTo) {
    try {
        pos_ = lSeekTo == 0 ? 1 : lSeekTo;
        // The record goes first, because it leaves pos_ just behind itself, where the first
        // scenario is to start. Each scenario is then handed pos_ in turn.
        ProcessObj(*this, false);
        if (!logOrReload_) {
            for (auto& [key, scenario] : projScens_) {
                scenario->Target(gTarget);
                scenario->Save(pos_);
            }
        }
        // Reached only when everything was written. After a failure lSeekTo keeps its value and a
        // changed set still counts as changed.
        lSeekTo = pos_;
        d_.isDirty = false;
    } catch (...) {
        // Raised on, so the caller never copies a half-written file over the
        // user's file.
        mivo::AppError e = mivo::CurrentError();
        const mivo::AppError raised = e;
        // Inside a save of the file, the save tells the user once, with why.
        if (SaveFailureReport::Active())
            SaveFailureReport::NoteObjectText(ResText(1310));
        else
            err_.ShowMessage(ResText(1310), mivo::vbOKOnly, std::string(kBoxTitle));
        err_.HandleError(e, Title("_Save"), false, true);
        throw raised;
    }
}

void clsMIVOData::Read(int32_t& lseek) {
    try {
        pos_ = lseek == 0 ? 1 : lseek;
        ProcessObj(*this, true);
        if (!logOrReload_) {
            // The count comes from the end of the record that ReadMe has just read, not from the
            // header's numScens. A count of 0 or less reads no scenario.
            for (int32_t k = 1; k <= d_.m2kProjScens; ++k) {
                auto scenario = std::make_unique<clsProjScenario>();
                scenario->Source(gSource);
                scenario->Read(pos_);
                const std::string title = scenario->Title();
                // Two scenarios with the same title make this raise, and the whole read fails with
                // it.
                projScens_.Add(std::move(scenario), title);
            }
        }
        lseek = pos_;
    } catch (...) {
        // Raised on, so the opener discards the half-read set.
        mivo::AppError e = mivo::CurrentError();
        const mivo::AppError raised = e;
        // Inside an open of the file, the open tells the user once, with why.
        if (ReadFailureReport::Active())
            ReadFailureReport::NoteObjectText(ResText(1309));
        else
            err_.ShowMessage(ResText(1309), mivo::vbOKOnly, std::string(kBoxTitle));
        err_.HandleError(e, Title("_Read"), false, true);
        throw raised;
    }
}

void clsMIVOData::WriteMIVO3Header(mivo::BinaryFile& f) {
    try {
        // Counted afresh here, because the header is written before the scenarios themselves.
        d_.numScens = projScens_.Count();
        // Positions count from 1. The ten signature bytes and the byte after them fill positions 1
        // to 11, so numLoggedRuns starts at 12, which is where ReadMe begins. A change to the
        // order or size of these fields has to be made in both places.
        f.Seek(1);
        for (int32_t i = 1; i <= 10; ++i) f.PutByte(FileSignature(i));
        f.PutByte(3);
        f.PutLong(d_.numLoggedRuns);
        f.PutLong(d_.numScens);
        f.PutLong(d_.numPts);
        f.PutFixedString(d_.dsDesc, DSDescLength);
        f.PutLong(d_.minTimeP);
        f.PutLong(d_.maxTimeP);
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        const mivo::AppError raised = e;
        err_.HandleError(e, Title("_WriteMIVO3Header"), false, true);
        throw raised;
    }
}

IOStatus clsMIVOData::WriteMe() {
    try {
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        int32_t pos = pos_;
        if (!logOrReload_) {
            WriteMIVO3Header(f);
            // Behind a header the record has a fixed place, whatever pos_ holds; a fit's block
            // starts at pos_.
            pos = DataSetRecordPosition;
        }
        f.Seek(pos);
        for (int32_t c = 1; c <= NumDataColumns; ++c) {
            // The file's own record holds the data columns only; a fit's
            // block holds every present column.
            const bool flag = d_.colPresent(c) && (!gCalcCol(c) || logOrReload_);
            f.PutBoolean(flag);
            // An absent column is its flag alone, so the length of the record depends on which
            // columns are written.
            if (!flag) continue;
            f.PutFixedString(d_.colFormat(c), ColFormatLength);
            for (int32_t t = 1; t <= MaxPeriods; ++t) f.PutSingle(d_.cells(c, t));
        }
        if (logOrReload_)
            for (int32_t t = 1; t <= MaxPeriods; ++t) f.PutBoolean(d_.toggledIn(t));
        f.PutLong(NumLoggedFits());
        // Read takes this number as the count of scenarios that follow the record.
        f.PutLong(NumProjScenarios());
        pos_ = ToLong(f.Loc());
        return eioSuccess;
    } catch (...) {
        NoteRecordError(mivo::CurrentError());
        return eioAbort;
    }
}

IOStatus clsMIVOData::ReadMe() {
    // A record that fails half way puts the set back as it was: a damaged
    // fit's block must not leave the user's columns half replaced.
    const Data before = d_;
    try {
        mivo::BinaryFile& f = mivo::FileNumbers::Get(fno_);
        int32_t pos = pos_;
        if (!logOrReload_) {
            f.Seek(12);
            d_.numLoggedRuns = f.GetLong();
            d_.numScens = f.GetLong();
            d_.numPts = f.GetLong();
            d_.dsDesc = mivo::Trim(f.GetFixedString(DSDescLength));
            d_.minTimeP = f.GetLong();
            d_.maxTimeP = f.GetLong();
            d_.isDirty = false;
            // Worked out in 64 bits, since the difference of two longs can overflow. The years
            // 1990 to 2020 give 31 periods.
            const int64_t periods = static_cast<int64_t>(d_.maxTimeP) - d_.minTimeP + 1;
            // This has to come before the loop below, which uses the periods as subscripts. The
            // message starts in lower case because ReadFailureReason sets it behind "could not be
            // opened: ".
            if (periods > MaxPeriods)
                mivo::Raise(mivo::rt::SubscriptOutOfRange, Title("_ReadMe"),
                            "its time periods run from " + std::to_string(d_.minTimeP) + " to " +
                                std::to_string(d_.maxTimeP) + ", more than the " +
                                std::to_string(MaxPeriods) + " periods a data set holds");
            const int32_t n = ToLong(periods);
            d_.timeInts = d_.naPoints = d_.nntPoints = d_.origNAPoints = n;
            d_.ndPoints = ToLong(static_cast<int64_t>(n) + 1);
            for (int32_t t = 1; t <= n; ++t) {
                d_.toggledIn(t) = true;
                d_.included(t) = true;
            }
            pos = DataSetRecordPosition;
        }
        f.Seek(pos);
        for (int32_t c = 1; c <= NumDataColumns; ++c) {
            const bool flag = f.GetBoolean();
            d_.colPresent(c) = flag;
            if (!flag) continue;
            // Taken as stored for the moment; SettleFormats decides on it below, once the column's
            // values are there to judge it by.
            d_.colFormat(c) = f.GetFixedString(ColFormatLength);
            // The file keeps a column's decimal places in its format.
            d_.decPlaces(c) = DecimalsOfFormat(mivo::Trim(d_.colFormat(c)));
            for (int32_t t = 1; t <= MaxPeriods; ++t) {
                const float v = f.GetSingle();
                // Infinities and NaNs are no numbers a user typed: the file
                // is damaged.
                if (!std::isfinite(v))
                    mivo::Raise(mivo::rt::Overflow, Title("_ReadMe"),
                                "the value of " + gColLongNames(c) + " in period " +
                                    std::to_string(int64_t{d_.minTimeP} + t - 1) +
                                    " is not a number");
                PrivateDB(c, t, v);
            }
        }
        try {
            DoColumnConversions();
        } catch (const mivo::AppError& e) {
            // Data that cannot be converted (a mean weight of 0) must not
            // lock the user out of the file: the columns stay as stored, the
            // periods are counted, and the user is told what to correct.
            if (e.Number() != mivo::rt::DivisionByZero && e.Number() != mivo::rt::Overflow) throw;
            SetPeriodFlags(d_);
            mivo::AppError shown = e;
            err_.ShowMessage(e.Description(), mivo::vbExclamation, std::string(kBoxTitle));
            err_.HandleError(shown, Title("_ReadMe"), false, true);
        }
        // Earlier versions stored "0" for every column, which shows 61.89
        // as 62: a stored format is kept only where it shows every value.
        SettleFormats(before.colFormat);
        if (logOrReload_)
            for (int32_t t = 1; t <= MaxPeriods; ++t) d_.toggledIn(t) = f.GetBoolean();
        d_.m2kLoggedFits = f.GetLong();
        d_.m2kProjScens = f.GetLong();
        // Set last, so a failed read leaves pos_ where it was.
        pos_ = ToLong(f.Loc());
        return eioSuccess;
    } catch (...) {
        // Brings back all of Data, including the mark for unsaved changes. The logged fits and
        // scenarios are kept outside it, and ReadMe does not touch them.
        d_ = before;
        NoteRecordError(mivo::CurrentError());
        return eioAbort;
    }
}
