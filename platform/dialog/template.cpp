// The text form of dialog templates, its parser, and the table of the
// templates a program holds in its resources.
//
// A template file is UTF-8 text, one item a line; blank lines and lines
// beginning with "#" are ignored. A dialog is
//
//     dialog <id> "<title>" <x> <y> <cx> <cy> [flag ...]
//       <kind> <id> "<text>" <x> <y> <cx> <cy> [style ...]
//       ...
//     end
//
// Numbers are decimal (controls nobody addresses take id -1). Positions and
// sizes are pels with the origin at the lower-left corner: the dialog's x and
// y place its client area on the desktop, a control's x and y place it in the
// dialog's client area. Texts are in double quotes with "\"", "\\" and "\n"
// inside, and are held as code page 437.
//
// Dialog flags: titlebar, sysmenu, border, centre.
// Control kinds: button, radio, check, group, text, entry, listbox,
// hscroll, vscroll, icon.
// Control styles: default (the default push button), group (starts a group
// of radio buttons and a Tab group), tabstop, upper (entry field upper-cases
// what is typed), limit=<n> (entry field text limit), hidden, disabled,
// centre, right, wrap (static texts), readonly (entry), sorted (list box),
// manual (radio and check boxes the owner sets itself).
// An icon's text names its picture: information, question, warning, stop,
// clock or diary.
//
// A later dialog with the same id replaces an earlier one, so a program's
// own folder can override a common template.
#include "platform/dialog/template.h"

#include <array>
#include <charconv>
#include <map>
#include <utility>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/core/resource.h"
#include "platform/core/text_lines.h"

namespace platform {
namespace {

struct NamedBit {
    std::string_view name;
    std::uint32_t bit;
};

constexpr std::array kDialogFlags{
    NamedBit{"titlebar", kDlgTitleBar},
    NamedBit{"sysmenu", kDlgSysMenu},
    NamedBit{"border", kDlgBorder},
    NamedBit{"centre", kDlgCentre},
};

constexpr std::array kControlStyles{
    NamedBit{"default", kCtlDefault},   NamedBit{"group", kCtlGroup},   NamedBit{"tabstop", kCtlTabStop},
    NamedBit{"upper", kCtlUpper},       NamedBit{"hidden", kCtlHidden}, NamedBit{"disabled", kCtlDisabled},
    NamedBit{"centre", kCtlCentre},     NamedBit{"right", kCtlRight},   NamedBit{"wrap", kCtlWrap},
    NamedBit{"readonly", kCtlReadOnly}, NamedBit{"sorted", kCtlSorted}, NamedBit{"manual", kCtlManual},
};

struct NamedKind {
    std::string_view name;
    ControlKind kind;
};

constexpr std::array kKinds{
    NamedKind{"button", ControlKind::PushButton},  NamedKind{"radio", ControlKind::RadioButton},
    NamedKind{"check", ControlKind::CheckBox},     NamedKind{"group", ControlKind::GroupBox},
    NamedKind{"text", ControlKind::StaticText},    NamedKind{"entry", ControlKind::EntryField},
    NamedKind{"listbox", ControlKind::ListBox},    NamedKind{"hscroll", ControlKind::HScrollBar},
    NamedKind{"vscroll", ControlKind::VScrollBar}, NamedKind{"icon", ControlKind::Icon},
};
static_assert(kKinds.size() == static_cast<std::size_t>(ControlKind::Icon) + 1);

// Splits one line into words; a quoted text is one word (kept with its
// quotes so the caller can tell it from a bare word). Returns false on an
// unclosed quote.
bool splitWords(std::string_view line, std::vector<std::string>& words)
{
    std::size_t p = 0;
    while (true) {
        p = line.find_first_not_of(" \t", p);
        if (p == std::string_view::npos)
            return true;
        if (line[p] == '"') {
            std::string w = "\"";
            bool closed = false;
            for (++p; p < line.size(); ++p) {
                char c = line[p];
                if (c == '\\' && p + 1 < line.size()) {
                    char e = line[++p];
                    w += e == 'n' ? '\n' : e;
                } else if (c == '"') {
                    closed = true;
                    ++p;
                    break;
                } else {
                    w += c;
                }
            }
            if (!closed)
                return false;
            words.push_back(std::move(w));
        } else {
            std::size_t e = line.find_first_of(" \t", p);
            words.emplace_back(line.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p));
            if (e == std::string_view::npos)
                return true;
            p = e;
        }
    }
}

bool toInt(const std::string& word, int& value)
{
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

bool isQuoted(const std::string& word) { return !word.empty() && word[0] == '"'; }

template <std::size_t N>
bool lookUpBit(const std::array<NamedBit, N>& table, std::string_view word, std::uint32_t& bits)
{
    for (const NamedBit& nb : table) {
        if (nb.name == word) {
            bits |= nb.bit;
            return true;
        }
    }
    return false;
}

// Reads `<id> "<text>" <x> <y> <cx> <cy>` from words[1..6].
bool readHead(const std::vector<std::string>& w, int& id, std::string& text, int (&box)[4])
{
    if (w.size() < 7 || !toInt(w[1], id) || !isQuoted(w[2]))
        return false;
    text = cp437::fromUtf8(std::string_view(w[2]).substr(1));
    for (int i = 0; i < 4; ++i)
        if (!toInt(w[3 + i], box[i]))
            return false;
    return box[2] >= 0 && box[3] >= 0;
}

bool fail(int lineNo, std::string_view what)
{
    setLastError("dialog template line " + std::to_string(lineNo) + ": " + std::string(what));
    return false;
}

struct Store {
    bool loaded = false;
    bool ok = true;
    std::string error;
    std::map<int, DialogTemplate> dialogs;
};

Store& store()
{
    static Store s;
    return s;
}

bool isTemplateResource(std::string_view name)
{
    auto endsWith = [&](std::string_view tail) {
        return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
    };
    return name == "dialogs.txt" || endsWith("/dialogs.txt") || endsWith(".dlg");
}

void loadFromResources()
{
    Store& s = store();
    s.loaded = true;
    for (const std::string& name : resourceNames()) {
        if (!isTemplateResource(name))
            continue;
        std::vector<DialogTemplate> parsed;
        if (!parseDialogTemplates(*findResource(name), parsed)) {
            s.ok = false;
            s.error = name + ": " + takeLastError().value_or("malformed");
            continue;
        }
        for (DialogTemplate& d : parsed)
            s.dialogs[d.id] = std::move(d);
    }
}

}  // namespace

const ControlTemplate* DialogTemplate::control(int controlId) const
{
    for (const ControlTemplate& c : controls)
        if (c.id == controlId)
            return &c;
    return nullptr;
}

bool parseDialogTemplates(std::string_view text, std::vector<DialogTemplate>& out)
{
    std::vector<DialogTemplate> parsed;
    DialogTemplate* open = nullptr;
    int lineNo = 0;
    std::string_view line;
    while (nextLine(text, line, lineNo)) {
        if (isBlankOrComment(line))
            continue;
        std::vector<std::string> w;
        if (!splitWords(line, w))
            return fail(lineNo, "a text has no closing quote");
        const std::string& key = w[0];
        if (key == "dialog") {
            if (open)
                return fail(lineNo, "dialog inside a dialog (\"end\" missing)");
            DialogTemplate d;
            int box[4];
            if (!readHead(w, d.id, d.title, box))
                return fail(lineNo, "expected: dialog <id> \"<title>\" <x> <y> <cx> <cy>");
            d.x = box[0], d.y = box[1], d.cx = box[2], d.cy = box[3];
            for (std::size_t i = 7; i < w.size(); ++i)
                if (!lookUpBit(kDialogFlags, w[i], d.flags))
                    return fail(lineNo, "unknown dialog flag \"" + w[i] + "\"");
            parsed.push_back(std::move(d));
            open = &parsed.back();
            continue;
        }
        if (key == "end") {
            if (!open)
                return fail(lineNo, "\"end\" outside a dialog");
            open = nullptr;
            continue;
        }
        const NamedKind* kind = nullptr;
        for (const NamedKind& k : kKinds)
            if (k.name == key)
                kind = &k;
        if (!kind)
            return fail(lineNo, "unknown control kind \"" + key + "\"");
        if (!open)
            return fail(lineNo, "control outside a dialog");
        ControlTemplate c;
        c.kind = kind->kind;
        int box[4];
        if (!readHead(w, c.id, c.text, box))
            return fail(lineNo, "expected: " + key + " <id> \"<text>\" <x> <y> <cx> <cy>");
        c.x = box[0], c.y = box[1], c.cx = box[2], c.cy = box[3];
        if (c.id != -1 && open->control(c.id))
            return fail(lineNo, "control id " + std::to_string(c.id) + " used twice");
        for (std::size_t i = 7; i < w.size(); ++i) {
            if (w[i].rfind("limit=", 0) == 0) {
                if (!toInt(w[i].substr(6), c.textLimit) || c.textLimit < 0)
                    return fail(lineNo, "bad text limit \"" + w[i] + "\"");
            } else if (!lookUpBit(kControlStyles, w[i], c.style)) {
                return fail(lineNo, "unknown control style \"" + w[i] + "\"");
            }
        }
        open->controls.push_back(std::move(c));
    }
    if (open)
        return fail(lineNo, "dialog " + std::to_string(open->id) + " has no \"end\"");
    for (DialogTemplate& d : parsed)
        out.push_back(std::move(d));
    return true;
}

std::optional<DialogTemplate> findDialogTemplate(int id)
{
    Store& s = store();
    if (!s.loaded)
        loadFromResources();
    auto it = s.dialogs.find(id);
    if (it != s.dialogs.end())
        return it->second;
    if (!s.ok)
        setLastError("dialog " + std::to_string(id) + " not found (" + s.error + ")");
    else
        setLastError("dialog " + std::to_string(id) + " not found");
    return std::nullopt;
}

}  // namespace platform
