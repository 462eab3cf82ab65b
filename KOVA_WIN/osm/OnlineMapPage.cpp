/*
 * Prepares and loads the QML page that shows the online map. createView() makes the view and
 * stores the cache base as a context property; loadPage() reads that base back, so it needs a view
 * made by createView(). It then writes the provider files below the base, hands the page its
 * settings as further context properties, and only then loads the source and wraps the view in a
 * widget. Problems with the files or the page are logged, and a container is returned all the
 * same.
 */
#include "OnlineMapPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickView>
#include <QSaveFile>
#include <QUrl>
#include <QWidget>

#include "FileHelper.h"
#include "TileDownloader.h"
#include "TileNetDownloader.h"

namespace onlinemap {

namespace {

// Each name is both the resource read and the file written in the provider folder.
const char* const kProviderFiles[] = {"street",        "street-hires",        "satellite", "cycle",
                                      "cycle-hires",   "transit",             "transit-hires",
                                      "night-transit", "night-transit-hires", "terrain",
                                      "terrain-hires", "hiking",              "hiking-hires"};

// Makes an address configured with or without trailing slashes give the same base; an empty text
// stays empty.
QString stripSlashes(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

QQuickView* createView(bool madeByFactory)
{
    auto* view = new QQuickView();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Qt ends the program on a scene-graph error only when nothing is connected to this signal, so
    // the connection matters even though it just logs.
    QObject::connect(view, &QQuickWindow::sceneGraphError, view, [](QQuickWindow::SceneGraphError, const QString& message) {
        qWarning().noquote() << "The online-map page cannot be drawn:" << message;
    });
    const QString base = madeByFactory ? QDir::currentPath() : TileDownloader::appFolder() + QStringLiteral("/cache/");
    view->rootContext()->setContextProperty(QStringLiteral("appDirPath"), base);
    return view;
}

QString providerFolder(const QString& appDirPath)
{
    return appDirPath + QStringLiteral("/WorkSpace/providers/");
}

bool writeProviderFiles(const QString& folder, const QString& tileServer, QString* error)
{
    // Stores the reason if the caller asked for one and returns false, so each failure can leave
    // in one statement.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // mkpath also makes missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make the folder %1").arg(folder));
    const QString base = stripSlashes(tileServer);
    for (const char* name : kProviderFiles) {
        QFile source(QStringLiteral(":/Resources/qml/qml/providers/") + QLatin1String(name));
        if (!source.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("the provider %1 is missing from the resources").arg(QLatin1String(name)));
        // The template is read from the resources on every call, not from the file written
        // earlier, so the server address is never prefixed twice.
        QJsonObject provider = QJsonDocument::fromJson(source.readAll()).object();
        provider.insert(QStringLiteral("UrlTemplate"), base + provider.value(QStringLiteral("UrlTemplate")).toString());
        // QSaveFile replaces the old file only at commit(), so a failed write leaves the previous
        // provider file whole. Files already written in this loop stay when a later one fails.
        QSaveFile target(QDir(folder).filePath(QLatin1String(name)));
        if (!target.open(QIODevice::WriteOnly) || target.write(QJsonDocument(provider).toJson()) < 0 || !target.commit())
            return fail(QStringLiteral("cannot write %1: %2").arg(target.fileName(), target.errorString()));
    }
    return true;
}

QWidget* loadPage(QQuickView* view, QObject* configEditor, const QString& serverName, QWidget* parent)
{
    QQmlContext* context = view->rootContext();
    // Read back rather than worked out again, so that the files land below the same base the page
    // sees, even if the working folder has changed since.
    const QString appDirPath = context->contextProperty(QStringLiteral("appDirPath")).toString();
    context->setContextProperty(QStringLiteral("osmServerName"), serverName);
    context->setContextProperty(QStringLiteral("tileDownConfigEditor"), configEditor);
    context->setContextProperty(QStringLiteral("osmOnlinePageWidth"), 600);
    context->setContextProperty(QStringLiteral("osmOnlinePageHeight"), 600);
    context->setContextProperty(QStringLiteral("osmUserAgent"), QString::fromLatin1(TileNetDownloader::userAgent()));

    // No tile server: no provider files and no map (the map's plug-in would otherwise fall back to
    // public servers of its own).
    const QString tileServer = TileDownloader::tileServer();
    // Stays empty both without a tile server and when the files could not be written; the page
    // gets the empty value in either case.
    QString repository;
    if (!tileServer.isEmpty()) {
        const QString folder = providerFolder(appDirPath);
        QString error;
        if (writeProviderFiles(folder, tileServer, &error))
            repository = QUrl::fromLocalFile(folder).toString();
        else
            qWarning().noquote() << "The online map is off:" << error;
    }
    context->setContextProperty(QStringLiteral("osmTileServer"), tileServer);
    context->setContextProperty(QStringLiteral("osmProviderRepository"), repository);
    context->setContextProperty(QStringLiteral("osmGeoServer"),
                                stripSlashes(FileHelper::readConfigFile().value(QStringLiteral("__geoserver")).toString()));

    // The context properties must all be set by now, because the page's bindings are evaluated
    // during loading. A qrc source loads synchronously, so errors() is complete on the next line.
    view->setSource(QUrl(QString::fromLatin1(kPageSource)));
    for (const QQmlError& error : view->errors())
        qWarning().noquote() << "The online-map page:" << error.toString();
    // The container takes ownership of the view; from here on the caller must not delete the view
    // itself.
    QWidget* container = QWidget::createWindowContainer(view, parent);
    // The tab widget gives the page its area; the page's own window never asks for one.
    container->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return container;
}

} // namespace onlinemap
