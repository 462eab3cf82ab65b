// A dialog service for the 3D editors' tests: it records every message box and file request
// and answers file requests with a chosen path (none: cancelled). Installed for a scope.
#pragma once
#include <QStringList>

#include "KovaDialogService.h"

namespace editors3d_test {

class EditorDialogs3D : public KovaDialogService
{
public:
    EditorDialogs3D() { mPrevious = KovaDialogService::setInstance(this); }
    ~EditorDialogs3D() override { KovaDialogService::setInstance(mPrevious); }
    EditorDialogs3D(const EditorDialogs3D&) = delete;
    EditorDialogs3D& operator=(const EditorDialogs3D&) = delete;

    QStringList boxes; // "title|text" of every message box, in order
    QList<KovaDialogRequest> fileRequests;
    QString answerPath; // the answer of file dialogs; empty: cancelled

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        if (request.isMessageBox()) {
            boxes.append(request.title + QLatin1Char('|') + request.text);
            return defaultAnswer(request);
        }
        fileRequests.append(request);
        KovaDialogAnswer answer;
        if (!answerPath.isEmpty())
            answer.paths = QStringList{answerPath};
        return answer;
    }

private:
    KovaDialogService* mPrevious = nullptr;
};

} // namespace editors3d_test
