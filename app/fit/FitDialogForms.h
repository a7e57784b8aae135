#pragma once
// The fit's three dialogs as forms without windows: what each box shows and
// whether it is enabled, the check of each typed value, and what OK hands
// back. The windows bind their controls to these and add nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "Convert.h"
#include "FitSeams.h"

// A refused value: the box to return to and the message to show.
struct FieldRefusal {
    int32_t box = 0;
    std::string message;
};

// The input parameters of a fit.
class InputParamsForm {
  public:
    enum Box : int32_t { InitProp = 0, Lag = 1, ZShape = 2, Mort = 3 };
    static constexpr int32_t kHelpContext = 85;

    // Fills the boxes and applies the enable rules of the model type; error
    // 9 for a type the model catalogue does not list. A weighted
    // least-squares choice without the variance column falls back to
    // unweighted least squares.
    explicit InputParamsForm(const mivo::InputParamsRequest& r);

    std::string Title() const;
    bool BoxEnabled(Box b) const { return enabled_[b]; }
    const std::string& BoxText(Box b) const { return texts_[b]; }
    void BoxText(Box b, const std::string& text) { texts_[b] = text; }
    // Every error model but the weighted one; that one with the variance column.
    bool ErrorModelEnabled(int32_t errorModel) const;
    int32_t ErrorModel() const { return values_.errorModel; }
    // An option click: the regression rule greys and clears both options
    // for least squares on the depletion models.
    void ChooseErrorModel(int32_t errorModel);
    bool SetManEnabled() const { return setManEnabled_; }
    bool ViewMinEnabled() const { return viewMinEnabled_; }
    bool SetMan() const { return values_.setStartingEstimates; }
    bool ViewMin() const { return values_.plotEvaluations; }
    void SetMan(bool v) { values_.setStartingEstimates = v && setManEnabled_; }
    void ViewMin(bool v) { values_.plotEvaluations = v && viewMinEnabled_; }

    // Checks the box's text and keeps its value; a refusal keeps the value
    // last accepted. A time lag is rounded to a whole number in its box.
    std::optional<FieldRefusal> Check(Box b);
    // OK: every enabled box is checked once; the first refusal stops it.
    std::optional<FieldRefusal> Accept();
    // The values to hand back after Accept.
    const mivo::InputParams& Values() const { return values_; }

    // True where the error model fits the model type by regression alone
    // (least squares, plain or weighted, on the types the catalogue fits so):
    // no starting values and no minimisation to watch.
    static bool UsesRegression(int32_t errorModel, int32_t modelType);

  private:
    void EnableForModel();

    int32_t modelType_;
    bool varianceColumn_;
    mivo::InputParams values_;
    std::array<std::string, 4> texts_{};
    std::array<bool, 4> enabled_{};
    bool setManEnabled_ = true;
    bool viewMinEnabled_ = true;
};

// Two starting values, each of which may be held fixed.
class StartValsForm {
  public:
    static constexpr int32_t kHelpContext = 91;
    explicit StartValsForm(const mivo::StartValsRequest& r);

    const std::string& Name(int32_t i) const { return names_[static_cast<size_t>(i - 1)]; }
    std::string& Text(int32_t i) { return texts_[static_cast<size_t>(i - 1)]; }
    bool& Fixed(int32_t i) { return fixed_[static_cast<size_t>(i - 1)]; }
    // Box 1 or 2: a number from 0 to the largest Double.
    std::optional<FieldRefusal> Check(int32_t box) const;
    // Both boxes, then that one parameter at least stays free.
    std::optional<FieldRefusal> Accept();
    const mivo::StartValsAnswer& Answer() const { return answer_; }

  private:
    std::optional<double> Value(int32_t box) const;

    std::array<std::string, 2> names_;
    std::array<mivo::ShownNumber, 2> shown_;
    std::array<std::string, 2> texts_;
    std::array<bool, 2> fixed_{};
    mivo::StartValsAnswer answer_;
};

// The ranges and the grid of a contour plot.
class ContourRangeForm {
  public:
    static constexpr int32_t kHelpContext = 92;
    // Boxes: 0 first low, 1 first high, 2 second low, 3 second high, 4 points.
    enum Box : int32_t { P1Lo = 0, P1Hi = 1, P2Lo = 2, P2Hi = 3, Points = 4 };
    static constexpr double kMaxBound = 3.4E+38;

    explicit ContourRangeForm(const mivo::ContourRangeRequest& r);
    const std::string& Name(int32_t i) const { return names_[static_cast<size_t>(i - 1)]; }
    std::string& Text(Box b) { return texts_[b]; }
    // A bound by its parameter: the first from 1, the second from 0, both
    // to 3.4E+38; the points a whole number from 2 to 200.
    std::optional<FieldRefusal> Check(Box b) const;
    // Every box, then each high bound above its low bound.
    std::optional<FieldRefusal> Accept();
    const mivo::ContourRangeAnswer& Answer() const { return answer_; }

  private:
    std::array<std::string, 2> names_;
    std::array<std::string, 5> texts_;
    mivo::ContourRangeAnswer answer_;
};
