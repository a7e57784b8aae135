/*
 * Gives each caller its own contour window object under the common parent.
 */
#include "clsContourFactory.h"

#include "clsContour.h"

std::unique_ptr<mivo::IContourWindow> clsContourFactory::NewContourWindow() {
    return std::make_unique<clsContour>(parent_.data());
}
