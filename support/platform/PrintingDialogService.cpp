/*
 * Answers a dialog request at once without opening a window: one line made from the request's
 * title and kind goes to standard error and to the log, then the caller gets what defaultAnswer()
 * returns for that request.
 */
#include "PrintingDialogService.h"

#include <cstdio>

#include "KovaDiagnosticsLog.h"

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
    // Flushed here so that the line is out before the caller acts on the answer.
    std::fflush(stderr);
    // And in the log, where the rest of the run's story is.
    KovaDiagnosticsLog::toFileOnly(QStringLiteral("box ") + line, request.kind == KovaDialogRequest::Warning ||
                                                                      request.kind == KovaDialogRequest::Critical);
    return defaultAnswer(request);
}
