#include "KovaModelIdentity.h"

#include <QByteArray>
#include <QObject>

#include "KovaPlugin.h"

const QString gsPluginName = QStringLiteral("KovariTraffic3D");
const QString gsPluginDescription = QObject::tr("KOVARI三维展示");
const QString gsPluginIcon = QStringLiteral(":/Resources/images/images/vynTraffic3D.gif");
const QString gsPluginVersion = QStringLiteral("2.00.00");
const QString gsPluginCategory = QStringLiteral("Kovari");

namespace {
// The UTF-8 forms the entry points hand out; built after the texts above (same file, so in
// order) and kept until the library is unloaded.
const QByteArray gNameUtf8 = gsPluginName.toUtf8();
const QByteArray gDescriptionUtf8 = gsPluginDescription.toUtf8();
const QByteArray gIconUtf8 = gsPluginIcon.toUtf8();
const QByteArray gVersionUtf8 = gsPluginVersion.toUtf8();
const QByteArray gCategoryUtf8 = gsPluginCategory.toUtf8();
} // namespace

extern "C" {
KOVA_MODEL_EXPORT const char* name();
KOVA_MODEL_EXPORT const char* description();
KOVA_MODEL_EXPORT const char* icon();
KOVA_MODEL_EXPORT const char* version();
KOVA_MODEL_EXPORT const char* category();
// Unloads the plug-in and destroys it (a null plug-in is ignored).
KOVA_MODEL_EXPORT void unload(KovaPlugin* plugin);

const char* name()
{
    return gNameUtf8.constData();
}
const char* description()
{
    return gDescriptionUtf8.constData();
}
const char* icon()
{
    return gIconUtf8.constData();
}
const char* version()
{
    return gVersionUtf8.constData();
}
const char* category()
{
    return gCategoryUtf8.constData();
}
void unload(KovaPlugin* plugin)
{
    if (!plugin)
        return;
    plugin->unload();
    delete plugin;
}
}
