// Reading the tune designer's pictures.
#include "customiser/tunes/tune_pictures.h"

#include <charconv>

#include "platform/core/resource.h"

namespace customiser {

namespace {

// Reads a text resource into named one-bit pictures and looks them up by name. parsePictures
// splits the text into lines, takes each heading's name and size, and packs the rows below it into
// bytes. tunePicture runs that parse once, on its first call, and searches the kept list
// afterwards; durationPicture only builds a name and goes through tunePicture.
constexpr std::string_view kResource = "tunes/pictures.txt";

// Skips blanks, reads one decimal number and moves rest past it, so two calls in a row read width
// and then height. Only 1 to 256 passes, which keeps the later size sums small and positive.
bool number(std::string_view& rest, int& value)
{
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc() || value <= 0 || value > 256)
        return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return true;
}

}  // namespace

bool parsePictures(std::string_view text, std::vector<std::pair<std::string, Picture>>& out)
{
    std::vector<std::pair<std::string, Picture>> found;
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    }
    constexpr std::string_view kHead = "picture ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty() || line.front() == '#')
            continue;
        // Between pictures only blank lines, # lines and headings are allowed. Row lines never
        // reach this test, because the row loop below advances i itself; a row may therefore start
        // with # as a set dot.
        if (line.substr(0, kHead.size()) != kHead)
            return false;
        line.remove_prefix(kHead.size());
        const std::size_t blank = line.find(' ');
        if (blank == 0 || blank == std::string_view::npos)
            return false;
        std::string name(line.substr(0, blank));
        line.remove_prefix(blank);
        Picture p;
        if (!number(line, p.width) || !number(line, p.height))
            return false;
        const int stride = (p.width + 7) / 8;
        p.rows.assign(static_cast<std::size_t>(stride * p.height), 0);
        for (int r = 0; r < p.height; ++r) {
            if (++i >= lines.size() || lines[i].size() != static_cast<std::size_t>(p.width))
                return false;
            for (int x = 0; x < p.width; ++x) {
                const char c = lines[i][static_cast<std::size_t>(x)];
                // For width 10 the stride is 2; the dot at x = 9 goes to byte 1 of its row with
                // mask 0x80 >> 1 = 0x40.
                if (c == '#')
                    p.rows[static_cast<std::size_t>(r * stride + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                else if (c != '.')
                    return false;
            }
        }
        found.emplace_back(std::move(name), std::move(p));
    }
    // Appending only after the last line has parsed is what leaves out untouched on failure.
    out.insert(out.end(), found.begin(), found.end());
    return true;
}

const Picture* tunePicture(std::string_view name)
{
    // The list never changes once built, so returned pointers stay valid while the program runs. A
    // missing or malformed resource leaves it empty, and each lookup then gives null. Where a name
    // occurs twice, the first picture wins.
    static const std::vector<std::pair<std::string, Picture>> pictures = [] {
        std::vector<std::pair<std::string, Picture>> out;
        if (const auto text = platform::findResource(kResource))
            parsePictures(*text, out);
        return out;
    }();
    for (const auto& [n, p] : pictures)
        if (n == name)
            return &p;
    return nullptr;
}

const Picture* durationPicture(int code)
{
    if (code < 0 || code > 15)
        return nullptr;
    return tunePicture("duration" + std::to_string(code));
}

}  // namespace customiser
