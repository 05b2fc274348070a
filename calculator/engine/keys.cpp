// The key table of the adding machine: labels and colour groups by code.
#include "calculator/engine/keys.h"

namespace calculator {

// The divide label holds byte 246 and the square-root label byte 255, which
// the suite font shows as the square-root sign.
const std::array<KeyInfo, kKeyCount> kKeys = {{
    {"+/-", KeyGroup::Function},    {"MR ", KeyGroup::Memory},      {"M- ", KeyGroup::Memory},
    {"M+ ", KeyGroup::Memory},      {"MC ", KeyGroup::Memory},      {" % ", KeyGroup::Function},
    {" 7 ", KeyGroup::Numeric},     {" 8 ", KeyGroup::Numeric},     {" 9 ", KeyGroup::Numeric},
    {" \xF6 ", KeyGroup::Function}, {" \xFF ", KeyGroup::Function}, {" 4 ", KeyGroup::Numeric},
    {" 5 ", KeyGroup::Numeric},     {" 6 ", KeyGroup::Numeric},     {" x ", KeyGroup::Function},
    {" C ", KeyGroup::Function},    {" 1 ", KeyGroup::Numeric},     {" 2 ", KeyGroup::Numeric},
    {" 3 ", KeyGroup::Numeric},     {" - ", KeyGroup::Function},    {"AC ", KeyGroup::Function},
    {" 0 ", KeyGroup::Numeric},     {" . ", KeyGroup::Numeric},     {" = ", KeyGroup::Function},
    {" + ", KeyGroup::Function},
}};

std::string_view keyLabel(int code)
{
    if (!validKeyCode(code))
        return {};
    return std::string_view(kKeys[code - 1].label, kLabelLength);
}

KeyGroup keyGroup(int code) { return validKeyCode(code) ? kKeys[code - 1].group : KeyGroup::Function; }

bool isEntryKey(int code) { return validKeyCode(code) && kKeys[code - 1].group == KeyGroup::Numeric; }

char entryCharacter(int code) { return isEntryKey(code) ? kKeys[code - 1].label[1] : '\0'; }

}  // namespace calculator
