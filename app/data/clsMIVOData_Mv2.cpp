// The previous version's data-set file (.mv2), read field by field at its
// 1-based positions. The program never writes this format.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Convert.h"
#include "ErrorNumbers.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "modColumnFormat.h"
#include "modImport.h"
#include "modMIVOGlobals.h"
#include "modPELK.h"

namespace {

const char* kClass = "clsMIVODATA";
const char* kBoxTitle = mivo::kProgramTitle;

constexpr int64_t kHeaderFields = 12;  // logged runs, scenarios, steps, description, periods
constexpr int32_t kDescLength = 40;    // after its length byte
constexpr int64_t kColumnDirectory = 87;
constexpr int64_t kScenarioDirectory = 662;
constexpr int32_t kScenarioEntries = 50;
constexpr int32_t kEntryLength = 5;  // a Long offset, then a Byte
// Blocks lie behind the directories; an offset below this points at none.
constexpr int64_t kDataArea = 912;
constexpr uint8_t kUnusedScenario = 1;
constexpr int32_t kScenarioTitleLength = 15;  // after its length byte
// Rounded scenario values named in the import's message; the rest are counted.
constexpr size_t kMaxRoundedListed = 10;

int64_t EntryPosition(int64_t directory, int32_t k) {
    return directory + kEntryLength * (k - 1);
}

// A length-prefixed text of n characters, its length byte cut to n.
std::string GetCountedText(mivo::BinaryFile& f, int32_t n) {
    mivo::Array1<uint8_t> b(n + 1);
    for (int32_t i = 1; i <= n + 1; ++i) b(i) = f.GetByte();
    b(1) = static_cast<uint8_t>(std::min<int32_t>(b(1), n));
    return BytesToString(b);
}

// A stored value; infinities and NaNs are no numbers a user typed, so the
// file is damaged.
float GetValue(mivo::BinaryFile& f) {
    const float v = f.GetSingle();
    if (!std::isfinite(v)) mivo::Raise(mivo::rt::Overflow, kClass, "Bad value in .mv2 file");
    return v;
}

// Names the scenario entries whose blocks the file does not reach.
std::string PastEndText(const std::vector<int32_t>& entries) {
    std::string list;
    for (size_t i = 0; i < entries.size(); ++i)
        list += (i == 0                    ? ""
                 : i + 1 == entries.size() ? " and "
                                           : ", ") +
                std::to_string(entries[i]);
    const bool one = entries.size() == 1;
    return std::string(one ? "Projection scenario " : "Projection scenarios ") + list +
           (one ? " lies" : " lie") + " past the end of the file and could not be imported (" +
           (one ? "its block is" : "their blocks are") +
           " missing). Everything else in the file was imported.";
}

// Scenario values are whole numbers in this program's files: names the
// values of the file that were rounded, each by scenario and period label.
std::string RoundedText(const std::vector<clsMIVOData::ScenarioRounding>& rounded,
                        int32_t minTimeP) {
    const size_t n = rounded.size();
    std::string text =
        std::string("Projection scenario values are whole numbers, so ") +
        (n == 1 ? "one value of the file was" : std::to_string(n) + " values of the file were") +
        " rounded to the nearest whole number (a half to the even one):";
    const size_t listed = std::min(n, kMaxRoundedListed);
    for (size_t i = 0; i < listed; ++i) {
        const clsMIVOData::ScenarioRounding& r = rounded[i];
        text += "\r\"" + r.title + "\", " + std::to_string(minTimeP + r.period - 1) + ": " +
                mivo::SingleText(r.stored) + " became " + std::to_string(r.kept);
    }
    if (listed < n) text += "\rand " + std::to_string(n - listed) + " more.";
    return text;
}

}  // namespace

void clsMIVOData::ImportMIVO2File(const std::string& Filename) {
    // A file that fails half way leaves nothing of itself behind.
    const Data before = d_;
    const int32_t scenariosBefore = projScens_.Count();
    mivo::BinaryFile f;
    OpenForImport(f, Filename);
    try {
        if (GetFileType(Filename) != ftMV2)
            mivo::Raise(ERR_BAD_MV2_FILE, kClass, "Invalid or Corrupted *.mv2 File.");

        f.Seek(kHeaderFields);
        const int16_t numLoggedRuns = f.GetInteger();
        const int16_t numScens = f.GetInteger();
        const int16_t numPts = f.GetInteger();
        const std::string desc = GetCountedText(f, kDescLength);
        const int16_t minTimeP = f.GetInteger();
        const int16_t maxTimeP = f.GetInteger();
        const int32_t n = CheckedTimeInts(minTimeP, maxTimeP);

        d_.dsFName = Filename;
        d_.numLoggedRuns = numLoggedRuns;
        d_.numScens = numScens;
        d_.numPts = numPts;
        d_.dsDesc = desc;
        d_.minTimeP = minTimeP;
        d_.maxTimeP = maxTimeP;

        // Entries 16 to 25 of the directory stand for no column of ours.
        for (int32_t k = 1; k <= NumDataColumns; ++k) {
            f.Seek(EntryPosition(kColumnDirectory, k));
            const int32_t offset = f.GetLong();
            if (offset < kDataArea) continue;
            const uint8_t decPlaces = f.GetByte();
            f.Seek(static_cast<int64_t>(offset) + 1);
            for (int32_t t = 1; t <= MaxPeriods; ++t) d_.cells(k, t) = GetValue(f);
            d_.colPresent(k) = true;
            d_.decPlaces(k) = decPlaces;
        }
        f.Close();

        d_.timeInts = d_.naPoints = d_.nntPoints = d_.origNAPoints = n;
        d_.ndPoints = n + 1;
        for (int32_t t = 1; t <= n; ++t) {
            d_.toggledIn(t) = true;
            d_.included(t) = true;
        }
        // Cells beyond the file's periods are empty, whatever it stored there.
        // A column shows the decimal places the file gives it, or more where
        // its values have more.
        for (int32_t c = 1; c <= NumDataColumns; ++c) {
            if (!d_.colPresent(c)) continue;
            for (int32_t t = n + 1; t <= MaxPeriods; ++t) d_.cells(c, t) = MissingValue;
            d_.colFormat(c) = FormatForDecimals(d_.decPlaces(c));
        }
        SettleFormats(before.colFormat);
        // The user has yet to save the set in this program's own format.
        d_.isDirty = true;
        const ProjectionsRead read = ReadProjections();
        std::string told;
        if (!read.pastEnd.empty()) told = PastEndText(read.pastEnd);
        if (!read.rounded.empty())
            told += (told.empty() ? "" : "\r\r") + RoundedText(read.rounded, d_.minTimeP);
        if (!told.empty()) err_.ShowMessage(told, mivo::vbExclamation, std::string(kBoxTitle));
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        try {
            f.Close();
        } catch (...) {  // the import has failed already
        }
        d_ = before;
        while (projScens_.Count() > scenariosBefore) projScens_.Remove(projScens_.Count());
        if (e.Number() == ERR_BAD_MV2_FILE || e.Number() == ERR_INVALID_TIME_INTERVAL) {
            err_.ShowMessage(e.Description(), mivo::vbCritical, std::string(kBoxTitle));
        } else {
            err_.ShowMessage(ResText(1301), mivo::vbExclamation, std::string(kBoxTitle));
            err_.HandleError(e, std::string(kClass) + "_ImportMivo2File", false, true);
        }
        mivo::Raise(ERR_GENERAL, kClass, kImportFailedText);
    }
}

clsMIVOData::ProjectionsRead clsMIVOData::ReadProjections() {
    ProjectionsRead read;
    try {
        mivo::BinaryFile f(d_.dsFName, mivo::BinaryFile::Mode::ReadOnly);
        const int64_t length = f.Length();
        for (int32_t s = 1; s <= kScenarioEntries; ++s) {
            f.Seek(EntryPosition(kScenarioDirectory, s));
            const int64_t p = static_cast<int64_t>(f.GetLong()) + 1;
            const uint8_t flag = f.GetByte();
            if (flag == kUnusedScenario || p < kDataArea) continue;
            if (p >= length) {
                read.pastEnd.push_back(s);
                continue;
            }
            f.Seek(p);
            const uint8_t tag1 = f.GetByte();
            const uint8_t tag2 = f.GetByte();
            if (tag1 != ScenarioTag(1) || tag2 != ScenarioTag(2)) continue;

            auto scenario = std::make_unique<clsProjScenario>();
            std::vector<ScenarioRounding> rounded;
            for (int32_t v = 1; v <= ScenarioCells; ++v) {
                const float stored = GetValue(f);
                scenario->Vector(v, stored);
                const auto kept = static_cast<int32_t>(scenario->Vector(v).ToDouble());
                if (static_cast<double>(stored) != kept) rounded.push_back({{}, v, stored, kept});
            }
            scenario->Title(mivo::Trim(GetCountedText(f, kScenarioTitleLength)));
            for (ScenarioRounding& r : rounded) r.title = scenario->Title();
            read.rounded.insert(read.rounded.end(), rounded.begin(), rounded.end());
            scenario->VecType(f.GetByte());
            // The collection refuses a second scenario of the same title.
            const std::string title = scenario->Title();
            projScens_.Add(std::move(scenario), title);
        }
        return read;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        const mivo::AppError raised = e;
        err_.HandleError(e, std::string(kClass) + "_ReadProjections", false, true);
        throw raised;
    }
}
