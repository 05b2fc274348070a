// Menu and accelerator tables held as data in the program's resources.
//
// Every resource named "menus.txt" (or ending in "/menus.txt") adds its
// tables to the program's; a table of an id already loaded replaces it.
// The file is UTF-8 text (texts become code page 437), one statement per
// line, words separated by blanks; a line whose first word begins with "#"
// is a comment. Texts stand in double quotes, with \" \\ and \t (the tab
// that starts an item's accelerator text) inside.
//
//   menu <id>
//     item "<text>" <id> [disabled] [checked]
//     separator
//     submenu "<text>" <id> [disabled]
//       item ...                      (submenus nest)
//     end
//   end
//
//   accelerators <id>
//     <key> <command> [syscommand]
//   end
//
// An item text marks its mnemonic with "~" ("~File"). A <key> is modifiers
// joined by "+" (Shift+, Ctrl+, Alt+) and then a key: one character
// (a letter matches either case when Ctrl or Alt is held), a character in
// quotes ("+"), or a virtual key: Backspace Tab Backtab Enter Newline Esc
// Space PageUp PageDown End Home Left Up Right Down Insert Ins Delete Del
// F1 .. F12. "syscommand" delivers a SysCommand instead of a Command.
//
//   menu 400
//     submenu "~File" 401
//       item "~Open...\tCtrl+O" 402
//       separator
//       item "E~xit\tF3" 403
//     end
//   end
//   accelerators 400
//     Ctrl+O 402
//     F3 403
//   end
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/core/resource.h"
#include "platform/win/menu.h"
#include "platform/win/win_internal.h"

namespace platform {
namespace win {
namespace {

struct Tables {
    bool loaded = false;
    std::map<int, std::vector<MenuItem>> menus;
    std::map<int, std::vector<Accelerator>> accelerators;
};

Tables& tables()
{
    static Tables t;
    return t;
}

struct KeyName {
    const char* name;
    VirtualKey key;
};

constexpr KeyName kKeyNames[] = {
    {"Backspace", VirtualKey::Backspace},
    {"Tab", VirtualKey::Tab},
    {"Backtab", VirtualKey::Backtab},
    {"Enter", VirtualKey::Enter},
    {"Newline", VirtualKey::Newline},
    {"Esc", VirtualKey::Esc},
    {"Space", VirtualKey::Space},
    {"PageUp", VirtualKey::PageUp},
    {"PageDown", VirtualKey::PageDown},
    {"End", VirtualKey::End},
    {"Home", VirtualKey::Home},
    {"Left", VirtualKey::Left},
    {"Up", VirtualKey::Up},
    {"Right", VirtualKey::Right},
    {"Down", VirtualKey::Down},
    {"Insert", VirtualKey::Insert},
    {"Ins", VirtualKey::Insert},
    {"Delete", VirtualKey::Delete},
    {"Del", VirtualKey::Delete},
    {"F1", VirtualKey::F1},
    {"F2", VirtualKey::F2},
    {"F3", VirtualKey::F3},
    {"F4", VirtualKey::F4},
    {"F5", VirtualKey::F5},
    {"F6", VirtualKey::F6},
    {"F7", VirtualKey::F7},
    {"F8", VirtualKey::F8},
    {"F9", VirtualKey::F9},
    {"F10", VirtualKey::F10},
    {"F11", VirtualKey::F11},
    {"F12", VirtualKey::F12},
};

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted texts; false on an open quote.
bool tokenize(const std::string& line, std::vector<Token>& out)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    c = e == 't' ? '\t' : e;
                }
                t.text += c;
            }
            if (!closed)
                return false;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

bool parseInt(const Token& t, int& out)
{
    if (t.quoted || t.text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(t.text.c_str(), &end, 0);
    if (*end != '\0' || v < -32768 || v > 65535)
        return false;
    out = int(v);
    return true;
}

bool parseKey(const Token& t, Accelerator& a)
{
    if (t.quoted) {
        const std::string bytes = cp437::fromUtf8(t.text);
        if (bytes.size() != 1)
            return false;
        a.character = static_cast<unsigned char>(bytes[0]);
        return true;
    }
    std::string rest = t.text;
    for (;;) {
        const auto plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 >= rest.size())
            break;
        const std::string mod = rest.substr(0, plus);
        if (mod == "Shift")
            a.shift = true;
        else if (mod == "Ctrl")
            a.ctrl = true;
        else if (mod == "Alt")
            a.alt = true;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    if (rest.size() > 1 && rest.front() == '"' && rest.back() == '"')
        rest = rest.substr(1, rest.size() - 2);
    for (const KeyName& k : kKeyNames) {
        if (rest == k.name) {
            a.key = k.key;
            return true;
        }
    }
    const std::string bytes = cp437::fromUtf8(rest);
    if (bytes.size() != 1)
        return false;
    a.character = static_cast<unsigned char>(bytes[0]);
    return true;
}

bool parseTables(std::string_view text, std::string_view source, Tables& into)
{
    std::map<int, std::vector<MenuItem>> menus;
    std::map<int, std::vector<Accelerator>> accels;
    // Open blocks: the menu being filled and the stack of open submenus.
    enum class Block { None, Menu, Accelerators } block = Block::None;
    int tableId = 0;
    std::vector<std::vector<MenuItem>*> stack;
    std::vector<MenuItem> top;
    std::vector<Accelerator> accelTable;
    int lineNo = 0;
    auto error = [&](const std::string& why) {
        setLastError(std::string(source) + " line " + std::to_string(lineNo) + ": " + why);
        return false;
    };
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        std::string line(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<Token> tok;
        if (!tokenize(line, tok))
            return error("a text is not closed");
        if (tok.empty() || (!tok[0].quoted && tok[0].text[0] == '#'))
            continue;
        const std::string& word = tok[0].text;
        if (block == Block::None) {
            if (tok[0].quoted || tok.size() != 2 || !parseInt(tok[1], tableId) ||
                (word != "menu" && word != "accelerators"))
                return error("expected \"menu <id>\" or \"accelerators <id>\"");
            block = word == "menu" ? Block::Menu : Block::Accelerators;
            top.clear();
            accelTable.clear();
            stack.assign(1, &top);
            continue;
        }
        if (!tok[0].quoted && word == "end" && tok.size() == 1) {
            if (block == Block::Accelerators) {
                accels[tableId] = accelTable;
                block = Block::None;
            } else if (stack.size() > 1) {
                stack.pop_back();
            } else {
                menus[tableId] = top;
                block = Block::None;
            }
            continue;
        }
        if (block == Block::Accelerators) {
            Accelerator a;
            if (tok.size() < 2 || tok.size() > 3 || !parseKey(tok[0], a) || !parseInt(tok[1], a.command))
                return error("expected \"<key> <command> [syscommand]\"");
            if (tok.size() == 3) {
                if (tok[2].text != "syscommand")
                    return error("unknown word \"" + tok[2].text + "\"");
                a.sysCommand = true;
            }
            accelTable.push_back(a);
            continue;
        }
        if (tok[0].quoted)
            return error("expected item, separator, submenu or end");
        if (word == "separator") {
            MenuItem m;
            m.separator = true;
            stack.back()->push_back(m);
            continue;
        }
        if (word != "item" && word != "submenu")
            return error("unknown word \"" + word + "\"");
        MenuItem m;
        if (tok.size() < 3 || !tok[1].quoted || !parseInt(tok[2], m.id))
            return error("expected " + word + " \"<text>\" <id>");
        m.text = cp437::fromUtf8(tok[1].text);
        for (std::size_t i = 3; i < tok.size(); ++i) {
            if (tok[i].text == "disabled")
                m.enabled = false;
            else if (tok[i].text == "checked" && word == "item")
                m.checked = true;
            else
                return error("unknown word \"" + tok[i].text + "\"");
        }
        stack.back()->push_back(m);
        // Items of a submenu go into it; the pointer stays valid since no
        // more items are added to its parent until it ends.
        if (word == "submenu")
            stack.push_back(&stack.back()->back().submenu);
    }
    if (block != Block::None)
        return error("a table is not closed with \"end\"");
    for (auto& [id, m] : menus)
        into.menus[id] = std::move(m);
    for (auto& [id, a] : accels)
        into.accelerators[id] = std::move(a);
    return true;
}

void ensureLoaded()
{
    Tables& t = tables();
    if (t.loaded)
        return;
    t.loaded = true;
    for (const std::string& name : resourceNames()) {
        if (name != "menus.txt" && !(name.size() > 10 && name.ends_with("/menus.txt")))
            continue;
        if (auto data = findResource(name))
            parseTables(*data, name, t);
    }
}

}  // namespace

const std::vector<MenuItem>* menuResource(int id)
{
    ensureLoaded();
    auto it = tables().menus.find(id);
    return it == tables().menus.end() ? nullptr : &it->second;
}

const std::vector<Accelerator>* acceleratorResource(int id)
{
    ensureLoaded();
    auto it = tables().accelerators.find(id);
    return it == tables().accelerators.end() ? nullptr : &it->second;
}

}  // namespace win

bool loadMenuResources(std::string_view text)
{
    win::ensureLoaded();
    return win::parseTables(text, "menus", win::tables());
}

}  // namespace platform
