/*
 * Holds the process's one ServiceTable, which Install swaps and Current reads.
 */
#include "Seams.h"

namespace mivo {

namespace {

ServiceTable& Table() {
    // Being local to the function, the table is built on first use, even during another file's
    // static initialisation.
    static ServiceTable t;
    return t;
}

}  // namespace

// Replaces the whole table and merges nothing: an entry left null in t goes back to its headless
// default, even if the old table had it set.
ServiceTable Services::Install(const ServiceTable& t) {
    ServiceTable old = Table();
    Table() = t;
    return old;
}

const ServiceTable& Services::Current() {
    return Table();
}

}  // namespace mivo
