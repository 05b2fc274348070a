// The clipboard on Qt's clipboard, text format, through the CP437 table.
#include "platform/gfx/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/core/cp437.h"
#include "platform/core/error.h"

namespace platform::clipboard {
namespace {

// Moves text between the program's code page 437 strings and Qt's clipboard, going through UTF-8
// in both directions. Each public call starts with board(), which gives null and sets the error
// text unless a QGuiApplication exists; the call then returns its failure value and leaves the
// clipboard untouched.
QClipboard* board()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        setLastError("the clipboard needs the window system, which is not running");
        return nullptr;
    }
    return QGuiApplication::clipboard();
}

}  // namespace

bool setText(std::string_view text)
{
    QClipboard* c = board();
    if (!c)
        return false;
    const std::string utf8 = cp437::toUtf8(text);
    c->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return true;
}

std::optional<std::string> text()
{
    QClipboard* c = board();
    if (!c)
        return std::nullopt;
    const QMimeData* data = c->mimeData();
    // This empty result sets no error text, unlike the one above for a missing window system.
    if (!data || !data->hasText())
        return std::nullopt;
    const QByteArray utf8 = data->text().toUtf8();
    return cp437::fromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

bool clear()
{
    QClipboard* c = board();
    if (!c)
        return false;
    c->clear();
    return true;
}

}  // namespace platform::clipboard
