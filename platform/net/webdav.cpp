// Multi-status documents through QXmlStreamReader.
#include "platform/net/webdav.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace platform {

namespace {

// Names are compared by namespace, not prefix: d:href and D:href both give "DAV: href" when bound
// to DAV:. An element without a namespace gives a name that starts with a blank.
std::string qualified(const QXmlStreamReader& xml)
{
    return xml.namespaceUri().toString().toStdString() + " " + xml.name().toString().toStdString();
}

int statusOf(const QString& line)
{
    // "HTTP/1.1 200 OK"
    const QStringList parts = line.trimmed().split(' ');
    // A missing or non-numeric code gives 0, which readPropstat treats as not found.
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// One <propstat>: its properties and their status.
void readPropstat(QXmlStreamReader& xml, DavResponse& out)
{
    // Held back until the whole propstat is read, because the status usually follows the
    // properties it applies to.
    std::map<std::string, std::string> props;
    std::vector<std::string> elements;
    int status = 0;
    while (xml.readNextStartElement()) {
        const std::string name = qualified(xml);
        if (name == "DAV: prop") {
            while (xml.readNextStartElement()) {
                const std::string prop = qualified(xml);
                std::string text;
                // Tokens are read by hand because a property may hold child elements, which
                // readElementText() would by default report as an error. Text may come in several
                // pieces and is joined, including text inside children.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isCharacters())
                        text += xml.text().toString().toStdString();
                    else if (xml.isStartElement())
                        elements.push_back(prop + "/" + qualified(xml));
                    else if (xml.isEndElement() && qualified(xml) == prop)
                        break;
                }
                props[prop] = text;
            }
        } else if (name == "DAV: status") {
            status = statusOf(xml.readElementText());
        } else {
            // Skipped whole, or its children would be read as if they were its siblings.
            xml.skipCurrentElement();
        }
    }
    if (status == 200) {
        // insert() keeps the value already there when an earlier propstat gave the same property,
        // while elements are added again.
        out.properties.insert(props.begin(), props.end());
        out.elements.insert(out.elements.end(), elements.begin(), elements.end());
    }
}

}  // namespace

std::optional<std::vector<DavResponse>> parseMultistatus(const std::string& body)
{
    QXmlStreamReader xml(QByteArray::fromStdString(body));
    std::vector<DavResponse> out;
    if (!xml.readNextStartElement() || qualified(xml) != "DAV: multistatus")
        return std::nullopt;
    while (xml.readNextStartElement()) {
        if (qualified(xml) != "DAV: response") {
            xml.skipCurrentElement();
            continue;
        }
        DavResponse r;
        // Stands unless the response has a status element of its own.
        r.status = 200;
        while (xml.readNextStartElement()) {
            const std::string name = qualified(xml);
            if (name == "DAV: href")
                r.href = xml.readElementText().trimmed().toStdString();
            else if (name == "DAV: propstat")
                readPropstat(xml, r);
            else if (name == "DAV: status")
                r.status = statusOf(xml.readElementText());
            else
                xml.skipCurrentElement();
        }
        out.push_back(std::move(r));
    }
    // The loops stop alike at an end tag and at a parse error, so only this check tells a cut-off
    // document from a complete one. Responses gathered up to the error are discarded.
    if (xml.hasError())
        return std::nullopt;
    return out;
}

std::string davPath(const std::string& hrefOrUrl)
{
    const QUrl url(QString::fromStdString(hrefOrUrl));
    // Decoding loses the difference between "%2F" and "/", so the result suits comparison, not
    // building a new request.
    return url.path(QUrl::FullyDecoded).toStdString();
}

}  // namespace platform
