/*
 * Keeps the two shared names as function-local statics, each built on first call, so even static
 * initialisers can use them.
 */
#include "IObjectIO.h"

std::string& IObjectIO::SharedSource() {
    static std::string name;
    return name;
}

std::string& IObjectIO::SharedTarget() {
    static std::string name;
    return name;
}
