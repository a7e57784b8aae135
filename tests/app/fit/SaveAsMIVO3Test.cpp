// The fit manager's reset and release, and the rebuild of the data-set file
// on save: the layout of the rebuilt file, the working copy that follows it,
// and failures that must leave the user's file and the working copy alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>

#include "ErrorLogging.h"
#include "ErrorNumbers.h"
#include "ScriptedServices.h"
#include "TestSupport.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modDataSetFile.h"
#include "modObjIO.h"

namespace fs = std::filesystem;

namespace {

using mivo::test::WithoutWriteAccess;

// A file that cannot be opened gives an empty string and no error, so two missing files would
// compare as equal. Tests that compare files need a separate check that one exists or has content.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces earlier content. The stream closes when the function returns, so the bytes are written
// out before a caller reads the file again.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// n bytes that differ from block to block: a wrong offset shows.
std::string Pattern(size_t n, char seed) {
    std::string s(n, '\0');
    // The run repeats after 97 bytes, and blocks take successive seeds. Block 2 starts with 'b',
    // while the last byte of a 1000-byte block 1 is 'a' + 999 % 97 = 'a' + 29, so reading block 2
    // one byte too early fails at its first character.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + static_cast<char>(i % 97));
    return s;
}

// Full paths, so an entry can be compared with gSource directly. The set makes the comparison
// independent of the order in which the folder is listed.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().string());
    return names;
}

// A data set of five periods with effort and catch weight, saved into a
// folder of the test's own; the temporary folder is the test's own too, so
// every working copy made or deleted can be seen.
class SaveAsMIVO3Test : public ::testing::Test {
  protected:
    SaveAsMIVO3Test() {
        std::string tmpl = (fs::temp_directory_path() / "mivo_fit_XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so root_ can be taken from tmpl only after this
        // call. A constructor cannot use the ASSERT macros, hence the throw.
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("no test folder");
        root_ = tmpl;
        fs::permissions(root_, fs::perms::all);
        tmp_ = root_ / "tmp";
        data_ = root_ / "data";
        logs_ = root_ / "logs";
        for (const auto& d : {tmp_, data_, logs_}) {
            fs::create_directory(d);
            fs::permissions(d, fs::perms::all);
        }
        tmpDir_.emplace(tmp_);
        ErrorLogging::SetLogFolder(logs_);
        // Both names are globals that outlive a single test. Left set, they would make the first
        // save here treat another test's file as the working copy.
        gSource.clear();
        gTarget.clear();

        set_.DSFName((data_ / "stock.mv3").string());
        set_.DSDesc("North Sea test stock");
        set_.MinTimeP(1990);
        set_.MaxTimeP(1994);
        set_.TimeInts(5);
        set_.AddColumn(Effort_);
        set_.AddColumn(Catch_Wt);
        for (int32_t t = 1; t <= 5; ++t) {
            // Period 3 gets effort 30 and catch weight 103.5. All these values are exact as
            // floats, so the tests can compare them with EXPECT_EQ after a round trip through the
            // file.
            set_.DB(Effort_, t, 10.0f * static_cast<float>(t));
            set_.DB(Catch_Wt, t, 100.5f + static_cast<float>(t));
        }
        meth_.Create(set_);
    }

    ~SaveAsMIVO3Test() override {
        gSource.clear();
        gTarget.clear();
        // Before the log folder goes back to the system's temporary folder.
        tmpDir_.reset();
        ErrorLogging::SetLogFolder(fs::temp_directory_path());
        // With an error code, remove_all reports a failure without throwing; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // A working copy holding the given blocks one after the other from
    // position 101, each logged as a fit; gSource and gTarget name it.
    std::string WorkingCopyWithFits(const std::vector<size_t>& lengths) {
        std::string bytes = Pattern(100, 'z');
        // Positions count from 1: the 100 filler bytes take positions 1 to 100, so the first block
        // starts at 101. The filler keeps the old positions from being right by chance in the
        // rebuilt file.
        int32_t pos = 101;
        char seed = 'a';
        for (size_t i = 0; i < lengths.size(); ++i) {
            const std::string block = Pattern(lengths[i], seed++);
            blocks_.push_back(block);
            bytes += block;
            auto fit = std::make_unique<clsFit>();
            fit->Create("Fit " + std::to_string(i + 1));
            fit->MethType(5);
            fit->FitOp(2);
            fit->Start(pos);
            pos += static_cast<int32_t>(lengths[i]);
            // TheEnd is the position just after the block's last byte, and so also the next
            // block's Start. Lengths 1000, 20 and 500 give 101 to 1101, 1101 to 1121 and 1121 to
            // 1621.
            fit->TheEnd(pos);
            set_.AddLoggedFit(std::move(fit));
        }
        const fs::path copy = tmp_ / "old_working_copy.tmp";
        WriteAll(copy, bytes);
        gSource = gTarget = copy.string();
        return copy.string();
    }

    // Reads a data-set file as the Open command does.
    std::unique_ptr<clsMIVOData> ReadBack(const std::string& file) {
        auto d = std::make_unique<clsMIVOData>();
        d->LogOrReload(false);
        d->DSFName(file);
        d->Source(file);
        // One position runs through all the reads: the data set's Read leaves it where the first
        // fit record begins, and each fit's Read moves it to the next. The order of the calls must
        // therefore match the order in the file.
        int32_t pos = 0;
        d->Read(pos);
        for (int32_t i = 1; i <= d->M2KLoggedFits(); ++i) {
            auto fit = std::make_unique<clsFit>();
            fit->Source(file);
            fit->Read(pos);
            d->AddLoggedFit(std::move(fit));
        }
        return d;
    }

    // Members are destroyed in reverse order, so meth_ goes before set_. Releasing a manager
    // empties the computed columns of its data set, which must still exist then; keep set_
    // declared above meth_.
    fs::path root_, tmp_, data_, logs_;
    std::optional<mivo::test::ScopedTmpDir> tmpDir_;
    mivo::ScriptedServices services_;
    clsMIVOData set_;
    clsMethManager meth_;
    std::vector<std::string> blocks_;
};

TEST_F(SaveAsMIVO3Test, ResetDropsTheFitAndKeepsTheOptions) {
    set_.AddColumn(Exp_CPUE);
    meth_.CurrMethType(5);
    // Both flags are raised first, so that finding them false below shows the work of Reset and
    // not merely their starting value.
    meth_.SetStartingEstimates(true);
    meth_.PlotEvaluations(true);
    meth_.Reset();
    EXPECT_FALSE(set_.ColPresent(Exp_CPUE));
    EXPECT_TRUE(set_.ColPresent(Effort_));
    EXPECT_FALSE(meth_.MethDefined());
    EXPECT_FALSE(meth_.FitLogged());
    EXPECT_FALSE(meth_.SetStartingEstimates());
    EXPECT_FALSE(meth_.PlotEvaluations());
    EXPECT_EQ(meth_.CurrMethType(), 5);
    EXPECT_FLOAT_EQ(meth_.CILow(), 0.025f);
    EXPECT_FLOAT_EQ(meth_.CIHigh(), 0.975f);
}

TEST_F(SaveAsMIVO3Test, ReleasingTheFitManagerEmptiesTheComputedColumns) {
    clsMIVOData other;
    other.AddColumn(Effort_);
    other.DB(Effort_, 1, 7.0f);
    {
        // The inner block ends the manager's life while the data set lives on, so the checks after
        // it see what the release did.
        clsMethManager m;
        m.Create(other);
        other.AddColumn(Pop_Wt);
        other.DB(Pop_Wt, 3, 123.0f);
    }
    EXPECT_FALSE(other.ColPresent(Pop_Wt));
    // The stored value has to be gone as well as the column's mark; otherwise adding the column
    // again could bring back the 123 of an earlier fit.
    EXPECT_EQ(other.DB(Pop_Wt, 3), 0.0f);
    EXPECT_TRUE(other.ColPresent(Effort_));
    EXPECT_EQ(other.DB(Effort_, 1), 7.0f);
}

TEST_F(SaveAsMIVO3Test, WithoutLoggedFitsTheFileReadsBackAndBecomesTheWorkingCopy) {
    const fs::path oldCopy = tmp_ / "previous.tmp";
    WriteAll(oldCopy, "previous working copy");
    gSource = gTarget = oldCopy.string();

    meth_.SaveAsMIVO3();

    const std::string file = set_.DSFName();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(set_.IsDirty());
    EXPECT_EQ(gSource, gTarget);
    EXPECT_EQ(fs::path(gSource).parent_path(), tmp_);
    EXPECT_EQ(ReadAll(gSource), ReadAll(file));
    EXPECT_FALSE(fs::exists(oldCopy)) << "the replaced working copy is deleted";
    // The new working copy is the only file left, so neither the previous copy nor any
    // intermediate file of the save remains.
    EXPECT_EQ(FilesIn(tmp_), std::set<std::string>{gSource});

    // The name is held across ReadBack and put back into both globals, so that reading the file
    // cannot change which working copy the test knows.
    const std::string copy = gSource;
    auto back = ReadBack(file);
    gSource = gTarget = copy;
    EXPECT_EQ(back->DSDesc(), "North Sea test stock");
    EXPECT_EQ(back->MinTimeP(), 1990);
    EXPECT_EQ(back->MaxTimeP(), 1994);
    EXPECT_TRUE(back->ColPresent(Effort_));
    EXPECT_TRUE(back->ColPresent(Catch_Wt));
    EXPECT_FALSE(back->ColPresent(Abund_Index));
    for (int32_t t = 1; t <= 5; ++t) {
        EXPECT_EQ(back->DB(Effort_, t), 10.0f * static_cast<float>(t));
        EXPECT_EQ(back->DB(Catch_Wt, t), 100.5f + static_cast<float>(t));
    }
    EXPECT_EQ(back->M2KLoggedFits(), 0);
}

// Three blocks of 1000, 20 and 500 bytes follow the index of three 88-byte
// records, which follows the data set at P: P + 264, then + 1000, + 20, + 500.
TEST_F(SaveAsMIVO3Test, LoggedFitsAreIndexedAndTheirBlocksCopiedInLogOrder) {
    WorkingCopyWithFits({1000, 20, 500});

    meth_.SaveAsMIVO3();

    const std::string file = ReadAll(set_.DSFName());
    // The size of the data set is not fixed here but worked back from the first block: three
    // records of 88 bytes take 264, so p is the position of the first index record.
    const int32_t p = set_.LoggedFit(1).Start() - 3 * 88;
    ASSERT_GT(p, 1);
    const std::pair<int32_t, int32_t> expected[] = {
        {p + 264, p + 1264}, {p + 1264, p + 1284}, {p + 1284, p + 1784}};
    for (int32_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // The save also moves the fits in memory: their positions now refer to the rebuilt file,
        // no longer to the old copy where the first block began at 101.
        const clsFit& fit = set_.LoggedFit(i);
        EXPECT_EQ(fit.Start(), expected[i - 1].first);
        EXPECT_EQ(fit.TheEnd(), expected[i - 1].second);
        EXPECT_EQ(file.substr(static_cast<size_t>(fit.Start() - 1),
                              static_cast<size_t>(fit.TheEnd() - fit.Start())),
                  blocks_[static_cast<size_t>(i - 1)]);
    }
    // The last TheEnd, p + 1784, lies one past the final byte. With positions counted from 1, the
    // final byte's position p + 1783 is also the file's size.
    EXPECT_EQ(file.size(), static_cast<size_t>(p + 1783));
    EXPECT_EQ(ReadAll(gSource), file);
    EXPECT_FALSE(fs::exists(tmp_ / "old_working_copy.tmp"));

    const std::string copy = gSource;
    auto back = ReadBack(set_.DSFName());
    gSource = gTarget = copy;
    ASSERT_EQ(back->NumLoggedFits(), 3);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(back->LoggedFit(i).FitName(), set_.LoggedFit(i).FitName());
        EXPECT_EQ(back->LoggedFit(i).Start(), expected[i - 1].first);
        EXPECT_EQ(back->LoggedFit(i).TheEnd(), expected[i - 1].second);
        EXPECT_EQ(back->LoggedFit(i).MethType(), 5);
    }
}

TEST_F(SaveAsMIVO3Test, TheFileNameKeepsItsOwnCaseAndGetsAnExtensionOnlyWhenItLacksOne) {
    struct Case {
        std::string given, written;
    } cases[] = {
        {"/d/stock.mv3", "/d/stock.mv3"},     {"/d/stock.MV3", "/d/stock.MV3"},
        {"/d/stock.Mv3", "/d/stock.Mv3"},     {"/d/stock", "/d/stock.mv3"},
        {"/d/stock.txt", "/d/stock.txt.mv3"}, {"/d/stock.mv2", "/d/stock.mv2.mv3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clsMethManager::DataSetFileName(c.given), c.written) << c.given;

    set_.DSFName((data_ / "Upper.MV3").string());
    meth_.SaveAsMIVO3();
    EXPECT_TRUE(fs::exists(data_ / "Upper.MV3"));
    // Holds only on a file system that tells upper from lower case; elsewhere both names would
    // find the same file.
    EXPECT_FALSE(fs::exists(data_ / "Upper.mv3"));
}

// The two ways a save can fail: the data-set file cannot be replaced (its
// folder is read-only), or a record cannot be written (a logged fit's block
// lies beyond the end of the working copy). Neither may touch the user's
// file or the working copy, and nothing of the attempt stays behind.
TEST_F(SaveAsMIVO3Test, AFailedSaveLeavesTheFileTheWorkingCopyAndTheStateAsTheyWere) {
    struct Case {
        const char* name;
        bool readOnlyFolder;
        bool damagedFit;
    } cases[] = {{"read-only folder", true, false}, {"record failure", false, true}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsMIVOData set;
        clsMethManager meth;
        meth.Create(set);
        set.DSFName((data_ / "kept.mv3").string());
        set.DSDesc("first version");
        set.MinTimeP(1);
        set.MaxTimeP(2);
        set.TimeInts(2);
        set.AddColumn(Effort_);
        gSource.clear();
        gTarget.clear();
        // The first save must succeed: it makes the file and the working copy that the failing
        // save is later compared with.
        meth.SaveAsMIVO3();
        const std::string original = ReadAll(set.DSFName());
        const std::string copy = gSource;
        const std::string copyBytes = ReadAll(copy);

        set.DSDesc("second version");
        set.DB(Effort_, 1, 55.0f);
        if (c.damagedFit) {
            auto fit = std::make_unique<clsFit>();
            fit->Create("damaged");
            // For a copy of S bytes the last position is S, so a block from S + 10 to S + 50 has
            // none of its 40 bytes in the file.
            fit->Start(static_cast<int32_t>(copyBytes.size()) + 10);
            fit->TheEnd(static_cast<int32_t>(copyBytes.size()) + 50);
            set.AddLoggedFit(std::move(fit));
        }
        ASSERT_TRUE(set.IsDirty());
        const auto tmpBefore = FilesIn(tmp_);

        {
            // The folder is read-only just for the save. The guard ends with this block, because
            // removing the file at the end of the case needs write access again.
            std::optional<WithoutWriteAccess> guard;
            if (c.readOnlyFolder) guard.emplace(data_);
            EXPECT_THROW(meth.SaveAsMIVO3(), mivo::AppError);
        }

        EXPECT_EQ(ReadAll(set.DSFName()), original);
        EXPECT_EQ(gSource, copy);
        EXPECT_EQ(gTarget, copy);
        EXPECT_EQ(ReadAll(copy), copyBytes);
        EXPECT_EQ(FilesIn(tmp_), tmpBefore) << "no half-built file stays behind";
        EXPECT_EQ(FilesIn(data_).size(), 1u);
        EXPECT_TRUE(set.IsDirty()) << "unsaved work still asks to be saved";
        if (c.damagedFit) {
            // The positions in memory must still be those given above: a save may move them to the
            // new layout only once it has succeeded.
            EXPECT_EQ(set.LoggedFit(1).Start(), static_cast<int32_t>(copyBytes.size()) + 10);
            EXPECT_EQ(set.LoggedFit(1).TheEnd(), static_cast<int32_t>(copyBytes.size()) + 50);
        }
        // Empties the data folder for the next case, which counts on finding exactly one file
        // there. The globals still name the removed copy until that case clears them.
        fs::remove(set.DSFName());
        fs::remove(copy);
    }
}

}  // namespace

// A file cut inside its fits' blocks opens its data and the fits before the
// cut, names the fits it cannot keep, and saves and reopens as it stands.
TEST_F(SaveAsMIVO3Test, AFileCutInsideItsFitBlocksOpensWithoutThoseFitsAndSavesAgain) {
    WorkingCopyWithFits({40, 30, 50});
    SaveAsMIVO3(set_);
    const fs::path file = data_ / "stock.mv3";
    const std::string whole = ReadAll(file);
    std::vector<std::pair<int32_t, int32_t>> blocks;
    for (int32_t i = 1; i <= 3; ++i)
        blocks.emplace_back(set_.LoggedFit(i).Start(), set_.LoggedFit(i).TheEnd());
    // Nothing follows the last block, so every cut below falls inside a block and leaves the data
    // set and the index whole.
    ASSERT_EQ(static_cast<size_t>(blocks.back().second) - 1, whole.size());

    // Each cut keeps the fits whose last byte (position TheEnd - 1) is left.
    for (int32_t cutIn = 1; cutIn <= 3; ++cutIn) {
        const auto [start, end] = blocks[static_cast<size_t>(cutIn - 1)];
        // The three lengths leave the first byte of the block, about half of it, and all but its
        // last byte. For the 40-byte block starting at s they are s, s + 20 and s + 38, which keep
        // 1, 21 and 39 bytes.
        for (const int32_t length : {start, (start + end) / 2, end - 2}) {
            SCOPED_TRACE("cut in fit " + std::to_string(cutIn) + " to " + std::to_string(length));
            const fs::path cut = data_ / "cut.mv3";
            WriteAll(cut, whole.substr(0, static_cast<size_t>(length)));
            services_.messages.clear();
            gSource.clear();
            gTarget.clear();

            clsMIVOData d;
            ASSERT_NO_THROW(OpenMivo3(d, cut.string()));

            ASSERT_EQ(d.NumLoggedFits(), cutIn - 1);
            EXPECT_EQ(d.DB(Catch_Wt, 3), 103.5f);
            EXPECT_TRUE(d.IsDirty()) << "the set differs from the file";
            ASSERT_EQ(services_.messages.size(), 1u);
            const std::string& text = services_.messages[0].text;
            EXPECT_NE(text.find("cut.mv3"), std::string::npos) << text;
            // A fit is named exactly when it was lost. Cut in fit 2, the message must name Fit 2
            // and Fit 3 but not Fit 1.
            for (int32_t i = 1; i <= 3; ++i)
                EXPECT_EQ(text.find("Fit " + std::to_string(i)) != std::string::npos, i >= cutIn)
                    << text;
            EXPECT_EQ(ReadAll(cut).size(), static_cast<size_t>(length)) << "opening never writes";

            // Saving under a second name and opening that file without any message shows that the
            // lost fits are gone from the index too, not just from memory.
            d.DSFName((data_ / "mended.mv3").string());
            ASSERT_NO_THROW(SaveAsMIVO3(d));
            EXPECT_FALSE(d.IsDirty());
            services_.messages.clear();
            clsMIVOData back;
            ASSERT_NO_THROW(OpenMivo3(back, (data_ / "mended.mv3").string()));
            EXPECT_TRUE(services_.messages.empty());
            ASSERT_EQ(back.NumLoggedFits(), cutIn - 1);
            const std::string mended = ReadAll(data_ / "mended.mv3");
            for (int32_t i = 1; i < cutIn; ++i) {
                // The positions come from the reopened set, since an index with fewer records
                // shifts the blocks. When the cut is in fit 1 no fit is left and this loop does
                // not run.
                const clsFit& f = back.LoggedFit(i);
                EXPECT_EQ(mended.substr(static_cast<size_t>(f.Start() - 1),
                                        static_cast<size_t>(f.TheEnd() - f.Start())),
                          blocks_[static_cast<size_t>(i - 1)]);
            }
            EXPECT_EQ(back.DB(Catch_Wt, 3), 103.5f);
        }
    }
}
