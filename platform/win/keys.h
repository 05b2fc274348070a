// Keyboard and mouse input as the programs see it: the flags and virtual
// keys of Char messages and the key flags of mouse messages.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace platform {

// Flags in the low half of a Char message's mp1.
inline constexpr std::uint16_t kCharFlagChar = 0x0001;        // mp2 low holds a CP437 character
inline constexpr std::uint16_t kCharFlagVirtualKey = 0x0002;  // mp2 high holds a VirtualKey
inline constexpr std::uint16_t kCharFlagScanCode = 0x0004;    // mp1 byte 3 holds the scan code
inline constexpr std::uint16_t kCharFlagShift = 0x0008;
inline constexpr std::uint16_t kCharFlagCtrl = 0x0010;
inline constexpr std::uint16_t kCharFlagAlt = 0x0020;
inline constexpr std::uint16_t kCharFlagKeyUp = 0x0040;    // the key was released
inline constexpr std::uint16_t kCharFlagRepeat = 0x0080;   // auto-repeat of a held key
inline constexpr std::uint16_t kCharFlagDeadKey = 0x0200;  // an accent waiting for its letter
// The letter completing a dead key. The desktop's input method hands the
// composed letter over as a plain character, so it never carries this flag.
inline constexpr std::uint16_t kCharFlagComposite = 0x0400;

// Virtual keys in the high half of a Char message's mp2.
enum class VirtualKey : std::uint16_t {
    None = 0,
    Backspace,
    Tab,
    Backtab,  // Shift+Tab
    Enter,    // the main Enter key
    Newline,  // the keypad Enter key
    Esc,
    Space,
    PageUp,
    PageDown,
    End,
    Home,
    Left,
    Up,
    Right,
    Down,
    Insert,
    Delete,
    Shift,
    Ctrl,
    Alt,
    CapsLock,
    NumLock,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// Key flags in mp2 of mouse messages.
inline constexpr std::uint16_t kMouseShift = 0x0001;
inline constexpr std::uint16_t kMouseCtrl = 0x0002;
inline constexpr std::uint16_t kMouseAlt = 0x0004;

// A Char message taken apart.
struct KeyInfo {
    std::uint16_t flags = 0;
    int repeat = 1;
    std::uint8_t scan = 0;
    std::uint16_t character = 0;  // CP437 byte when kCharFlagChar
    VirtualKey key = VirtualKey::None;

    bool isChar() const { return flags & kCharFlagChar; }
    bool isVirtual() const { return flags & kCharFlagVirtualKey; }
    bool keyUp() const { return flags & kCharFlagKeyUp; }
    bool deadKey() const { return flags & kCharFlagDeadKey; }
    bool shift() const { return flags & kCharFlagShift; }
    bool ctrl() const { return flags & kCharFlagCtrl; }
    bool alt() const { return flags & kCharFlagAlt; }
};

constexpr KeyInfo decodeChar(MParam mp1, MParam mp2)
{
    KeyInfo k;
    k.flags = shortLow(mp1);
    k.repeat = byteOf(mp1, 2);
    k.scan = byteOf(mp1, 3);
    k.character = shortLow(mp2);
    k.key = static_cast<VirtualKey>(shortHigh(mp2));
    return k;
}

constexpr MParam charMp1(std::uint16_t flags, int repeat = 1, std::uint8_t scan = 0)
{
    return MParam(flags) | (MParam(std::uint8_t(repeat)) << 16) | (MParam(scan) << 24);
}
constexpr MParam charMp2(std::uint16_t character, VirtualKey key = VirtualKey::None)
{
    return mpFromShorts(character, static_cast<std::uint16_t>(key));
}

// The pointer position of a mouse message, in the receiving window's pels.
constexpr Point mousePoint(MParam mp1) { return {sshortLow(mp1), sshortHigh(mp1)}; }

}  // namespace platform
