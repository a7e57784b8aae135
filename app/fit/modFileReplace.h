#pragma once
// Puts a finished file in the place of the user's file without ever leaving
// a half-written file there.
#include <string>

// Copies source into a new file beside destination, flushes it to disk and
// renames it over destination in one step, so destination is either the old
// file or a complete copy of source. A destination that is a symbolic link
// has its target replaced; an existing file keeps its permissions. Any
// failure removes the new file, leaves destination as it was and raises the
// system error.
void ReplaceFileWith(const std::string& source, const std::string& destination);
