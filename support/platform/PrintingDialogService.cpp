#include "PrintingDialogService.h"

#include <cstdio>

KovaDialogAnswer PrintingDialogService::exec(const KovaDialogRequest& request)
{
    QString line;
    if (request.isMessageBox())
        line = QStringLiteral("[%1] %2").arg(request.title, request.text);
    else if (request.kind == KovaDialogRequest::ColorChoice)
        line = QStringLiteral("[%1] colour choice not answered").arg(request.title);
    else
        line = QStringLiteral("[%1] file dialog not answered").arg(request.title);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    return defaultAnswer(request);
}
