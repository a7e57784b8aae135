#pragma once
// The persistence contract between the object driver and every stored
// object: the driver opens the file under a number, the object reads or
// writes its record at its own position and reports how it went.
#include <cstdint>
#include <string>

enum IOStatus : int32_t {
    eioAbort = 0,  // the record failed; the driver reports and raises
    eioFail = 1,   // a model's record failed
    eioSkip = 2,
    eioSuccess = 3,
};

class IObjectIO {
  public:
    virtual ~IObjectIO() = default;

    virtual void FNo(int16_t fno) = 0;
    virtual int16_t FNo() const = 0;
    // Every stored object is binary; the write is ignored.
    virtual void BinaryIO(bool) {}
    virtual bool BinaryIO() const { return true; }
    // One source and one target name are shared by all stored objects.
    virtual std::string Source() const { return SharedSource(); }
    virtual void Source(const std::string& name) { SharedSource() = name; }
    virtual std::string Target() const { return SharedTarget(); }
    virtual void Target(const std::string& name) { SharedTarget() = name; }

    virtual IOStatus WriteMe() = 0;
    virtual IOStatus ReadMe() = 0;

    static std::string& SharedSource();
    static std::string& SharedTarget();
};
