// The system font for the layer's Qt widgets: the 8 x 14 code page 437
// glyphs handed to Qt as a bitmap font (BDF text made in memory), so
// control texts show the very pels the drawn windows show.
#include "platform/gfx/font_qt.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <cstdio>

#include "platform/core/cp437.h"
#include "platform/gfx/font.h"

namespace platform::gfx {
namespace {

// Tab, line feed and carriage return keep their control meaning in widget
// texts, so their pictures sit in the private-use area instead.
char32_t glyphCodePoint(int byte)
{
    if (byte == '\t' || byte == '\n' || byte == '\r')
        return 0xE000 + char32_t(byte);
    return cp437::toUnicode(static_cast<unsigned char>(byte));
}

QByteArray systemFontBdf()
{
    const FontFace& face = systemFont();
    QByteArray b;
    char line[160];
    std::snprintf(line, sizeof line,
                  "STARTFONT 2.1\nFONT -kestrel-system-medium-r-normal--%d-%d-75-75-c-%d-iso10646-1\n"
                  "SIZE %d 75 75\nFONTBOUNDINGBOX %d %d 0 -%d\n",
                  kCellHeight, kCellHeight * 10, kCellWidth * 10, kCellHeight, kCellWidth, kCellHeight, kDescender);
    b += line;
    std::snprintf(line, sizeof line,
                  "STARTPROPERTIES 5\nFAMILY_NAME \"Kestrel System\"\nFONT_ASCENT %d\nFONT_DESCENT %d\n"
                  "SPACING \"C\"\nAVERAGE_WIDTH %d\nENDPROPERTIES\nCHARS 256\n",
                  kAscender, kDescender, kCellWidth * 10);
    b += line;
    for (int c = 0; c < 256; ++c) {
        const auto u = unsigned(glyphCodePoint(c));
        std::snprintf(line, sizeof line,
                      "STARTCHAR u%04X\nENCODING %u\nSWIDTH 571 0\nDWIDTH %d 0\nBBX %d %d 0 -%d\nBITMAP\n", u, u,
                      kCellWidth, kCellWidth, kCellHeight, kDescender);
        b += line;
        for (std::uint8_t row : face.glyph(static_cast<unsigned char>(c))) {
            std::snprintf(line, sizeof line, "%02X\n", unsigned(row));
            b += line;
        }
        b += "ENDCHAR\n";
    }
    b += "ENDFONT\n";
    return b;
}

}  // namespace

const QFont& systemQtFont()
{
    static const QFont font = [] {
        QFont f;
        const int id = QFontDatabase::addApplicationFontFromData(systemFontBdf());
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty()) {
            f = QFont(QFontDatabase::applicationFontFamilies(id).first());
            f.setPixelSize(kCellHeight);
            f.setStyleStrategy(QFont::NoAntialias);
            f.setHintingPreference(QFont::PreferNoHinting);
        }
        return f;
    }();
    return font;
}

}  // namespace platform::gfx
