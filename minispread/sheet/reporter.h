// What the sheet asks of the window that shows it: its messages, given by
// string id with their full text, and the window title. The sheet itself
// draws nothing and waits for nothing.
#pragma once

#include <string>
#include <string_view>

namespace minispread {

// The KSLEDGER string table ids the sheet uses.
namespace string_id {
constexpr int kClassName = 301;       // "SpreadClass"
constexpr int kTitle = 302;           // "Mini-Spread"
constexpr int kOpenError = 303;       // "Error Opening Mini-Spread File!"
constexpr int kNameInUse = 305;       // "Sorry, that File Name is already being used!"
constexpr int kHelp = 307;            // the formula help text
constexpr int kErrorCaption = 330;    // "E R R O R"
constexpr int kInvalidFormula = 331;  // "Invalid Formula"
constexpr int kZeroDivide = 332;      // "Zero Divide!"
constexpr int kOverflow = 333;        // "Overflow!"
constexpr int kDamagedFile = 334;     // "Mini-Spread File is damaged!"
constexpr int kShortFile = 335;       // "Mini-Spread File is incomplete!^..."
}  // namespace string_id

enum class MessageStyle {
    // A file message: caption "Mini-Spread", exclamation icon, Enter button.
    FileNotice,
    // A formula error: caption "E R R O R", exclamation icon, OK button.
    FormulaError,
};

struct SheetMessage {
    MessageStyle style;
    int stringId;      // the string the text starts with
    std::string text;  // code page 437, "^" still marking line breaks
    std::string caption;
};

class SheetReporter {
public:
    virtual ~SheetReporter() = default;
    // Shows `message` and returns when the user has closed it.
    virtual void message(const SheetMessage& message) = 0;
    // The window title is now `title` ("Mini-Spread", or "Mini-Spread -
    // NAME.$$S" for a loaded or saved sheet).
    virtual void titleChanged(std::string_view title) { (void)title; }
};

// The text of string `id` of the program's table (empty when missing; the
// layer's error text then names it).
std::string sheetString(int id);

}  // namespace minispread
