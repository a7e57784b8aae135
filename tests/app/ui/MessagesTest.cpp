// What the user reads when something is refused or fails: the fixed text
// the program has always shown, then the reason in the user's terms (the
// file and what is wrong with it, the allowed values, the likely cause and
// what to change), in a box titled with the program's or the window's
// title, never a procedure's.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "FitDialogForms.h"
#include "ModelTypes.h"
#include "NewDataSetForm.h"
#include "OptionsForm.h"
#include "QtMessageBox.h"
#include "RangeCheck.h"
#include "SaveFailure.h"
#include "SavedFits.h"
#include "ScriptedServices.h"
#include "UiTestSupport.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

using namespace uitest;

// Starts from default values with the Log Transform error model set, so a caller chooses only the
// model type and the box it types into.
mivo::InputParamsRequest Request(int32_t modelType) {
    mivo::InputParamsRequest r;
    r.modelType = modelType;
    r.values.errorModel = emLogTransform;
    return r;
}

std::string InputRefusal(int32_t modelType, InputParamsForm::Box box, const std::string& typed) {
    InputParamsForm f(Request(modelType));
    f.BoxText(box, typed);
    const auto r = f.Check(box);
    return r ? r->message : "(accepted)";
}

// Sets the box's text and then leaves the box, because it is leaving that yields the refusal.
// LeaveBox gives no value when the entry is acceptable.
std::string OptionsRefusal(int box, const std::string& typed) {
    OptionsForm f(OptionsForm::DefaultOptions());
    f.Text(box, typed);
    return f.LeaveBox(box).value_or("(accepted)");
}

// Fills both period boxes (0 is the first period, 1 the last) and selects one column before
// accepting, so that the form has a column and the periods are what it refuses. The check happens
// in Accept, unlike the two helpers above, which check a single box.
std::string NewDataSetRefusal(const std::string& lo, const std::string& hi) {
    NewDataSetForm f;
    f.PeriodText(0, lo);
    f.PeriodText(1, hi);
    f.Columns().SelectOne();
    const auto r = f.Accept();
    return r ? r->Text() : "(accepted)";
}

// A new fit of a twelve-period series (effort 100, catch per period
// 500 - 5t, recruitment index 0) with the given model, error model and
// natural mortality: every message the fit shows, in order.
std::string FitMessages(int32_t modelType, int32_t errorModel, float mortality) {
    // Neither the data set nor the manager is handed this object, yet it answers their questions
    // and collects their messages, so it must exist before the fit starts and until the messages
    // have been read.
    mivo::ScriptedServices s;
    clsMIVOData d;
    clsMethManager m;
    // The manager is tied to d here, before d has any periods or columns. Declaring d first also
    // means it is destroyed after the manager that works on it.
    m.Create(d);
    const int32_t n = 12;
    d.TimeInts(n);
    for (int32_t col : {Tot_Catch_Nums, Catch_Nums, Effort_, Recruit_Index}) d.AddColumn(col);
    // Periods count from 1. The catch falls from 495 in period 1 to 440 in period 12 at a constant
    // effort of 100, so the catch rate only drops from 4.95 to 4.40. A natural mortality of 2
    // would leave about 13.5 % of a stock after each period (e to the power -2), which is why that
    // case ends in a population below zero.
    for (int32_t t = 1; t <= n; ++t) {
        d.DB(Effort_, t, 100.0f);
        d.DB(Tot_Catch_Nums, t, 500.0f - 5.0f * static_cast<float>(t));
        d.DB(Catch_Nums, t, 500.0f - 5.0f * static_cast<float>(t));
        d.DB(Recruit_Index, t, 0.0f);
    }
    // Runs once the cells are filled and before the fit reads the columns.
    d.DoColumnConversions();
    // The fit asks for its model by name, so the scripted answer is the name and not the type
    // number. Both answers have to be queued before FitNewModel, since no user is there to give
    // them while it runs.
    s.pickAnswers.push_back(gModelNames(modelType));
    mivo::InputParams p;
    p.errorModel = errorModel;
    p.naturalMortality = mortality;
    s.inputParamsAnswers.push_back(p);
    m.FitNewModel(false);
    std::string shown;
    // Boxes are joined with a line feed, while the texts themselves break lines with carriage
    // returns. An expected text without a line feed therefore also states that exactly one box was
    // shown. In the same way a title is added only when it differs from the program's, so an
    // expected text without "(titled" checks the title too.
    for (const auto& box : s.messages)
        shown += (shown.empty() ? "" : "\n") + box.text +
                 (box.title == mivo::kProgramTitle ? "" : " (titled " + box.title + ")");
    return shown;
}

// Each row compares the whole text, the fixed sentence, two carriage returns and then the reason,
// so a change to a single word in a refusal fails here and needs its row changed as well.
TEST(Messages, EachFixedTextIsFollowedByItsReason) {
    // Must come before the loop at the end, which is where the rows' functions run; building the
    // table only stores them.
    InitGlobals();
    const struct {
        const char* what;
        // A function and not a ready string, so that each row builds its own form or data set when
        // it is checked and shares nothing with the other rows.
        std::function<std::string()> shown;
        std::string text;
    } cases[] = {
        {"bootstraps beyond 1000",
         [] { return OptionsRefusal(OptionsForm::BootStrapsBox, "2000"); },
         "Value must be in the range 0 < NumBootstraps <=1000\r\rYou typed 2000. Number of "
         "Bootstraps is how many bootstrap replicates are refitted: a whole number from 1 to "
         "1000."},
        {"iterations beyond 16 bits",
         [] { return OptionsRefusal(OptionsForm::MaxItsBox, "40000"); },
         "Value must be in the range 1 - 32767\r\rYou typed 40000. Maximum Iterations is the "
         "most steps a minimisation takes: a whole number from 1 to 32767."},
        {"iterations beyond a Single",
         [] { return OptionsRefusal(OptionsForm::MaxItsBox, "1e300"); },
         "Value must be in the range 1 - 32767\r\r1e300 is too large a number. Maximum "
         "Iterations is the most steps a minimisation takes: a whole number from 1 to 32767."},
        {"bootstraps beyond a Double",
         [] { return OptionsRefusal(OptionsForm::BootStrapsBox, "1e400"); },
         "Value must be in the range 0 < NumBootstraps <=1000\r\r1e400 is too large a number. "
         "Number of Bootstraps is how many bootstrap replicates are refitted: a whole number "
         "from 1 to 1000."},
        {"a tolerance beyond a Single",
         [] { return OptionsRefusal(OptionsForm::FTOLBox, "1e300"); },
         "Value must be in the range 0 - 3.4E+38\r\r1e300 is too large a number. Function "
         "Tolerance must be a number greater than 0, from about 1.4E-45 to 3.4E+38."},
        {"a tolerance that rounds to 0",
         [] { return OptionsRefusal(OptionsForm::XTOLBox, "1e-50"); },
         "Value must be numeric and > 0\r\r1e-50 is too small a number: it is kept as 0. "
         "Parameter Tolerance must be a number greater than 0, from about 1.4E-45 to 3.4E+38."},
        {"a tolerance that is no number",
         [] { return OptionsRefusal(OptionsForm::FTOLBox, "tiny"); },
         "Value must be numeric and > 0\r\r\"tiny\" is not a number. Function Tolerance must be "
         "a number greater than 0, from about 1.4E-45 to 3.4E+38."},
        {"initial proportion above 1",
         [] { return InputRefusal(mtSchaefer, InputParamsForm::InitProp, "1.5"); },
         "Initial Proportion must lie in the range 0 <= I.P <= 1\r\rYou typed 1.5. Initial "
         "Proportion (I.P) is the stock at the start of the data as a share of the unexploited "
         "stock: a number from 0 to 1."},
        {"a shape parameter too large to keep",
         [] { return InputRefusal(mtPellaTomlinson, InputParamsForm::ZShape, "1e300"); },
         "Z shape parameter must be > 0\r\r1e300 is too large a number. Z Shape Parameter sets "
         "where production peaks (1 gives the Schaefer curve): a number greater than 0, at most "
         "3.4E+38."},
        {"a mortality too large even for a Double",
         [] { return InputRefusal(mtNoRecruitment, InputParamsForm::Mort, "1e400"); },
         "Natural Mortality must be >= 0\r\r1e400 is too large a number. Natural Mortality is "
         "the rate of natural deaths per period (per step of the data's time column): 0 or a "
         "positive number."},
        {"negative mortality",
         [] { return InputRefusal(mtNoRecruitment, InputParamsForm::Mort, "-0.2"); },
         "Natural Mortality must be >= 0\r\rYou typed -0.2. Natural Mortality is the rate of "
         "natural deaths per period (per step of the data's time column): 0 or a positive "
         "number."},
        {"a time lag that is no number",
         [] { return InputRefusal(mtFox, InputParamsForm::Lag, "two"); },
         "Time Lag must be >=0\r\r\"two\" is not a number. Time Lag is a whole number of periods "
         "from 0 to 32767."},
        {"a period that is a positive integer beyond 16 bits",
         [] { return NewDataSetRefusal("1", "40000"); },
         "Time Period must be a positive integer\r\rYou typed 40000. A time period is a whole "
         "number from 1 to 32767."},
        {"periods backwards", [] { return NewDataSetRefusal("1990", "1980"); },
         "Illegal Range Specified for Time Period\r\rThe periods run from 1990 to 1980: the last "
         "(Max.) must not come before the first (Min.)."},
        {"too many periods", [] { return NewDataSetRefusal("1800", "2020"); },
         "Illegal Range Specified for Time Period\r\rThe periods 1800 to 2020 are 221; a data "
         "set holds at most 200, so from 1800 the last can be at most 1999."},
        {"confidence levels the wrong way round",
         [] { return RangeRefusalText("0.95", "0.05", "Low interval", "High interval"); },
         "Invalid Range Specified\r\rHigh interval (0.05) must be greater than Low interval "
         "(0.95). Enter a number in each box, High interval greater than Low interval."},
        {"a contour range that is none",
         [] {
             // K runs from 100 to 500, which is in order, while r runs from 0.9 down to 0.2, so
             // only the second range can be refused and the message has to name r.
             ContourRangeForm f(mivo::ContourRangeRequest{"K", "r", 100, 500, 0.9, 0.2, 20});
             // If the range were accepted, the default refusal's message would be compared and
             // would not match the expected text.
             return f.Accept().value_or(FieldRefusal{}).message;
         },
         "Invalid Range specified\r\rr runs from 0.9 to 0.2: each range's high bound must be "
         "greater than its low bound."},
        {"a depletion fit whose mortality is too high for its catch rates",
         [] { return FitMessages(mtNoRecruitment, emLeastSquares, 2.0f); },
         "Estimated Parameters Caused Population Underflow\r\rThe starting estimates, from the "
         "regression of the catch rates on the catches taken, give a population below zero: "
         "with a natural mortality of 2 per period the model loses more of the stock between "
         "periods than the catch rates show. Natural mortality is a rate per period of the data "
         "(per day when the periods are days).\r\rPlease try another model. This model fits "
         "least squares by that regression alone. Fit again (Fit, New Fit) with a lower natural "
         "mortality, or with the Log Transform or Gamma error model, whose minimisation can "
         "start from values you enter."},
        {"a recruitment-index fit without recruitment",
         [] { return FitMessages(mtRecruitIndex, emGamma, 0.2f); },
         "Unable to get starting estimates\r\rThe Recruit. Index column gives no recruitment: "
         "its values are 0 (or add up to 0 or less), so there are no recruits for the model to "
         "scale its recruitment (Lambda) by. Enter the recruitment index of each period, or fit "
         "the NO RECRUITMENT model, which needs none.\r\rPlease enter starting estimates "
         "manually."},
        {"a save that finds the disk full",
         [] {
             // The report is created before the failure is noted. NoteObjectText is called on the
             // class and not on this object, yet the noted sentence opens the text that the object
             // builds.
             SaveFailureReport report;
             SaveFailureReport::NoteObjectText("Save Method in clsMivoData failed");
             // The error code supplies "The disk is full.", the last argument completes "while
             // ...", and the path is cut to its file name: /home/survey/stock.mv3 is shown as
             // stock.mv3.
             return report.Text(mivo::AppError(mivo::rt::DiskFull, "clsMIVOData"),
                                "/home/survey/stock.mv3", "writing the new file");
         },
         "Save Method in clsMivoData failed\r\rThe data set could not be saved as stock.mv3 "
         "while writing the new file. The disk is full.\r\rstock.mv3 on disk is unchanged; the "
         "data set stays open, unsaved."},
        {"one saved fit",
         [] {
             // The label has to agree with the number: one logged fit must give "is 1 saved fit",
             // in the singular.
             clsMIVOData d;
             clsMethManager m;
             m.Create(d);
             auto fit = std::make_unique<clsFit>();
             fit->Create("Schaefer");
             // The data set takes ownership of the fit, so the local pointer is empty from here
             // on.
             d.AddLoggedFit(std::move(fit));
             return SavedFits(m, d).Label();
         },
         "Currently there is 1 saved fit."},
    };
    // EXPECT and not ASSERT, so one wrong text does not hide the rows after it; the row's
    // description is printed with the failure.
    for (const auto& c : cases) EXPECT_EQ(c.shown(), c.text) << c.what;

    // The window title is the model's name as the user reads it.
    EXPECT_EQ(InputParamsForm(Request(mtNoRecruitment)).Title(), "NO RECRUITMENT");
}

// A box with a reason is wider than its text's first line and wraps: it
// opens over the middle of the main window all the same, whole.
TEST_F(MainWindowTest, ABoxWithAReasonOpensOverTheMiddleOfTheMainWindow) {
    frmMIVO3& w = Window();
    // Show below is given no window to open over, so the main window is made the active one first.
    w.activateWindow();
    // The box's rectangle starts out invalid and is filled only if the timer finds a message box.
    // The main window is measured before the box opens.
    QRect box, main = w.frameGeometry();
    // Show does not return until the box is closed, so the measuring has to be queued beforehand.
    // With a delay of 0 it runs as soon as the box's own event loop does.
    QTimer::singleShot(0, [&box] {
        if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box = b->frameGeometry();
            // Closes the box after it has been measured. Without this, Show would wait for a click
            // that no one makes and the test would hang.
            b->accept();
        }
    });
    mivo::QtMessageBox().Show(
        "Unable to get starting estimates\r\rWith an initial proportion of 0 the biomass starts at "
        "nothing, so the first catch can never be taken, whatever the carrying capacity K. Enter "
        "an initial proportion above 0 (the share of the unexploited stock present at the start "
        "of the data) and fit again.",
        mivo::vbExclamation, mivo::kProgramTitle, "", 0);
    // Fails if no message box was the active modal widget when the timer ran; the distances below
    // would then compare an empty rectangle.
    ASSERT_TRUE(box.isValid());
    // The centres are whole pixels, rounded by QRect, so a box that is exactly in the middle can
    // be off by one; up to 2 pixels are allowed each way.
    const QPoint off = box.center() - main.center();
    EXPECT_LE(std::abs(off.x()), 2) << box.x() << " in " << main.x() << ".." << main.right();
    EXPECT_LE(std::abs(off.y()), 2) << box.y() << " in " << main.y() << ".." << main.bottom();
}

// Gives the main window tests a way to make broken files. A valid data set is written first and
// then changed in one place, so a refusal can be traced to that one damage.
class MessageRoad : public MainWindowTest {
  protected:
    // A data-set file of five periods from 1990 (effort and catch weight),
    // then damaged by damage.
    fs::path Damaged(const std::string& name, const std::function<void(std::string&)>& damage) {
        const fs::path file = data / name;
        WriteDataSet(file, "Survey");
        // The file is changed as a whole in memory and written back, so the damage can also
        // shorten it.
        std::string bytes = ReadAll(file);
        damage(bytes);
        WriteAll(file, bytes);
        return file;
    }
    // Overwrites four bytes in place and does not lengthen the string, so offset + 4 must not
    // exceed its size. Copying bytes also allows offsets that are no multiple of 4, such as 67.
    static void PutLong(std::string& bytes, size_t offset, int32_t v) {
        std::memcpy(bytes.data() + offset, &v, sizeof v);  // little-endian, as the file keeps it
    }
};

// The data set's record: the header's period labels at bytes 64 and 68
// (1-based), the column flags from byte 120, effort (column 4) with its
// format after the three absent columns, then the two counts at the end.
constexpr size_t kMaxTimePOffset = 67;
// Counted from 0: 119 is byte 120, then come 2 bytes for each of the three absent columns (6), 2
// for effort's own flag and 20 for its format, which makes 147.
constexpr size_t kEffortCellsOffset = 119 + 3 * 2 + 2 + 20;

// Goes through the main window's Open and not the reader alone, so it covers the message, the
// state of the window and the files left on disk together.
TEST_F(MessageRoad, ADamagedFileIsRefusedThroughOpenWithItsNameAndWhatIsWrongWithIt) {
    // The advice that closes each of these refusals; it is kept out of the rows because it does
    // not depend on the damage.
    const std::string after =
        "\r\rThe file has not been changed. If it was copied or sent, a new copy of it may open; "
        "otherwise open a copy saved before it was damaged.";
    // The four damages reach different checks: a file cut to 300 bytes, a last period of 2500
    // (1990 to 2500 is 511 periods, above the limit of 200), an effort that is not a number, and a
    // count of 3 written over the first of the two closing counts, with no such records behind it.
    const struct {
        // Used both as the file's name and in the expected text, so the two have to be changed
        // together.
        const char* name;
        std::function<void(std::string&)> damage;
        std::string text;
    } cases[] = {
        {"cut.mv3", [](std::string& b) { b.resize(300); },
         "Read Method in clsMivoData failed\r\rThe file cut.mv3 could not be opened: it ends "
         "before all the data it announces (it is cut short, or its counts of columns, scenarios "
         "or logged fits are damaged)."},
        {"periods.mv3", [](std::string& b) { PutLong(b, kMaxTimePOffset, 2500); },
         "Read Method in clsMivoData failed\r\rThe file periods.mv3 could not be opened: its "
         "time periods run from 1990 to 2500, more than the 200 periods a data set holds."},
        {"nan.mv3",
         [](std::string& b) {
             const float nan = std::nanf("");
             // Each cell takes 4 bytes, so period 2 lies at 147 + 4 = 151. The periods start at
             // 1990, which makes it the 1991 that the message names.
             std::memcpy(b.data() + kEffortCellsOffset + 4, &nan, sizeof nan);  // period 2
         },
         "Read Method in clsMivoData failed\r\rThe file nan.mv3 could not be opened: the value "
         "of Effort in period 1991 is not a number."},
        {"fits.mv3", [](std::string& b) { PutLong(b, b.size() - 8, 3); },
         "Read Method in clsFit Failed\r\rThe file fits.mv3 could not be opened: it ends before "
         "all the data it announces (it is cut short, or its counts of columns, scenarios or "
         "logged fits are damaged)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The services belong to the fixture and keep their messages from row to row; without
        // clearing, the count of one below would hold for the first row only.
        services.messages.clear();
        const fs::path file = Damaged(c.name, c.damage);
        // Read after the damage, so that the comparison below shows whether the refused Open wrote
        // to the file.
        const std::string before = ReadAll(file);
        Open(file);
        EXPECT_FALSE(Window().FileOpen());
        // ASSERT, because the next lines read element 0 and must not run on an empty list.
        ASSERT_EQ(services.messages.size(), 1u) << "told once";
        EXPECT_EQ(services.messages[0].text, c.text + after);
        EXPECT_EQ(services.messages[0].title, mivo::kProgramTitle);
        EXPECT_EQ(ReadAll(file), before);
    }
    // Checked once after the four refusals, so a working copy left by any one of them is found.
    EXPECT_TRUE(FilesIn(tmp).empty()) << "no working copy left behind";
}

}  // namespace
