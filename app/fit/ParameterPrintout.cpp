/*
 * Lays out a fit's parameters as lines of text and sends such lines to the printer.
 * BuildParameterPrintout works from the source struct alone, with the model's catalogue row
 * choosing the rows, and puts a tab between label and value. PrintLines relies on that tab to
 * measure the labels and place a single tab stop. The two meet only in the list of lines, so the
 * text can be built without a printer.
 */
#include "ParameterPrintout.h"

#include <algorithm>
#include <cstdio>

#include "AppError.h"
#include "BoundaryText.h"
#include "Convert.h"
#include "ErrorModel.h"
#include "ModelCatalogue.h"
#include "RSquaredText.h"
#include "SystemServices.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kInputHeading = 802;  // "Input Parameters"
constexpr int32_t kModelHeading = 803;  // "Model Parameters"
constexpr int32_t kCIHeading = 804;     // "Confidence Intervals"

// Space between the widest label and the values.
constexpr const char* kTabGap = "    ";

// A Double as the report writes it: up to 15 significant digits.
std::string DoubleText(double x) {
    // The longest result, such as -1.23456789012345E-308, has 22 characters and fits with room to
    // spare.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", x);
    std::string s = buf;
    // A negative zero comes out of %G with its sign, which would puzzle a reader.
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

std::vector<PrintedLine> BuildParameterPrintout(const PrintoutSource& s) {
    const ModelTypeRow* type = FindModelType(s.modelType);
    const ErrorModel errors = ErrorModel::ForFitOp(s.errorModel);
    if (!type || !errors.Defined()) mivo::Raise(mivo::rt::SubscriptOutOfRange, "PrintParameters");
    std::vector<PrintedLine> out;
    auto line = [&](std::string text, bool bold = false) {
        out.push_back({std::move(text), bold});
    };
    auto value = [&](const std::string& label, const std::string& v) { line(label + "\t" + v); };

    line(s.fileName, true);
    line(s.description, true);
    line("");
    line("");
    value(gModelText, ModelName(*type));
    value(gFitText, errors.Name());
    value(gRSqrText, s.rSqrDefined ? mivo::SingleText(s.rSqr) : kRSquaredUndefined);
    if (const std::string note = RSquaredNote(s.rSqr, s.rSqrDefined); !note.empty()) line(note);
    line("");
    line("");

    line(ResText(kInputHeading), true);
    // Walks printedInputs, a separate list from the inputs that the window's report shows, so a
    // change to one does not reach the other.
    for (InputParam p : type->printedInputs) {
        switch (p) {
            case InputParam::Mort:
                value(InputLabel(p), mivo::SingleText(s.mort));
                break;
            case InputParam::InitProp:
                value(InputLabel(p), mivo::SingleText(s.initDep));
                break;
            case InputParam::Lag:
                value(InputLabel(p), std::to_string(s.lag));
                break;
            case InputParam::ZShape:
                value(InputLabel(p), mivo::SingleText(s.z));
                break;
        }
    }
    line("");

    line(ResText(kModelHeading), true);
    // The leading estimated parameters are held in double precision; the
    // derived quantities after them are Singles.
    for (size_t i = 0; i < type->finalEsts.size(); ++i) {
        // The catalogue list counts from 0 and the estimates from 1. With doubleEstimates at 2,
        // rows 1 and 2 print as Doubles and row 3 as a Single. The narrowing matters: a Single 0.1
        // held in a Double would print as 0.100000001490116.
        const auto index = static_cast<int32_t>(i) + 1;
        const double v = s.finalEsts(index);
        value(EstimateLabel(type->finalEsts[i]), index <= type->doubleEstimates
                                                     ? DoubleText(v)
                                                     : mivo::SingleText(static_cast<float>(v)));
    }
    for (const std::string& note : BoundaryNotes(s.boundary)) line(note);
    line("");

    if (s.bsDone) {
        line(ResText(kCIHeading) + "\t" + mivo::SingleText(s.ciLow) + " - " +
                 mivo::SingleText(s.ciHigh),
             true);
        for (Estimate e : type->intervals)
            value(EstimateLabel(e), IntervalText(s.limits(EstimateParamIndex(e))));
        const std::string note = RejectedRefitsNote(s.rejected, s.replicates);
        if (!note.empty()) line(note);
    }
    return out;
}

void PrintLines(const std::vector<PrintedLine>& lines, const std::string& docName,
                const std::string& what) {
    mivo::ITextPrinter& printer = mivo::Services::Printer();
    bool bold = false;
    try {
        printer.StartDoc(docName, what);
        // The first pass only measures, because the tab stop has to be set before any line is
        // printed. Lines without a tab are left out, so a long description does not push the
        // values to the right.
        double widest = 0.0;
        for (const PrintedLine& l : lines) {
            const size_t tab = l.text.find('\t');
            if (tab != std::string::npos)
                widest = std::max(widest, printer.TextWidth(l.text.substr(0, tab)));
        }
        printer.TabStops({widest + printer.TextWidth(kTabGap)});
        for (const PrintedLine& l : lines) {
            // The printer is told only when the weight changes. The flag is assigned before the
            // call runs, so if switching bold on fails, the handler below still switches it off.
            if (l.bold != bold) printer.FontBold(bold = l.bold);
            printer.PrintLine(l.text);
        }
        if (bold) printer.FontBold(bold = false);
        printer.EndDoc();
    } catch (...) {
        // Captured before the clean-up, which may fail with an error of its own.
        mivo::AppError e = mivo::CurrentError();
        try {
            if (bold) printer.FontBold(false);
            printer.KillDoc();
        } catch (...) {  // the first failure is the one to tell
        }
        throw e;
    }
}
