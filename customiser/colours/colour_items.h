// The colour customiser's list: the 53 coloured items in the order shown,
// each editing one ColourSlot, and the 16 colour choices with the colour
// index each stands for; the defaults the "Defaults" button restores.
#pragma once

#include <array>
#include <string_view>

#include "foundation/settings/colours.h"

namespace customiser {

inline constexpr int kColourItems = 53;
inline constexpr int kColourChoices = 16;
inline constexpr int kFirstChoiceId = 260;  // radio buttons 260..275

// The slot item `item` (0..52) edits, in list order.
foundation::ColourSlot colourItemSlot(int item);
// The name the list shows for item `item`.
std::string_view colourItemName(int item);

struct ColourChoice {
    std::string_view text;
    int value;  // the colour index
};
// The choice of radio button 260 + k.
const std::array<ColourChoice, kColourChoices>& colourChoices();
// The button id whose value is `value`, or 0 when no button has it (0, 7).
int choiceIdForValue(int value);

// Every slot but 36 back to its default value.
void setDefaultColours(foundation::ColourTable& colours);

}  // namespace customiser
