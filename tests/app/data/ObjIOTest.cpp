// The object driver: which record outcomes fail an operation, what it logs,
// the shared file names, and that writing never truncates.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataTestSupport.h"
#include "ErrorNumbers.h"
#include "FileNumbers.h"
#include "modObjIO.h"

namespace {

using datatest::Bytes;

// A stored object that writes or reads one Long and returns what it is told.
class Probe : public IObjectIO {
  public:
    IOStatus outcome = eioSuccess;
    int32_t value = 0;
    // Counts from 1, as Seek does.
    int32_t pos = 1;
    int16_t fno = 0;

    // The driver passes the number of the file it opened; WriteMe and ReadMe look the file up by
    // it.
    void FNo(int16_t f) override { fno = f; }
    int16_t FNo() const override { return fno; }
    IOStatus WriteMe() override {
        // A preset failure or skip returns before the file is touched, so the driver sees the bare
        // status with no noted error behind it.
        if (outcome != eioSuccess) return outcome;
        auto& f = mivo::FileNumbers::Get(fno);
        f.Seek(pos);
        f.PutLong(value);
        return eioSuccess;
    }
    IOStatus ReadMe() override {
        if (outcome != eioSuccess) return outcome;
        try {
            auto& f = mivo::FileNumbers::Get(fno);
            f.Seek(pos);
            value = f.GetLong();
            return eioSuccess;
        } catch (...) {
            // Noting the error before returning is what lets the driver's log line name the cause,
            // since the status alone does not carry it.
            NoteRecordError(mivo::CurrentError());
            return eioAbort;
        }
    }
};

class ObjIOTest : public datatest::DataLayerTest {};

// Runs each status through a write and then a read. Abort and fail must both surface as the
// driver's own error, which depends on the direction and not on which of the two statuses came
// back.
TEST_F(ObjIOTest, OnlySuccessAndSkipLetAnOperationThrough) {
    struct Case {
        IOStatus status;
        bool fails;
    };
    const Case cases[] = {{eioAbort, true}, {eioFail, true}, {eioSkip, false}, {eioSuccess, false}};
    const std::string file = File("probe.bin");
    // One Long is all that a successful ReadMe takes, so these four bytes are enough for the read
    // passes.
    datatest::WriteBytes(file, Bytes().I32(7).str());
    for (const Case& c : cases) {
        Probe p;
        p.outcome = c.status;
        p.Target(file);
        p.Source(file);
        for (bool read : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "status " << c.status << (read ? " read" : " write"));
            if (!c.fails) {
                EXPECT_NO_THROW(ProcessObj(p, read));
                continue;
            }
            try {
                ProcessObj(p, read);
                ADD_FAILURE() << "no error raised";
            } catch (const mivo::AppError& e) {
                EXPECT_EQ(e.Number(), read ? ERR_READ_FAILURE : ERR_WRITE_FAILURE);
                EXPECT_EQ(e.Source(), read ? "ReadObj" : "WriteObj");
                EXPECT_EQ(e.Description(), read ? "ReadObj Failure." : "WriteObj Failure.");
            }
        }
    }
    // The driver logs without showing anything.
    EXPECT_TRUE(services.messages.empty());
    EXPECT_NE(LogText().find("ReadObj"), std::string::npos);
    EXPECT_NE(LogText().find("WriteObj"), std::string::npos);
    // Every file number was given back.
    EXPECT_EQ(mivo::FileNumbers::FreeFile(), 1);
}

// Two bytes cannot fill a Long, so GetLong throws inside ReadMe. The caller gets an AppError,
// while the text of the underlying error must turn up in the log.
TEST_F(ObjIOTest, TheLogLineNamesTheRecordsOwnError) {
    Probe p;
    p.Source(File("short.bin"));
    datatest::WriteBytes(File("short.bin"), "ab");  // too short for a Long
    EXPECT_THROW(ReadObj(p), mivo::AppError);
    EXPECT_NE(LogText().find("Input past end of file"), std::string::npos);
}

TEST_F(ObjIOTest, AnEmptyTargetWritesNothingAnywhere) {
    Probe p;
    p.Target("");
    const auto before = std::filesystem::current_path();
    try {
        WriteObj(p);
        FAIL() << "no error raised";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), ERR_WRITE_FAILURE);
    }
    // With a start position of 0, rfind can match only at the beginning of the name, so this fails
    // for an entry of the working folder whose name starts with MV3.
    for (const auto& e : std::filesystem::directory_iterator(before))
        EXPECT_NE(e.path().filename().string().rfind("MV3", 0), 0u) << e.path();
}

// A failed open happens before the record is called, so its own error number comes through instead
// of ERR_READ_FAILURE or ERR_WRITE_FAILURE.
TEST_F(ObjIOTest, ErrorsOfTheOpenReachTheCallerUnchanged) {
    Probe p;
    p.Source(File("missing.bin"));
    try {
        ReadObj(p);
        FAIL() << "no error raised";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), mivo::rt::FileNotFound);
    }
    // Here the folder itself does not exist, which gives PathNotFound; above, only the file was
    // absent.
    p.Target(File("no/such/folder.bin"));
    try {
        WriteObj(p);
        FAIL() << "no error raised";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), mivo::rt::PathNotFound);
    }
    // Number 1 being free again shows that neither failed open kept a file number.
    EXPECT_EQ(mivo::FileNumbers::FreeFile(), 1);
}

// The Long at position 5 covers bytes 5 to 8 of the 12, so four x's must survive on each side. An
// open that truncated the file would lose the last four.
TEST_F(ObjIOTest, WritingARecordKeepsTheBytesAroundIt) {
    const std::string file = File("keep.bin");
    datatest::WriteBytes(file, std::string(12, 'x'));
    Probe p;
    p.Target(file);
    p.pos = 5;
    // Four different bytes, none of them an x, so a shifted or partial write would show.
    p.value = 0x04030201;
    WriteObj(p);
    EXPECT_EQ(datatest::ReadBytes(file), "xxxx" + Bytes().I32(0x04030201).str() + "xxxx");
}

// Each name is set through one object and read through the other, then compared with the globals
// gSource and gTarget. Assigning gSource directly must show in the objects too, which rules out a
// copy kept in each.
TEST_F(ObjIOTest, SourceAndTargetAreSharedByEveryObject) {
    Probe a, b;
    a.Source("one.mv3");
    b.Target("two.mv3");
    EXPECT_EQ(b.Source(), "one.mv3");
    EXPECT_EQ(a.Target(), "two.mv3");
    EXPECT_EQ(gSource, "one.mv3");
    EXPECT_EQ(gTarget, "two.mv3");
    gSource = "three.mv3";
    EXPECT_EQ(a.Source(), "three.mv3");
}

}  // namespace
