/*
 * Fills the projection editor with two fixed scenarios through simulated keys, clicks and menu
 * actions. Each step hands back a fault text, empty on success, so the calling test can assert on
 * one string. The first fault ends the run, because later steps need the rows, columns and current
 * cell left by earlier ones.
 */
#include "ProjectionSteps.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "frmProjections.h"

namespace uitest {

namespace {

std::string Expect(const QString& shown, const char* wanted, const char* where) {
    if (shown == QLatin1String(wanted)) return {};
    return std::string(where) + " shows \"" + shown.toStdString() + "\", not \"" + wanted + "\"";
}

}  // namespace

// The text must hold at least one character. Its first key goes to the grid and opens the edit
// box, and the rest go to the box: "6000" is sent as "6", then "000".
std::string TypeScenarioCell(frmProjections& p, int32_t row, int32_t col, const QString& text) {
    mivo::QtGrid& g = p.grdProj();
    g.Row(row);
    g.Col(col);
    g.SetFocus();
    QTest::keyClick(&g, text.at(0).toLatin1());
    mivo::QtGridEditBox& box = p.txtEdit();
    const std::string cell = std::to_string(row) + "," + std::to_string(col);
    if (!box.isVisible()) return "typing did not open cell " + cell;
    QTest::keyClicks(&box, text.mid(1));
    QTest::keyClick(&box, Qt::Key_Return);
    if (box.isVisible()) return "Enter did not store cell " + cell;
    return {};
}

// Expects an editor that already holds Scenario1 with a single step in row 2.
std::string TypeTwoScenarios(frmProjections& p) {
    mivo::QtGrid& g = p.grdProj();
    std::string fault;
    // Scenario1: effort over two years.
    if (!(fault = TypeScenarioCell(p, 2, 1, "6000")).empty()) return fault;
    p.Action("mnuAddRow")->trigger();
    if (!(fault = Expect(g.TextMatrix(3, 0), "1957", "the added step")).empty()) return fault;
    if (!(fault = TypeScenarioCell(p, 3, 1, "6500")).empty()) return fault;

    // Scenario2: retyped as total catch weight and renamed.
    p.Action("mnuAdd")->trigger();
    if (!(fault = Expect(g.TextMatrix(0, 2), "Scenario2", "the added scenario")).empty())
        return fault;
    QComboBox& units = p.cmbUnits();
    if (!units.isVisible()) return "the type cell shows no list of types";
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is emitted by hand.
    units.setCurrentIndex(1);
    emit units.activated(1);
    if (!(fault = Expect(g.TextMatrix(1, 2), "Total Catch Weight", "the type cell")).empty())
        return fault;
    if (!(fault = TypeScenarioCell(p, 2, 2, "90000")).empty()) return fault;
    if (units.isVisible()) return "leaving the type cell did not hide the list";
    if (!(fault = TypeScenarioCell(p, 3, 2, "85000")).empty()) return fault;
    g.Row(0);
    g.Col(2);
    // Item views take mouse events on their viewport, and visualRect gives the cell in the
    // viewport's coordinates.
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {},
                       g.visualRect(g.model()->index(0, 2)).center());
    if (!p.txtEdit().isVisible()) return "a double click did not open the name";
    // With the old name selected, the first typed key replaces it instead of adding to it.
    p.txtEdit().selectAll();
    QTest::keyClicks(&p.txtEdit(), "Quota");
    QTest::keyClick(&p.txtEdit(), Qt::Key_Return);
    return Expect(g.TextMatrix(0, 2), "Quota", "the renamed scenario");
}

}  // namespace uitest
