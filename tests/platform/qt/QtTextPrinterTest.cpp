// The text printer on Qt, writing PDF files (as it does when no printer is
// installed); their text is read back with pdftotext.
#include <gtest/gtest.h>

#include <QPainter>
#include <QRect>
#include <filesystem>
#include <string>

#include "QtTextPrinter.h"
#include "ScriptedServices.h"
#include "TestSupport.h"
#include "clsMIVOData.h"

namespace {

namespace fs = std::filesystem;

// The text of a PDF file, pages separated by form feeds.
std::string PdfText(const fs::path& pdf) {
    return mivo::test::CommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
}

class QtTextPrinterTest : public mivo::test::LoggedTest {
  protected:
    QtTextPrinterTest() : printer({dir.Path(), mivo::QtTextPrinter::Options::Output::Pdf}) {
        mivo::ServiceTable table = mivo::Services::Current();
        table.printer = &printer;
        mivo::Services::Install(table);  // the scripted services put back their own on exit
    }
    mivo::test::TempFolder dir;
    mivo::QtTextPrinter printer;
};

TEST_F(QtTextPrinterTest, PrintedTableLandsInAPdfNamedAfterTheDataSet) {
    clsMIVOData data;
    data.DSFName("/surveys/shelf.mv3");
    data.DSDesc("Shelf survey");
    data.MinTimeP(1990);
    data.MaxTimeP(1991);
    data.TimeInts(2);
    data.AddColumn(Effort_);
    data.AddColumn(Catch_Wt);
    data.Effort(1, 12.5);
    data.Effort(2, 14.25);
    data.CatchWt(1, 310.0);
    data.CatchWt(2, 0.001);
    data.PrintData();

    const fs::path pdf = dir / "shelf.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(printer.LastPdf(), pdf);
    // The user is told what went where.
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text,
              "No printer is installed, so the table was saved as a PDF file:\r" + pdf.string());

    const std::string text = PdfText(pdf);
    for (const char* expected :
         {"Page 1 Of 1", "/surveys/shelf.mv3", "Shelf survey", "Time", "Effort", "Catch Wt", "1990",
          "12.5", "310", "1991", "14.25", "0.001"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing from:\n" << text;
    // The columns keep their order along a row.
    const size_t row = text.find("1990");
    ASSERT_NE(row, std::string::npos);
    EXPECT_LT(text.find("12.5", row), text.find("310", row));
}

TEST_F(QtTextPrinterTest, LinesBeyondThePageContinueOnTheNextAndNamesAreNotReused) {
    fs::path first;
    for (int doc = 0; doc < 2; ++doc) {
        printer.StartDoc("long", "the table");
        for (int i = 1; i <= 200; ++i) printer.PrintLine("line " + std::to_string(i));
        printer.EndDoc();
        if (doc == 0) first = printer.LastPdf();
    }
    EXPECT_EQ(first, dir / "long.pdf");
    EXPECT_EQ(printer.LastPdf(), dir / "long (2).pdf");  // the first is kept
    const std::string text = PdfText(first);
    EXPECT_NE(text.find("line 200"), std::string::npos);
    EXPECT_NE(text.find('\f'), text.rfind('\f'));  // more than one page
}

TEST_F(QtTextPrinterTest, AKilledDocumentLeavesNoFile) {
    printer.StartDoc("killed", "the table");
    printer.PrintLine("half a table");
    printer.KillDoc();
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(QtTextPrinterTest, APictureIsAPageOfItsOwnNamedAfterItsTitle) {
    // A title the user edited may hold a folder separator.
    bool painted = false;
    ASSERT_TRUE(printer.PrintPicture("Catch/Effort", "the graph \"Catch/Effort\"", nullptr,
                                     [&](QPainter& p, const QRect& page) {
                                         painted = page.width() > 0 && page.height() > 0;
                                         p.drawText(page, Qt::AlignCenter, "a picture");
                                     }));
    EXPECT_TRUE(painted);
    const fs::path pdf = dir / "Catch-Effort.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_NE(PdfText(pdf).find("a picture"), std::string::npos);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text,
              "No printer is installed, so the graph \"Catch/Effort\" was saved as a PDF "
              "file:\r" +
                  pdf.string());
}

}  // namespace
