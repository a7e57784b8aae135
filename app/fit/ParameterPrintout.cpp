#include "ParameterPrintout.h"

#include <algorithm>
#include <cstdio>

#include "AppError.h"
#include "Convert.h"
#include "Seams.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kInputHeading = 802;  // "Input Parameters"
constexpr int32_t kModelHeading = 803;  // "Model Parameters"
constexpr int32_t kCIHeading = 804;     // "Confidence Intervals"

// Space between the widest label and the values.
constexpr const char* kTabGap = "    ";

// ParamIndex rows of the bootstrap store.
constexpr int32_t piK = 1, piQ = 2, piR = 3, piN = 4, piLambda = 5, piMSY = 7, piRYield = 8;

// A Double as the report writes it: up to 15 significant digits.
std::string DoubleText(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", x);
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}

struct Labelled {
    const std::string* label;
    int32_t index;  // FinalEsts index or ParamIndex row
};

// How many leading FinalEsts elements are estimated parameters, which the
// models hold in double precision; the derived quantities after them are
// Singles. The recruitment-index model holds its estimates as Singles.
int32_t DoubleEstimates(int32_t modelType) {
    switch (modelType) {
        case 1:
        case 3:
            return 2;
        case 2:
            return 0;
        default:
            return 3;
    }
}

}  // namespace

std::vector<PrintedLine> BuildParameterPrintout(const PrintoutSource& s) {
    const int32_t type = s.modelType;
    if (type < 1 || type > 6) mivo::Raise(mivo::rt::SubscriptOutOfRange, "PrintParameters");
    std::vector<PrintedLine> out;
    auto line = [&](std::string text, bool bold = false) {
        out.push_back({std::move(text), bold});
    };
    auto value = [&](const std::string& label, const std::string& v) { line(label + "\t" + v); };

    line(s.fileName, true);
    line(s.description, true);
    line("");
    line("");
    value(gModelText, gModelNames(type));
    value(gFitText, gErrorModelNames(s.errorModel));
    value(gRSqrText, mivo::SingleText(s.rSqr));
    line("");
    line("");

    line(ResText(kInputHeading), true);
    const std::string dep = mivo::SingleText(s.initDep), mort = mivo::SingleText(s.mort);
    switch (type) {
        case 1:
            value(gInitProportionText, dep);
            value(gNatMortalityText, mort);
            break;
        case 2:
            value(gNatMortalityText, mort);
            break;
        case 3:
            value(gNatMortalityText, mort);
            value(gInitProportionText, dep);
            break;
        default:
            value(gInitProportionText, dep);
            value(gTimeLagText, std::to_string(s.lag));
            if (type == 6) value(gZShapeText, mivo::SingleText(s.z));
            break;
    }
    line("");

    line(ResText(kModelHeading), true);
    std::vector<Labelled> model, intervals;
    switch (type) {
        case 1:
            model = {{&gN1Text, 1}, {&gqText, 2}, {&gFinalPopulationText, 3}};
            intervals = {{&gN1Text, piN}, {&gqText, piQ}};
            break;
        case 2:
            model = {{&gN1Text, 1}, {&gqText, 2}, {&gLambdaText, 3}, {&gFinalPopulationText, 4}};
            intervals = {{&gN1Text, piN}, {&gqText, piQ}, {&gLambdaText, piLambda}};
            break;
        case 3:
            model = {{&gKText, 1}, {&gqText, 2}, {&gRYieldText, 3}, {&gFinalPopulationText, 4}};
            intervals = {{&gKText, piK}, {&gqText, piQ}, {&gRYieldText, piRYield}};
            break;
        default:
            model = {{&gKText, 1},   {&gqText, 2},      {&grText, 3},
                     {&gMSYText, 4}, {&gRYieldText, 5}, {&gFinalBiomassText, 6}};
            intervals = {{&gKText, piK},
                         {&gqText, piQ},
                         {&gRYieldText, piRYield},
                         {&grText, piR},
                         {&gMSYText, piMSY}};
            break;
    }
    for (const Labelled& m : model) {
        const double v = s.finalEsts(m.index);
        value(*m.label, m.index <= DoubleEstimates(type) ? DoubleText(v)
                                                         : mivo::SingleText(static_cast<float>(v)));
    }
    line("");

    if (s.bsDone) {
        line(ResText(kCIHeading) + "\t" + mivo::SingleText(s.ciLow) + " - " +
                 mivo::SingleText(s.ciHigh),
             true);
        for (const Labelled& i : intervals) {
            const auto [lo, hi] = s.limits(i.index);
            value(*i.label, mivo::SingleText(lo) + " - " + mivo::SingleText(hi));
        }
    }
    return out;
}

void PrintLines(const std::vector<PrintedLine>& lines, const std::string& docName,
                const std::string& what) {
    mivo::ITextPrinter& printer = mivo::Services::Printer();
    bool bold = false;
    try {
        printer.StartDoc(docName, what);
        double widest = 0.0;
        for (const PrintedLine& l : lines) {
            const size_t tab = l.text.find('\t');
            if (tab != std::string::npos)
                widest = std::max(widest, printer.TextWidth(l.text.substr(0, tab)));
        }
        printer.TabStops({widest + printer.TextWidth(kTabGap)});
        for (const PrintedLine& l : lines) {
            if (l.bold != bold) printer.FontBold(bold = l.bold);
            printer.PrintLine(l.text);
        }
        if (bold) printer.FontBold(bold = false);
        printer.EndDoc();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        try {
            if (bold) printer.FontBold(false);
            printer.KillDoc();
        } catch (...) {  // the first failure is the one to tell
        }
        throw e;
    }
}
