#pragma once
// The texts the data-set file holds (the description, fit names, scenario
// titles) are Windows-1252 bytes there and UTF-8 in the program, so a
// character the code page lacks reads back as '?'. Where such a text comes
// in, the program keeps it as the file will give it back and says so once,
// instead of letting it change without a word at the next save and open.
#include <string>
#include <string_view>

struct StoredText {
    // The text as the file gives it back: '?' for each character the code
    // page lacks (and for each byte that is no UTF-8).
    std::string kept;
    // Those characters, each once, in the order they first come, separated
    // by spaces.
    std::string lost;
    bool changed = false;
};

StoredText AsStored(std::string_view text);

// The entries, as the message names them.
inline constexpr char kStoredDescription[] = "The description";
inline constexpr char kStoredFitName[] = "The fit name";
inline constexpr char kStoredScenarioTitle[] = "The scenario title";

// What the user is told when `what` ("The description") was entered as
// `text` and is kept as s.kept; empty when nothing changed.
std::string UnstorableText(std::string_view what, std::string_view text, const StoredText& s);
