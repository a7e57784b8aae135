#pragma once
// The one data set the user works on: up to 200 consecutive periods with up
// to 15 columns of Singles (−1 marks an empty cell), the flags that say which
// periods take part in fitting, the description, the logged fits and the
// projection scenarios. It stores itself in the data-set file: the header and
// its own record, or inside a logged fit's block the fit-block form of the
// record (LogOrReload).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Array1.h"
#include "BinaryFile.h"
#include "IObjectIO.h"
#include "KeyedCollection.h"
#include "PELK_Error.h"
#include "clsFit.h"
#include "clsProjScenario.h"
#include "modDataStatics.h"

class IMethod;

inline constexpr int32_t MIVO3HeaderLength = 71;
// The data set's own record follows the header and 48 reserved bytes.
inline constexpr int32_t DataSetRecordPosition = 120;
inline constexpr int16_t DSDescLength = 40;
// A description as a data set keeps it: its first DSDescLength characters.
std::string KeptDescription(std::string_view text);
inline constexpr int16_t ColFormatLength = 20;

class clsMIVOData : public IObjectIO {
  public:
    using ScenarioCollection = mivo::KeyedCollection<std::unique_ptr<clsProjScenario>>;
    using FitCollection = mivo::KeyedCollection<std::unique_ptr<clsFit>>;

    clsMIVOData();
    clsMIVOData(const clsMIVOData&) = delete;
    clsMIVOData& operator=(const clsMIVOData&) = delete;
    ~clsMIVOData() override;

    // Cell of column eCol at period lIndex. A column outside 1..15 reads 0
    // and stores nothing (the write still marks the set dirty); a period
    // outside 1..200 is logged, reads 0 and stores nothing.
    float DB(int32_t eCol, int32_t lIndex) const;
    void DB(int32_t eCol, int32_t lIndex, float sData);

    // The column accessors: the cell of period i (error 9 outside 1..200),
    // the whole column with no argument. A write converts to a Single
    // (error 6 beyond its range) and marks the set dirty for columns 1 to 9.
    float TotCatchWt(int32_t i) const { return Cell(Tot_Catch_wt, i); }
    void TotCatchWt(int32_t i, double v) { LetCell(Tot_Catch_wt, i, v); }
    mivo::Array1<float> TotCatchWt() const { return Column(Tot_Catch_wt); }
    float TotCatchNums(int32_t i) const { return Cell(Tot_Catch_Nums, i); }
    void TotCatchNums(int32_t i, double v) { LetCell(Tot_Catch_Nums, i, v); }
    mivo::Array1<float> TotCatchNums() const { return Column(Tot_Catch_Nums); }
    float MeanWt(int32_t i) const { return Cell(Mean_Wt, i); }
    void MeanWt(int32_t i, double v) { LetCell(Mean_Wt, i, v); }
    mivo::Array1<float> MeanWt() const { return Column(Mean_Wt); }
    float Effort(int32_t i) const { return Cell(Effort_, i); }
    void Effort(int32_t i, double v) { LetCell(Effort_, i, v); }
    mivo::Array1<float> Effort() const { return Column(Effort_); }
    float CatchWt(int32_t i) const { return Cell(Catch_Wt, i); }
    void CatchWt(int32_t i, double v) { LetCell(Catch_Wt, i, v); }
    mivo::Array1<float> CatchWt() const { return Column(Catch_Wt); }
    float CatchNums(int32_t i) const { return Cell(Catch_Nums, i); }
    void CatchNums(int32_t i, double v) { LetCell(Catch_Nums, i, v); }
    mivo::Array1<float> CatchNums() const { return Column(Catch_Nums); }
    float AbundIndex(int32_t i) const { return Cell(Abund_Index, i); }
    void AbundIndex(int32_t i, double v) { LetCell(Abund_Index, i, v); }
    mivo::Array1<float> AbundIndex() const { return Column(Abund_Index); }
    float VarAbundIndex(int32_t i) const { return Cell(Var_Abund_Index, i); }
    void VarAbundIndex(int32_t i, double v) { LetCell(Var_Abund_Index, i, v); }
    mivo::Array1<float> VarAbundIndex() const { return Column(Var_Abund_Index); }
    float RecruitIndex(int32_t i) const { return Cell(Recruit_Index, i); }
    void RecruitIndex(int32_t i, double v) { LetCell(Recruit_Index, i, v); }
    mivo::Array1<float> RecruitIndex() const { return Column(Recruit_Index); }
    float ExpCPUE(int32_t i) const { return Cell(Exp_CPUE, i); }
    void ExpCPUE(int32_t i, double v) { LetCell(Exp_CPUE, i, v); }
    mivo::Array1<float> ExpCPUE() const { return Column(Exp_CPUE); }
    float ObsCPUE(int32_t i) const { return Cell(Obs_CPUE, i); }
    void ObsCPUE(int32_t i, double v) { LetCell(Obs_CPUE, i, v); }
    mivo::Array1<float> ObsCPUE() const { return Column(Obs_CPUE); }
    float ExpCatchWt(int32_t i) const { return Cell(Exp_Catch_Wt, i); }
    void ExpCatchWt(int32_t i, double v) { LetCell(Exp_Catch_Wt, i, v); }
    mivo::Array1<float> ExpCatchWt() const { return Column(Exp_Catch_Wt); }
    float ExpCatchNums(int32_t i) const { return Cell(Exp_Catch_Nums, i); }
    void ExpCatchNums(int32_t i, double v) { LetCell(Exp_Catch_Nums, i, v); }
    mivo::Array1<float> ExpCatchNums() const { return Column(Exp_Catch_Nums); }
    float PopWt(int32_t i) const { return Cell(Pop_Wt, i); }
    void PopWt(int32_t i, double v) { LetCell(Pop_Wt, i, v); }
    mivo::Array1<float> PopWt() const { return Column(Pop_Wt); }
    float PopNums(int32_t i) const { return Cell(Pop_Nums, i); }
    void PopNums(int32_t i, double v) { LetCell(Pop_Nums, i, v); }
    mivo::Array1<float> PopNums() const { return Column(Pop_Nums); }

    // Per column (error 9 outside 1..15).
    std::string ColFormat(int32_t iData) const;  // without surrounding spaces
    // Padded or cut to 20; dirty. This is the user's road (Edit > Number):
    // the column's format counts as their choice for as long as this set
    // lives, and no read or fit replaces it. The program's own roads (reads,
    // imports, new columns) set formats without it.
    void ColFormat(int32_t iData, const std::string& s);
    // After v is typed or pasted into column c: where the column's format
    // would show v as another number (0.8442 in "0.0"), it widens as a read
    // or an import settles a column, to the fewest decimals that show every
    // value. A format the user chose with Edit > Number and a computed
    // column's stay. True when the format changed (dirty then).
    bool WidenFormatFor(int32_t c, float v);
    int32_t DecPlaces(int32_t i) const { return d_.decPlaces(i); }
    void DecPlaces(int32_t i, int32_t v);
    bool ColPresent(int32_t i) const { return d_.colPresent(i) != 0; }
    void ColPresent(int32_t i, bool v) { d_.colPresent(i) = v; }
    bool DBSysOnly(int32_t col) const { return gCalcCol(col) != 0; }

    // Per period (error 9 outside 1..200); no argument: all 200 flags.
    bool Included(int32_t i) const { return d_.included(i) != 0; }
    void Included(int32_t i, bool v) { d_.included(i) = v; }
    FlagArray Included() const { return d_.included; }
    bool ToggledIn(int32_t i) const { return d_.toggledIn(i) != 0; }
    // The effort and the toggles of periods 1..MaxPeriods, for the models'
    // trajectories, which check their range once.
    std::span<const float> EffortCells() const { return d_.cells.Row(Effort_); }
    std::span<const uint8_t> ToggledFlags() const {
        return {d_.toggledIn.data(), static_cast<size_t>(d_.toggledIn.UBound())};
    }
    void ToggledIn(int32_t i, bool v) { d_.toggledIn(i) = v; }
    FlagArray ToggledIn() const { return d_.toggledIn; }

    const std::string& DSDesc() const { return d_.dsDesc; }
    void DSDesc(const std::string& v);
    const std::string& DSFName() const { return d_.dsFName; }
    void DSFName(const std::string& v) { d_.dsFName = v; }

    int32_t MinTimeP() const { return d_.minTimeP; }
    // Period t as a message names it: "5 (1971)", its number and its time.
    std::string PeriodLabel(int32_t t) const {
        return std::to_string(t) + " (" + std::to_string(MinTimeP() + t - 1) + ")";
    }
    void MinTimeP(int32_t v) {
        d_.minTimeP = v;
        d_.isDirty = true;
    }
    int32_t MaxTimeP() const { return d_.maxTimeP; }
    void MaxTimeP(int32_t v) {
        d_.maxTimeP = v;
        d_.isDirty = true;
    }
    int32_t TimeInts() const { return d_.timeInts; }
    void TimeInts(int32_t v) {
        d_.timeInts = v;
        d_.isDirty = true;
    }
    int32_t OrigNAPoints() const { return d_.origNAPoints; }
    void OrigNAPoints(int32_t v) {
        d_.origNAPoints = v;
        d_.isDirty = true;
    }
    int32_t NumScens() const { return d_.numScens; }
    void NumScens(int32_t v) {
        d_.numScens = v;
        d_.isDirty = true;
    }
    int32_t NAPoints() const { return d_.naPoints; }
    void NAPoints(int32_t v) { d_.naPoints = v; }
    int32_t NNtPoints() const { return d_.nntPoints; }
    void NNtPoints(int32_t v) { d_.nntPoints = v; }
    int32_t NumPts() const { return d_.numPts; }
    void NumPts(int32_t v) { d_.numPts = v; }
    int32_t NDPoints() const { return d_.ndPoints; }
    void NDPoints(int32_t v) { d_.ndPoints = v; }
    int32_t NumLoggedRuns() const { return d_.numLoggedRuns; }
    int32_t M2KLoggedFits() const { return d_.m2kLoggedFits; }
    int32_t M2kProjScens() const { return d_.m2kProjScens; }

    bool IsDirty() const { return d_.isDirty; }
    bool LogOrReload() const { return logOrReload_; }
    void LogOrReload(bool v) { logOrReload_ = v; }

    ScenarioCollection& ProjScens() { return projScens_; }
    int32_t NumLoggedFits() const { return fits_.Count(); }
    int32_t NumProjScenarios() const { return projScens_.Count(); }
    // The fit at position lIndex; outside the collection the error is shown,
    // logged and raised again.
    clsFit& LoggedFit(int32_t lIndex);
    // By position or by title; nullptr (after a message) when there is none.
    clsProjScenario* ProjScenario(int32_t index);
    clsProjScenario* ProjScenario(const std::string& title);

    // Derives the missing columns from the present ones and recomputes
    // Included, ToggledIn and NNtPoints. A missing operand gives a missing
    // result; a mean weight of 0 under a present catch is refused (error 11),
    // a result beyond the Single range too (error 6), and either leaves the
    // set as it was. Reading a file does not fail over them: the columns
    // stay as stored and the user is told.
    void DoColumnConversions();
    // Column c is worked out afresh by every DoColumnConversions (leaving
    // edit mode, opening the file): Effort and Catch Wt while an Abundance
    // Index is present. A value entered there would not last.
    bool DerivedColumn(int32_t c) const {
        return (c == Effort_ || c == Catch_Wt) && ColPresent(Abund_Index);
    }
    // True when every column listed from index 1 on is present; False for an
    // empty list.
    bool CheckRqCols(const mivo::Array1<int32_t>& ColsToCheck) const;
    void Toggle(int16_t iPt);
    void AddColumn(int32_t eCol);
    void EraseColumn(int32_t eCol);
    // iPer > 0 inserts iPer empty periods before period iRow, iPer < 0
    // deletes -iPer periods from iRow on. Error 9 for iRow below 1.
    void ShiftData(int16_t iPer, int16_t iRow);
    // Empties (−1) the present columns and clears both flags of the periods
    // labelled iLo to iHi. Error 9, with nothing changed, when a label lies
    // outside the 200 periods.
    void EmptyData(int16_t iLo, int16_t iHi);
    // The computed columns become absent; their cells stay.
    void Reset();

    // Scenarios are added under their title, trimmed and cut to 30
    // characters as the file holds it; a title that then clashes with one
    // already held is refused (error 457), so every saved file reads back.
    void AddProjScenario(std::unique_ptr<clsProjScenario> oData, const std::string& sName);
    // The scenario editor's changes, each marking the set changed so that
    // closing asks to save them. A rename keeps the scenario's place and is
    // refused (error 457) when the new title, as the file keeps it, is held
    // by another scenario; an unknown title is error 5.
    void RenameProjScenario(const std::string& oldTitle, const std::string& newTitle);
    void RemoveProjScenario(const std::string& title);
    // A value, a type or the step count changed in place.
    void ProjScenariosChanged() { d_.isDirty = true; }
    clsFit& AddLoggedFit(std::unique_ptr<clsFit> oData);
    // Asks for a fit name (again on a clash, letter case ignored) unless one
    // is given, then creates and adds the fit. nullptr when the user
    // cancels; any failure raises ERR_LOG_FAILED.
    clsFit* GetANewLog(IMethod& IMeth, std::string sFitName);
    void DeleteLoggedFit(const std::string& sFitName);
    // The logged fit whose name, blanks around it aside, is sFitName;
    // nullptr when there is none.
    clsFit* FindLoggedFit(const std::string& sFitName);

    // The fit log as it stands (the fits in order with their positions, and
    // the changed flag), to put back when a change of the log fails half way.
    struct FitLogState {
        std::vector<clsFit> fits;
        bool dirty = false;
    };
    FitLogState SaveFitLog() const;
    void RestoreFitLog(const FitLogState& state);

    // Writes the header, the record and the scenario records from lSeekTo
    // (1 for 0), or only the fit-block record while LogOrReload; lSeekTo
    // comes back after them. A failure is shown, logged and raised again,
    // with lSeekTo and IsDirty unchanged.
    void Save(int32_t& lSeekTo);
    // Reads what Save writes. A failure is shown, logged and raised again;
    // the caller discards the set.
    void Read(int32_t& lseek);

    // Fills the new set from a previous-version (.mv2) file: description,
    // time range, data columns with their decimal places, and scenarios.
    // On failure the user is told, the set is put back as it was and
    // ERR_GENERAL is raised.
    void ImportMIVO2File(const std::string& Filename);
    // What ReadProjections has to tell the user.
    struct ScenarioRounding {
        std::string title;
        int32_t period = 0;  // the Vector index
        float stored = 0;    // as the file holds it
        int32_t kept = 0;    // the whole number the scenario keeps
    };
    struct ProjectionsRead {
        // Directory entries (from 1) of the scenarios whose blocks lie past
        // the end of the file.
        std::vector<int32_t> pastEnd;
        // Values that were no whole numbers, in the order read.
        std::vector<ScenarioRounding> rounded;
    };
    // Adds the scenarios of the .mv2 file named by DSFName. A failure is
    // logged and raised again.
    ProjectionsRead ReadProjections();
    // Fills the new set from a text file whose columns the user maps in the
    // import wizard. Failures as ImportMIVO2File; Cancel shows nothing.
    void ImportASCIIFile(const std::string& sPath);
    // Writes the present columns as tab-separated text, replacing the file,
    // and says so in a box.
    void ExportToASCIIFile(const std::string& strFName);
    // Prints the present columns, as many to a page as fit across it.
    // Reports its own failures and returns.
    void PrintData();

    // IObjectIO
    void FNo(int16_t fno) override { fno_ = fno; }
    int16_t FNo() const override { return fno_; }
    IOStatus WriteMe() override;
    IOStatus ReadMe() override;

  private:
    // Everything a record read or a conversion may change, kept together so
    // a failure can put it back as it was.
    struct Data {
        mivo::Array2<float> cells;  // column by period
        FlagArray colPresent;
        mivo::Array1<std::string> colFormat;  // padded to 20
        mivo::Array1<int32_t> decPlaces;
        FlagArray included;
        FlagArray toggledIn;
        std::string dsDesc, dsFName;
        int32_t minTimeP = 0, maxTimeP = 0, timeInts = 0, naPoints = 0, origNAPoints = 0,
                ndPoints = 0, nntPoints = 0, numPts = 0, numScens = 0, numLoggedRuns = 0,
                m2kLoggedFits = 0, m2kProjScens = 0;
        bool isDirty = false;
    };

    float Cell(int32_t c, int32_t i) const { return d_.cells(c, i); }
    void LetCell(int32_t c, int32_t i, double v);
    mivo::Array1<float> Column(int32_t c) const;
    // The cells of column c over the data's periods, 1 to TimeInts.
    std::vector<float> ColumnValues(int32_t c) const;
    // DB without marking the set dirty, for the readers and initialisation.
    void PrivateDB(int32_t eCol, int32_t lIndex, float sData);
    static void SetPeriodFlags(Data& w);
    // The formats a read or an import leaves, from those it proposes in
    // d_.colFormat: a computed column takes the general format, a data
    // column keeps its proposed format where that shows every value and
    // otherwise takes the fewest decimals that do, as an import does; a
    // column whose format the user chose keeps that choice, held in `held`
    // from before the read.
    void SettleFormats(const mivo::Array1<std::string>& held);
    // The format, padded, that shows every value of column c: `wanted` where
    // it does, else the fewest decimals beyond it that do (FormatShowingValues).
    std::string FormatShowingColumn(int32_t c, const std::string& wanted) const;
    void WriteMIVO3Header(mivo::BinaryFile& f);
    // Tells the user once when `text`, entered as `what`, holds characters
    // the file cannot store; `kept` is the text as the set keeps it.
    void TellUnstorable(const std::string& text, const char* what, const std::string& kept) const;
    [[noreturn]] void ReportAndRaise(mivo::AppError e, const char* suffix,
                                     const std::string& shown) const;

    Data d_;
    // Columns whose format the user chose since this set was made: a
    // session's choice, never stored (the file cannot tell it from a
    // format an earlier version wrote).
    FlagArray userFormat_;
    bool logOrReload_ = false;
    ScenarioCollection projScens_;
    FitCollection fits_;
    PELK_Error err_;
    int16_t fno_ = 0;
    int32_t pos_ = 1;
};
