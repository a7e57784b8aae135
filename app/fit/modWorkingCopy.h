#pragma once
// Working copies: the temporary files that hold an open data-set file's
// contents (named by gSource and gTarget while the data set is open).
#include <string>

// Deletes the named working copy. Only a file directly in the temporary
// folder is deleted, so a shared file name that names a user's file (an
// imported file, say) never costs the user that file. Never fails.
void DeleteWorkingCopy(const std::string& name);
