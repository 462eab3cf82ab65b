/*
 * Sends each address through one replaceable function object kept in a function-local static:
 * setOpener swaps it, and openUrl reads it at every call and turns to QDesktopServices while it is
 * empty.
 */
#include "KovaDesktop.h"

#include <QDesktopServices>

namespace {
KovaDesktop::Opener& installedOpener()
{
    static KovaDesktop::Opener opener;
    return opener;
}
} // namespace

bool KovaDesktop::openUrl(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    const Opener& opener = installedOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

KovaDesktop::Opener KovaDesktop::setOpener(Opener opener)
{
    Opener previous = std::move(installedOpener());
    installedOpener() = std::move(opener);
    return previous;
}

bool KovaDesktop::hasOpener()
{
    return static_cast<bool>(installedOpener());
}
