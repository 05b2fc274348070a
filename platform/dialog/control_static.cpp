// Static texts and icons: a label aligned and wrapped as its style asks,
// or the small picture an icon control names.
#include <QLabel>

#include "platform/dialog/control_internal.h"
#include "platform/dialog/dialog_internal.h"

namespace platform::controls {

QWidget* buildStatic(const ControlCreateData& data, const std::string& text)
{
    if (data.kind == ControlKind::Icon)
        return detail::makePicture(text);
    auto* l = new QLabel(staticText(text));
    l->setTextFormat(Qt::PlainText);
    Qt::Alignment a = Qt::AlignTop;
    a |= (data.style & kStaticCentre) ? Qt::AlignHCenter : (data.style & kStaticRight) ? Qt::AlignRight : Qt::AlignLeft;
    l->setAlignment(a);
    l->setWordWrap(data.style & kStaticWrap);
    return l;
}

void showStaticText(ControlState& st, std::string_view text)
{
    if (st.kind != ControlKind::StaticText)
        return;
    if (auto* l = qobject_cast<QLabel*>(st.widget.data()))
        l->setText(staticText(text));
}

}  // namespace platform::controls
