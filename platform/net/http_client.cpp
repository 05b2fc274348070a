// HTTP requests through Qt Network, each waited for in a local event loop.
#include "platform/net/http_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace platform {

namespace {

// Qt Network needs an application object; a command-line program may have
// none of its own.
void ensureApplication()
{
    // A host program that has its own application object keeps it; the fallback below is built
    // only when there is none.
    if (QCoreApplication::instance())
        return;
    // Static because QCoreApplication keeps a reference to argc and the argv pointer, so both must
    // live as long as the object itself.
    static int argc = 1;
    static char name[] = "kestrel";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

}  // namespace

HttpResponse sendHttpRequest(const HttpRequest& request)
{
    ensureApplication();
    HttpResponse response;
    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
        response.error = "not an http or https address: " + request.url;
        return response;
    }
    QNetworkAccessManager manager;
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setTransferTimeout(request.timeoutMs);
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    if (!request.user.empty()) {
        const QByteArray pair = QByteArray::fromStdString(request.user + ":" + request.password);
        // Set after the caller's headers, so it replaces an Authorization among them. User "a"
        // with password "b" gives "a:b", sent as "Basic YTpi".
        req.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }
    const QByteArray body = QByteArray::fromStdString(request.body);
    // Declared after the manager and so destroyed before it: the manager is the reply's parent and
    // would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(
        manager.sendCustomRequest(req, QByteArray::fromStdString(request.method), body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout covers a silent server; this one a stalled start.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    // Started once and not renewed by arriving data, so it caps the whole exchange: 21000 ms for
    // the default 20000. The abort makes the reply emit finished, which ends the loop.
    guard.start(request.timeoutMs + 1000);
    // A reply that is already finished has no signal left to quit the loop.
    if (!reply->isFinished())
        loop.exec();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status decides what counts as an answer, not Qt's error code: a 404 arrives with its
    // headers and body and leaves the error text empty.
    if (status.isValid()) {
        response.status = status.toInt();
        for (const auto& pair : reply->rawHeaderPairs())
            response.headers[pair.first.toLower().toStdString()] = pair.second.toStdString();
        response.body = reply->readAll().toStdString();
    } else {
        response.error = reply->errorString().toStdString();
        if (response.error.empty())
            response.error = "no answer";
    }
    return response;
}

}  // namespace platform
