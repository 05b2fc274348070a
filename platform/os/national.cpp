// National conventions from the locale: the "PM_National" fallbacks and
// the collating table.
#include "platform/os/national.h"

#include "platform/core/cp437.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <vector>

namespace platform::national {
namespace {

// The locale name in effect for a category, as setlocale(…, "") would
// choose it.
std::string localeNameFor(const char* categoryVariable)
{
    // LC_ALL overrides the category's own variable, which overrides LANG. A variable set to an
    // empty string counts as unset, so an empty LC_ALL with LC_TIME=de_DE gives "de_DE".
    for (const char* var : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return v;
    }
    return "C";
}

// rfind from position 0 is a prefix test, so "C.UTF-8" also counts as the C locale.
bool isCLocale(const std::string& name) { return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0; }

// A locale object for `mask` from the environment, or nothing under the C
// locale or when the locale is not installed.
class LocaleHandle {
public:
    LocaleHandle(int mask, const char* variable, const std::string& name = {})
    {
        // A name given by the caller wins over the environment.
        std::string n = name.empty() ? localeNameFor(variable) : name;
        if (!isCLocale(n))
            m_locale = ::newlocale(mask, n.c_str(), nullptr);
    }
    ~LocaleHandle()
    {
        if (m_locale)
            ::freelocale(m_locale);
    }
    // The handle owns its locale object; a copy would free it twice.
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;
    locale_t get() const { return m_locale; }
    bool utf8() const
    {
        // Needs a locale object, so callers test get() before asking for the character set.
        const char* cs = ::nl_langinfo_l(CODESET, m_locale);
        return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
    }

private:
    locale_t m_locale = nullptr;
};

// A locale text as code page 437, or nothing when it holds a character
// the code page cannot show.
std::optional<std::string> toCodePage(const std::string& text, bool utf8)
{
    if (!utf8) {
        // Text in another character set is not converted, so only its ASCII bytes, the same in the
        // code page, are accepted.
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 128)
                return std::nullopt;
        return text;
    }
    // Zero is given for characters the code page lacks, so a NUL in the result marks text that
    // cannot be shown whole.
    std::string bytes = cp437::fromUtf8(text, 0);
    if (bytes.find('\0') != std::string::npos)
        return std::nullopt;
    return bytes;
}

std::string expand(std::string fmt, const LocaleHandle& loc)
{
    // The composite conversions, spelled out once (they do not nest deeper).
    for (int round = 0; round < 3; ++round) {
        // Each round rewrites the whole format, so a composite brought in by an earlier round,
        // such as a "%T" inside the locale's "%r" text, is expanded by the next.
        std::string out;
        for (std::size_t i = 0; i < fmt.size(); ++i) {
            if (fmt[i] != '%' || i + 1 == fmt.size()) {
                out += fmt[i];
                continue;
            }
            // The flags are dropped from the output: "%-d" becomes "%d" and "%Ey" becomes "%y", so
            // fields() finds the conversion letter right after the percent sign.
            std::size_t j = i + 1;
            while (j < fmt.size() &&
                   (fmt[j] == 'E' || fmt[j] == 'O' || fmt[j] == '-' || fmt[j] == '_' || fmt[j] == '0'))
                ++j;  // modifiers and padding flags
            char c = j < fmt.size() ? fmt[j] : '%';
            switch (c) {
            case 'D': out += "%m/%d/%y"; break;
            case 'F': out += "%Y-%m-%d"; break;
            case 'T': out += "%H:%M:%S"; break;
            case 'R': out += "%H:%M"; break;
            case 'r': out += ::nl_langinfo_l(T_FMT_AMPM, loc.get()); break;
            default:
                out += '%';
                out += c;
                break;
            }
            i = j;
        }
        fmt = out;
    }
    return fmt;
}

// "%d.%m.%Y" becomes d with ".", m with "." and y with an empty text.
struct Field {
    char kind;          // 'd', 'm', 'y', 'H', 'I', 'M', ...
    std::string after;  // literal text up to the next conversion
};

std::vector<Field> fields(const std::string& fmt)
{
    std::vector<Field> out;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            char c = fmt[++i];
            if (c == 'e')
                c = 'd';
            if (c == 'Y' || c == 'C')
                c = 'y';
            if (c == 'k')
                c = 'H';
            if (c == 'l')
                c = 'I';
            // Literal text before the first conversion has no field to belong to and is dropped.
            out.push_back(Field{c, {}});
        } else if (!out.empty()) {
            out.back().after += fmt[i];
        }
    }
    return out;
}

// The first character of the literal after the first field of `kinds`.
std::optional<std::string> separatorAfter(const std::vector<Field>& fs, std::string_view kinds, bool utf8)
{
    for (const Field& f : fs) {
        if (kinds.find(f.kind) == std::string_view::npos)
            continue;
        // The first matching field decides alone; when no literal follows it, later fields are not
        // tried.
        std::string sep = f.after;
        if (sep.empty())
            return std::nullopt;
        // One character (possibly several UTF-8 bytes).
        std::size_t len = 1;
        // UTF-8 continuation bytes have the form 10xxxxxx; taking them along keeps a multibyte
        // separator whole.
        if (utf8)
            while (len < sep.size() && (static_cast<unsigned char>(sep[len]) & 0xC0) == 0x80)
                ++len;
        std::optional<std::string> cp = toCodePage(sep.substr(0, len), utf8);
        // A blank is not accepted as a separator: "%d %m %Y" gives nothing, while "%d. %m. %Y"
        // gives ".".
        if (!cp || cp->empty() || cp->front() == ' ')
            return std::nullopt;
        return cp;
    }
    return std::nullopt;
}

std::optional<std::string> suffix(nl_item item, const LocaleHandle& loc)
{
    // A locale may leave its morning and afternoon texts empty; that gives no value rather than an
    // empty one.
    const char* text = ::nl_langinfo_l(item, loc.get());
    if (!text || !*text)
        return std::nullopt;
    std::optional<std::string> cp = toCodePage(text, loc.utf8());
    if (!cp || cp->empty())
        return std::nullopt;
    // The cut comes after conversion, when each character is one byte, so it cannot split one:
    // "a.m." becomes "a.m".
    return cp->substr(0, 3);
}

}  // namespace

std::optional<std::string> localeValue(std::string_view key)
{
    // LC_TIME supplies the formats and texts; LC_CTYPE is loaded too because the character set
    // reported by utf8() comes from it.
    LocaleHandle loc(LC_TIME_MASK | LC_CTYPE_MASK, "LC_TIME");
    if (!loc.get())
        return std::nullopt;
    const bool utf8 = loc.utf8();
    if (key == "iDate" || key == "sDate") {
        std::vector<Field> fs = fields(expand(::nl_langinfo_l(D_FMT, loc.get()), loc));
        if (key == "sDate")
            return separatorAfter(fs, "dmy", utf8);
        // Only the first appearance of each letter counts. "%d.%m.%Y" gives "dmy" and so "1"; "%d
        // %b %Y" gives just "dy", which is no full order and yields nothing.
        std::string order;
        for (const Field& f : fs)
            if ((f.kind == 'd' || f.kind == 'm' || f.kind == 'y') && order.find(f.kind) == std::string::npos)
                order += f.kind;
        if (order.size() != 3)
            return std::nullopt;
        // An order other than mdy and dmy, year first included, falls to "2".
        return std::string(order == "mdy" ? "0" : order == "dmy" ? "1" : "2");
    }
    if (key == "iTime" || key == "sTime") {
        std::vector<Field> fs = fields(expand(::nl_langinfo_l(T_FMT, loc.get()), loc));
        if (key == "sTime")
            return separatorAfter(fs, "HI", utf8);
        // One 12-hour field is enough for "0": "%I:%M:%S %p" gives "0", "%H:%M:%S" gives "1", and
        // a format without an hour gives nothing.
        bool hasHour = false, twelve = false;
        for (const Field& f : fs) {
            hasHour = hasHour || f.kind == 'H' || f.kind == 'I';
            twelve = twelve || f.kind == 'I';
        }
        if (!hasHour)
            return std::nullopt;
        return std::string(twelve ? "0" : "1");
    }
    if (key == "s1159")
        return suffix(AM_STR, loc);
    if (key == "s2359")
        return suffix(PM_STR, loc);
    return std::nullopt;
}

namespace {

// The key a byte sorts by: a letter reduced to its base letter (accents
// dropped) in upper case; anything else itself, byte 0 below everything.
char32_t collatingKey(unsigned char b)
{
    struct BaseLetter {
        unsigned char byte;
        char32_t key;
    };
    static constexpr BaseLetter kBaseLetters[] = {
        {0x80, U'C'},      {0x81, U'U'},      {0x82, U'E'},      {0x83, U'A'},      {0x84, U'A'},
        {0x85, U'A'},      {0x86, U'A'},      {0x87, U'C'},      {0x88, U'E'},      {0x89, U'E'},
        {0x8A, U'E'},      {0x8B, U'I'},      {0x8C, U'I'},      {0x8D, U'I'},      {0x8E, U'A'},
        {0x8F, U'A'},      {0x90, U'E'},      {0x91, U'\u00C6'}, {0x93, U'O'},      {0x94, U'O'},
        {0x95, U'O'},      {0x96, U'U'},      {0x97, U'U'},      {0x98, U'Y'},      {0x99, U'O'},
        {0x9A, U'U'},      {0x9F, U'\u0191'}, {0xA0, U'A'},      {0xA1, U'I'},      {0xA2, U'O'},
        {0xA3, U'U'},      {0xA4, U'N'},      {0xA5, U'N'},      {0xE0, U'\u0391'}, {0xE3, U'\u03A0'},
        {0xE5, U'\u03A3'}, {0xE6, U'\u039C'}, {0xE7, U'\u03A4'}, {0xEB, U'\u0394'}, {0xED, U'\u03A6'},
        {0xEE, U'\u0395'},
    };
    if (b == 0)
        return 0;
    // 'q' and 'Q' share the key 'Q', so case never decides an order.
    if (b >= 'a' && b <= 'z')
        return char32_t(b - 'a' + 'A');
    for (const BaseLetter& l : kBaseLetters)
        if (l.byte == b)
            return l.key;
    return cp437::toUnicode(b);
}

}  // namespace

CollatingTable buildCollatingTable(const std::string& localeName)
{
    LocaleHandle loc(LC_COLLATE_MASK | LC_CTYPE_MASK, "LC_COLLATE", localeName);
    // The keys are compared as UTF-8 strings, which a locale with another character set would
    // misread; in that case, and without a locale, plain code point order is used.
    const bool useLocale = loc.get() && loc.utf8();

    std::array<char32_t, 256> key{};
    for (int b = 0; b < 256; ++b)
        key[b] = collatingKey(static_cast<unsigned char>(b));
    // One copy of each distinct key is kept, because its position becomes the weight: bytes with
    // the same key get the same weight, and at most 256 keys keep positions within a byte.
    std::vector<char32_t> keys(key.begin(), key.end());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    auto utf8Of = [](char32_t c) {
        std::string s;
        cp437::appendUtf8(s, c);
        return s;
    };
    std::stable_sort(keys.begin(), keys.end(), [&](char32_t a, char32_t b) {
        if (a == 0 || b == 0)
            return a == 0 && b != 0;  // byte 0 weighs least
        if (!useLocale)
            return a < b;
        int r = ::strcoll_l(utf8Of(a).c_str(), utf8Of(b).c_str(), loc.get());
        // The locale may call two different characters equal; the code point then decides, so the
        // order does not depend on how the keys were arranged before.
        return r != 0 ? r < 0 : a < b;
    });
    CollatingTable table{};
    for (int b = 0; b < 256; ++b) {
        // The search always succeeds, since `keys` was built from these same values.
        auto pos = std::find(keys.begin(), keys.end(), key[b]);
        table[b] = static_cast<unsigned char>(pos - keys.begin());
    }
    return table;
}

const CollatingTable& collatingTable()
{
    // Built on the first call and kept for the life of the process, so a later change of the
    // locale variables has no effect on it.
    static const CollatingTable table = buildCollatingTable({});
    return table;
}

// Exactly `length` bytes of both buffers may be read, as a zero byte does not end the comparison.
// The result is the difference of the first unequal weights, so 0 means equal in collation, not in
// bytes: "abc" and "ABC" give 0.
int collatingCompare(const unsigned char* a, const unsigned char* b, std::size_t length)
{
    const CollatingTable& t = collatingTable();
    for (std::size_t i = 0; i < length; ++i)
        if (t[a[i]] != t[b[i]])
            return int(t[a[i]]) - int(t[b[i]]);
    return 0;
}

}  // namespace platform::national
