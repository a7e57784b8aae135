/*
 * Reports the progress of a long loop and lets the user stop it. Max, Caption and the getters go
 * through Load, which makes a fresh window whenever none is loaded; Value gets there through Max.
 * A Value call short of the end moves the bar and runs pending events, so a Cancel click sets the
 * window's flag for the next Value or CancelPressed to find.
 */
#include "clsProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QString>
#include <cmath>
#include <cstdio>

#include "AppError.h"
#include "GraphSeams.h"
#include "SystemServices.h"
#include "frmProgress.h"

namespace {

constexpr const char* kSource = "clsProgress";
constexpr double kSecondsPerDay = 86400.0;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

clsProgress::clsProgress() = default;

// Defined here, where frmProgress is complete: the header only declares it, and unique_ptr needs
// the full type to delete the window.
clsProgress::~clsProgress() = default;

frmProgress& clsProgress::Load() {
    if (!loaded_) {
        // A fresh window: Cancel not pressed, the bar at its initial range.
        window_ = std::make_unique<frmProgress>();
        loaded_ = true;
    }
    return *window_;
}

void clsProgress::Unload() {
    // Hidden, not closed: closeEvent would set the Cancel flag on a run that simply finished.
    if (loaded_) window_->hide();
    loaded_ = false;
}

void clsProgress::Max(int16_t max) {
    if (max < 1) mivo::Raise(mivo::rt::UserDefined100, kSource, "Maximum must be greater than 0");
    Load().prgProgress->setMaximum(max);
}

int16_t clsProgress::Max() {
    return static_cast<int16_t>(Load().prgProgress->maximum());
}

int16_t clsProgress::Value() {
    const QProgressBar* bar = Load().prgProgress;
    return static_cast<int16_t>(std::max(bar->value(), bar->minimum()));
}

void clsProgress::Value(int16_t v) {
    // Reading Max also loads the window, which makes window_ valid below. The error text needs
    // this copy, as calling Max after Unload would load a new window.
    const int16_t max = Max();
    if (v > max || v < 0) {
        Unload();
        mivo::Raise(mivo::rt::UserDefined100, kSource,
                    "Value must be greater than 0 and smaller than " + std::to_string(max));
    }
    frmProgress& w = *window_;
    if (v == 0) {
        start_ = mivo::Services::Clock().Now();
        w.lblTimeElapsed->setText(QStringLiteral("Time elapsed: ") + Q(FormatTime(0.0f)));
        w.prgProgress->setMinimum(0);
        w.show();
        w.repaint();
    }
    if (v == max || w.blnCancelPressed) {
        Unload();
        return;
    }
    if (v > 0) {
        const auto now = mivo::Services::Clock().Now();
        // A run whose start was never recorded counts from now.
        if (!start_) start_ = now;
        // Time points, not seconds since midnight, so a run over midnight needs no fix.
        const double elapsed = std::chrono::duration<double>(now - *start_).count();
        lastTime_ = static_cast<float>(elapsed);
        w.lblTimeElapsed->setText(QStringLiteral("Time elapsed: ") + Q(FormatTime(lastTime_)));
        // Assumes the remaining steps keep the average pace so far: step 50 of 200 after 30 s
        // gives (200 / 50 - 1) * 30 = 90 s, shown as 00:01:30.
        lastTime_ = static_cast<float>((static_cast<double>(max) / v - 1.0) * elapsed);
        const QString left = QStringLiteral("Estimated time left: ") + Q(FormatTime(lastTime_));
        // Rewritten only on change: loops of many short steps repaint little.
        if (w.lblTimeLeft->text() != left) w.lblTimeLeft->setText(left);
    }
    w.prgProgress->setValue(v);
    QCoreApplication::processEvents();
}

bool clsProgress::CancelPressed() {
    QCoreApplication::processEvents();
    // The flag outlives an unloaded window; only loading a new one clears it.
    return window_ && window_->blnCancelPressed;
}

void clsProgress::Caption(const std::string& text) {
    frmProgress& w = Load();
    w.setWindowTitle(Q(text));
    w.update();
}

std::string clsProgress::Caption() {
    return Load().windowTitle().toStdString();
}

std::string clsProgress::FormatTime(float s) {
    double t = s;
    // Negated so that NaN, which fails the comparison, lands here too.
    if (!(t >= 0.0) || std::isinf(t)) {
        t = 0.0;
    } else if (t >= kSecondsPerDay) {
        // Rounded to whole seconds before wrapping: 90000.6 becomes 90001, then 3601, shown as
        // 01:00:01.
        t = std::fmod(std::nearbyint(t), kSecondsPerDay);
    }
    const double h = std::floor(t / 3600.0);
    const double m = std::floor((t - 3600.0 * h) / 60.0);
    const double sec = std::floor(t - 3600.0 * h - 60.0 * m);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(m),
                  static_cast<int>(sec));
    return buf;
}

std::unique_ptr<mivo::IProgress> clsProgressFactory::NewProgress() {
    return std::make_unique<clsProgress>();
}
