// The one way the libraries hand a document or a web address to the desktop (the PDF viewer,
// the web browser, the file manager). The opener is replaceable, so tests and scripted hosts
// can record what would be opened instead of starting a program. GUI thread only.
#pragma once
#include <QUrl>

#include <functional>

#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT KovaDesktop
{
public:
    // Answers whether the desktop took the address.
    using Opener = std::function<bool(const QUrl&)>;

    // Hands the address to the installed opener (QDesktopServices::openUrl by default). An
    // empty or invalid address is refused without asking the desktop.
    static bool openUrl(const QUrl& url);
    // Installs an opener; an empty one restores the desktop's. Returns the previous opener
    // (empty when the desktop's was active).
    static Opener setOpener(Opener opener);
    // Whether an opener other than the desktop's is installed.
    static bool hasOpener();
};
