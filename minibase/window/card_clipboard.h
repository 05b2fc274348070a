// The clipboard texts of the mini-base: a copied card ("KestrelM" and its
// eight lines) and the reading of a pasted text, which knows the diary
// ("KestrelD") and to-do ("KestrelT") texts of the main program, the other
// "Kestrel" kinds and plain text. Plain code.
#pragma once

#include <string>
#include <string_view>

#include "minibase/cardfile/card_store.h"

namespace minibase {

inline constexpr std::string_view kClipboardPrefix = "Kestrel";
inline constexpr std::string_view kCardClipboardMark = "KestrelM";

// "KestrelM", then each line without its trailing blanks and CR LF; glyph
// pairs in their escape form, so that a paste reads them back whole.
std::string cardClipboardText(const CardLines& lines);

struct PastedCard {
    CardLines lines;
    bool refused = false;  // a "|" was left out
};

// The eight lines a paste gives: the part of the text its kind names,
// split at CR (LF skipped), at most 30 characters a line, escapes turned
// back into glyphs; a "|" is left out.
PastedCard pastedCard(std::string_view text);

}  // namespace minibase
