// How many workers a bootstrap run or a contour grid starts when no count
// is set: one per CPU the process may use, which its affinity mask says.
#include <gtest/gtest.h>
#include <sched.h>

#include "clsModelBase.h"

namespace {

// Puts the calling thread's CPU mask back, and the default count.
class SavedMask {
  public:
    SavedMask() { ok_ = sched_getaffinity(0, sizeof mask_, &mask_) == 0; }
    ~SavedMask() {
        if (ok_) sched_setaffinity(0, sizeof mask_, &mask_);
        clsModelBase::WorkerThreads(0);
    }
    SavedMask(const SavedMask&) = delete;
    SavedMask& operator=(const SavedMask&) = delete;

    bool Ok() const { return ok_; }
    const cpu_set_t& Mask() const { return mask_; }
    // The first n CPUs of the mask.
    cpu_set_t First(int n) const {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&some) < n; ++cpu)
            if (CPU_ISSET(cpu, &mask_)) CPU_SET(cpu, &some);
        return some;
    }

  private:
    cpu_set_t mask_;
    bool ok_ = false;
};

TEST(WorkerThreads, TheDefaultIsOnePerCpuTheProcessMayUse) {
    SavedMask saved;
    ASSERT_TRUE(saved.Ok());
    clsModelBase::WorkerThreads(0);
    const int cpus = CPU_COUNT(&saved.Mask());
    for (int n : {1, 2}) {
        if (n > cpus) break;
        const cpu_set_t pinned = saved.First(n);
        ASSERT_EQ(sched_setaffinity(0, sizeof pinned, &pinned), 0);
        EXPECT_EQ(clsModelBase::WorkerThreads(), n) << "pinned to " << n;
        EXPECT_EQ(clsModelBase::WorkerThreadsFor(1000), n) << "pinned to " << n;
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof saved.Mask(), &saved.Mask()), 0);
    EXPECT_EQ(clsModelBase::WorkerThreads(), cpus);
    // A count set by hand stands, whatever the mask.
    clsModelBase::WorkerThreads(3);
    EXPECT_EQ(clsModelBase::WorkerThreads(), 3);
}

}  // namespace
