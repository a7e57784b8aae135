/*
 * Supplies progress windows, contour windows and a graph sink that work without a display. The two
 * New functions go through a factory, the installed one or a silent static one, and each call
 * yields a separate object that the caller owns. ModelGraphs instead returns a reference to one
 * shared sink, which the caller must not delete.
 */
#include "GraphSeams.h"

namespace mivo {

namespace {

class HeadlessProgress final : public IProgress {
  public:
    void Caption(const std::string&) override {}
    void Max(int16_t) override {}
    void Value(int16_t) override {}
    // Never cancels, so a loop that polls this runs to its own end.
    bool CancelPressed() override { return false; }
};

class HeadlessProgressFactory final : public IProgressFactory {
  public:
    std::unique_ptr<IProgress> NewProgress() override {
        return std::make_unique<HeadlessProgress>();
    }
};

class HeadlessContour final : public IContourWindow {
  public:
    void Caption(const std::string&) override {}
    void Create(const std::string&, GrColor, GrColor, bool, bool, const std::string&,
                const std::string&) override {}
    void MinimLine(int32_t, GrColor, GrPenStyle, int32_t) override {}
    void AddContourPlot(const Array1<double>&, const Array1<double>&, const Array2<double>&,
                        int32_t, int32_t, int32_t, int32_t, GrContFill,
                        const std::string&) override {}
    void AddShape(GrShape, GrColor, int32_t) override {}
    void ShowGraph() override {}
    // False tells the caller that no line was drawn, the same answer a real window gives once its
    // page is gone.
    bool AddLine(double, double, double, double) override { return false; }
    // Reports failure and leaves normWidth as it was, not halved.
    bool ShowShape(double&, int32_t, double, double) override { return false; }
    void CloseGraph() override {}
};

class HeadlessContourFactory final : public IContourWindowFactory {
  public:
    std::unique_ptr<IContourWindow> NewContourWindow() override {
        return std::make_unique<HeadlessContour>();
    }
};

class DiscardingGraphSink final : public IModelGraphSink {
  public:
    // The graph arrives by value, so its arrays are freed when the call ends. Projection graphs
    // meet the same end in the base class's default.
    void AddModelGraph(ModelGraph) override {}
};

}  // namespace

std::unique_ptr<IProgress> Services::NewProgress() {
    static HeadlessProgressFactory fallback;
    return Or<IProgressFactory>(Current().progress, fallback).NewProgress();
}
std::unique_ptr<IContourWindow> Services::NewContourWindow() {
    static HeadlessContourFactory fallback;
    return Or<IContourWindowFactory>(Current().contour, fallback).NewContourWindow();
}
IModelGraphSink& Services::ModelGraphs() {
    static DiscardingGraphSink fallback;
    return Or<IModelGraphSink>(Current().modelGraphs, fallback);
}

}  // namespace mivo
