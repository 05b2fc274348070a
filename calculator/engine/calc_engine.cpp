// The adding machine's key rules, completion, memory and tally roll.
#include "calculator/engine/calc_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "calculator/engine/keys.h"
#include "calculator/engine/number_text.h"

namespace calculator {

namespace {

// Turns key codes into calculator state: an accumulator, an operand held as text, the operation
// waiting for it, and a roll of finished lines. press() handles editing keys itself and passes the
// rest to complete(), which applies the operation already pending and then leaves the new key
// pending. commit() pushes the current line into the roll, and redisplay() composes a new one from
// label and entry, so both must be set before it is called. The view methods only move the window
// over the roll.
constexpr std::string_view kBlankLabel = "   ";
constexpr std::string_view kEmptyEntry = " _";
constexpr char kCursor = '_';
constexpr std::string_view kAllClearLine = "  -- All Clear --";
constexpr std::string_view kSpacerLine = " ";
constexpr int kAllClearSpacers = 5;

// Cuts the text to 24 characters and zeroes the rest, so the slot is terminated and keeps nothing
// of a longer earlier line.
void copyToSlot(TallySlot& slot, std::string_view text)
{
    const std::size_t n = std::min<std::size_t>(text.size(), kLineCharacters);
    if (n > 0)  // an empty view may hold no buffer at all
        std::memcpy(slot.text, text.data(), n);
    std::memset(slot.text + n, 0, kSlotBytes - n);
}

}  // namespace

// No callback is set yet at this point; the redisplay in reset() relies on the check for an empty
// one.
CalcEngine::CalcEngine() { reset(); }

void CalcEngine::setErrorLabels(const ErrorLabels& labels)
{
    auto cut = [](const std::string& s) { return s.substr(0, kMaxLabel); };
    m_labels = {cut(labels.divideByZero), cut(labels.negativeSquareRoot), cut(labels.overflow)};
}

void CalcEngine::reset()
{
    m_operatorLabel = kBlankLabel;
    m_entryText = kEmptyEntry;
    m_entryLength = 1;
    // Unlike kPendingNone, this sends an operation key pressed next through complete(), which
    // takes the entry as first operand instead of keeping the accumulator.
    m_pendingKey = kPendingFresh;
    m_accumulator = m_entryValue = m_memoryValue = 0.0;
    m_pointTyped = false;
    m_errorPending = false;
    m_errorText.clear();
    for (auto& s : m_roll)
        copyToSlot(s, {});
    // 200 means an empty roll, and each commit lowers it by one. The view can move up from 195
    // only after the sixth line, when this reaches 194.
    m_firstUsedLine = kRollSlots;
    m_viewTop = kBottomViewTop;
    redisplay();
}

std::string CalcEngine::composeLine(std::string_view label, std::string_view entry)
{
    std::string line;
    if (label.size() + entry.size() <= static_cast<std::size_t>(kLineCharacters)) {
        line.append(label).append(entry);
        return line;
    }
    if (entry.size() >= static_cast<std::size_t>(kLineCharacters))
        return std::string(entry.substr(0, kLineCharacters));
    // At least 1 here, as longer entries have returned. With a 16-character label ending in "="
    // and a 14-character entry, keep is 10: nine characters of the label, less trailing blanks,
    // then "=".
    const std::size_t keep = kLineCharacters - entry.size();
    if (!label.empty() && label.back() == '=' && keep >= 1) {
        std::string_view head = label.substr(0, keep - 1);
        while (!head.empty() && head.back() == ' ')
            head.remove_suffix(1);
        line.append(head).push_back('=');
    } else {
        line.append(label.substr(0, keep));
    }
    line.append(entry);
    return line;
}

std::string_view CalcEngine::slot(int index) const
{
    // The view points into the engine's own storage, so its text changes with later commits; an
    // index out of range gives an empty view.
    if (index == kCurrentLineSlot)
        return currentLine();
    if (index < 0 || index >= kRollSlots)
        return {};
    return m_roll[index].text;
}

void CalcEngine::beep()
{
    if (m_beep)
        m_beep();
}

void CalcEngine::redisplay()
{
    m_viewTop = kBottomViewTop;
    if (m_firstUsedLine < 0)
        m_firstUsedLine = 0;
    setCurrentLine(composeLine(m_operatorLabel, m_entryText));
    if (m_redisplay)
        m_redisplay();
}

void CalcEngine::setCurrentLine(std::string_view text) { copyToSlot(m_currentLine, text); }

// The oldest line falls off slot 0; the current line becomes slot 199.
void CalcEngine::commit()
{
    std::memmove(&m_roll[0], &m_roll[1], sizeof(TallySlot) * (kRollSlots - 1));
    m_roll[kRollSlots - 1] = m_currentLine;
    --m_firstUsedLine;  // raised back to 0 at the next redisplay
}

void CalcEngine::commitText(std::string_view text)
{
    setCurrentLine(text);
    commit();
}

void CalcEngine::startFreshEntry()
{
    commit();
    m_operatorLabel = kBlankLabel;
    m_entryText = kEmptyEntry;
    m_entryLength = 1;
    m_pendingKey = kPendingFresh;
    redisplay();
}

// m_entryLength counts the sign place and the typed characters but not the cursor: " 12_" has
// length 3, is cut to " 12" and becomes " 123_" with length 4.
void CalcEngine::append(char c)
{
    m_entryText.resize(m_entryLength);
    m_entryText.push_back(c);
    m_entryText.push_back(kCursor);
    ++m_entryLength;
}

void CalcEngine::clearEntry()
{
    m_entryText = kEmptyEntry;
    m_entryLength = 1;
    m_pointTyped = false;
    m_operatorLabel = kBlankLabel;
    // With nothing pending, an operation key pressed next continues from the accumulator, while a
    // newly typed number replaces it in complete().
    m_pendingKey = kPendingNone;
    redisplay();
}

// The memory value survives this, unlike in reset().
void CalcEngine::allClear()
{
    m_accumulator = m_entryValue = 0.0;
    // A copy, because currentLine() is a view of the very slot that commitText() overwrites.
    std::string line(currentLine());
    if (auto at = line.find(kCursor); at != std::string::npos)
        line[at] = ' ';
    commitText(line);
    commitText(kAllClearLine);
    // Five spacers move the "All Clear" line up to slot 194, just above the bottom view.
    for (int i = 0; i < kAllClearSpacers; ++i)
        commitText(kSpacerLine);
    clearEntry();
}

// Only notes the error; complete() shows it with the next result. After an operation key it stays
// waiting, and a second error replaces its label.
void CalcEngine::raiseError(const std::string& label)
{
    m_errorText = label;
    m_errorPending = true;
}

void CalcEngine::press(int code)
{
    if (!validKeyCode(code)) {
        beep();
        return;
    }
    const Key key = static_cast<Key>(code);
    if (isEntryKey(code)) {
        const bool refused =
            key == Key::Point ? (m_pointTyped || m_entryLength > kMaxTyped) : m_entryLength > kMaxTyped;
        // A showing result has length 30, over the limit of 10, so it always lands here; that is
        // how typing over a result starts a new entry.
        if (refused) {
            if (!resultShowing()) {
                beep();
                return;
            }
            startFreshEntry();
        }
        append(entryCharacter(code));
        if (key == Key::Point)
            m_pointTyped = true;
        redisplay();
        return;
    }
    switch (key) {
    case Key::ChangeSign:
        m_entryText[0] = m_entryText[0] == ' ' ? '-' : ' ';
        redisplay();
        return;
    case Key::MemoryRecall:
        if (resultShowing()) {
            commit();
            m_operatorLabel = keyLabel(code);
        }
        m_entryText = formatNumber(m_memoryValue);
        m_pointTyped = false;
        // Marks the number as finished: digits start a fresh entry instead of extending it, and
        // complete() reads the text without cutting off a cursor.
        m_entryLength = kResultShowing;
        redisplay();
        return;
    case Key::MemoryClear:
        m_memoryValue = 0.0;
        redisplay();
        return;
    case Key::ClearEntry: clearEntry(); return;
    case Key::AllClear: allClear(); return;
    default: break;
    }
    if (isOperationKey(code) && m_pendingKey == kPendingNone && m_entryLength == 1) {
        // After "C" an operation continues from the accumulator.
        m_operatorLabel = keyLabel(code);
        m_pendingKey = code;
        redisplay();
        return;
    }
    complete(code);
}

// Applies the key pressed before k, not k itself. In 2 + 3 =, the "+" stores 2 and waits; the "="
// then adds 3 and shows 5.
void CalcEngine::complete(int k)
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    // 1. Read the entry; while typing, the cursor is cut off first.
    const bool showing = resultShowing();
    if (!showing)
        m_entryText.resize(m_entryLength);
    // A showing result is read back from its text, so further calculation uses the rounded number
    // on display.
    m_entryValue = parseNumber(m_entryText);
    // A showing result rounded to ten digits may lie just beyond the
    // largest double; it reads as the largest one.
    if (std::isinf(m_entryValue))
        m_entryValue = std::copysign(kLargest, m_entryValue);
    // 2. The line being completed.
    if (!showing)
        setCurrentLine(composeLine(m_operatorLabel, m_entryText));
    // 3. Percent and square root work on the entry, then act as "=".
    if (k == code(Key::Percent) || k == code(Key::SquareRoot)) {
        commit();
        if (k == code(Key::Percent)) {
            // After add or subtract the percentage is of the accumulator: 200 + 10 % makes the
            // operand 20 and the result 220. Otherwise 10 % is simply 0.1.
            if (m_pendingKey == code(Key::Add) || m_pendingKey == code(Key::Subtract)) {
                m_entryValue = m_accumulator / 100 * m_entryValue;
            } else {
                m_entryValue = m_entryValue / 100;
            }
            if (!std::isfinite(m_entryValue)) {
                m_entryValue = 0;
                raiseError(m_labels.overflow);
            }
        } else if (m_entryValue >= 0) {
            m_entryValue = std::sqrt(m_entryValue);
        } else {
            m_entryValue = 0;
            raiseError(m_labels.negativeSquareRoot);
        }
        m_entryText = formatNumber(m_entryValue);
        setCurrentLine(composeLine(keyLabel(k), m_entryText));
        // From here on the key counts as "=", so the waiting operation takes the converted
        // operand.
        k = code(Key::Equals);
    }
    // 4. Apply the operation that was waiting for this operand.
    switch (m_pendingKey) {
    case code(Key::Divide):
        if (m_entryValue == 0.0) {
            m_accumulator = 0;
            raiseError(m_labels.divideByZero);
        } else {
            m_accumulator = m_accumulator / m_entryValue;
        }
        break;
    case code(Key::Multiply): m_accumulator = m_entryValue * m_accumulator; break;
    case code(Key::Subtract): m_accumulator = m_accumulator - m_entryValue; break;
    case code(Key::Add): m_accumulator = m_entryValue + m_accumulator; break;
    // After "=", a memory key or a fresh start no operation waits, so the entry becomes the
    // accumulator.
    default: m_accumulator = m_entryValue; break;
    }
    if (!std::isfinite(m_accumulator)) {
        m_accumulator = 0;
        raiseError(m_labels.overflow);
    }
    // 5.-7.
    m_entryText = kEmptyEntry;
    m_entryLength = 1;
    m_pointTyped = false;
    // Must come before the label changes, as the current line still holds the operand just
    // completed.
    commit();
    m_operatorLabel = keyLabel(k);
    m_pendingKey = k;
    // 8. An operation key now waits for its second operand.
    if (isOperationKey(k)) {
        redisplay();
        return;
    }
    // 9. Memory; a memory that would overflow keeps its value.
    if (k == code(Key::MemoryMinus) || k == code(Key::MemoryPlus)) {
        const double memory =
            k == code(Key::MemoryMinus) ? m_memoryValue - m_accumulator : m_accumulator + m_memoryValue;
        if (std::isfinite(memory)) {
            m_memoryValue = memory;
        } else {
            raiseError(m_labels.overflow);
        }
    }
    // 10.-12. Show the result, after its error line when one is waiting.
    m_entryText = formatNumber(m_accumulator);
    if (m_errorPending) {
        // The result goes to the roll under its own label; the error label then takes that place,
        // so the current line shows the error with the same number.
        commitText(composeLine(m_operatorLabel, m_entryText));
        m_operatorLabel = m_errorText;
        m_errorPending = false;
        beep();
    }
    redisplay();
    m_entryLength = kResultShowing;
}

// Leaves the view where it was; the redisplay that follows takes it to the bottom.
void CalcEngine::clearTallyRoll()
{
    for (auto& s : m_roll)
        copyToSlot(s, {});
    m_firstUsedLine = kRollSlots;
}

bool CalcEngine::lineUp()
{
    if (m_firstUsedLine >= m_viewTop)
        return false;
    --m_viewTop;
    return true;
}

bool CalcEngine::lineDown()
{
    if (m_viewTop >= kBottomViewTop)
        return false;
    ++m_viewTop;
    return true;
}

bool CalcEngine::pageUp()
{
    if (m_firstUsedLine >= m_viewTop)
        return false;
    // Stops at the oldest line: from 195 with the first used line at 192, the view goes to 192,
    // not 190.
    m_viewTop = std::max(m_viewTop - kVisibleLines, m_firstUsedLine);
    return true;
}

bool CalcEngine::pageDown()
{
    if (m_viewTop > kBottomViewTop - 1)
        return false;
    m_viewTop = std::min(m_viewTop + kVisibleLines, kBottomViewTop);
    return true;
}

bool CalcEngine::top()
{
    if (m_firstUsedLine >= m_viewTop)
        return false;
    m_viewTop = m_firstUsedLine;
    return true;
}

bool CalcEngine::bottom()
{
    const bool changed = m_viewTop != kBottomViewTop;
    m_viewTop = kBottomViewTop;
    return changed;
}

bool CalcEngine::setViewTop(int position)
{
    // An empty roll has its first used line at 200, above the highest view position. Without this
    // clamp the next one would get a lower bound above its upper bound, which std::clamp does not
    // allow.
    const int low = std::clamp(m_firstUsedLine, 0, kBottomViewTop);
    const int top = std::clamp(position, low, kBottomViewTop);
    const bool changed = top != m_viewTop;
    m_viewTop = top;
    return changed;
}

}  // namespace calculator
