// A dialog service for the save tests: every box is recorded as "title|text", oldest first, and
// answered with the next queued button, else as closing it would be. GUI thread only.
#pragma once
#include <QList>
#include <QMessageBox>
#include <QStringList>

#include "KovaDialogService.h"

namespace kovatest {

class AnsweringDialogs : public KovaDialogService
{
public:
    QStringList boxes;
    QList<QMessageBox::StandardButton> answers;

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        boxes << request.title + QLatin1Char('|') + request.text;
        if (answers.isEmpty())
            return defaultAnswer(request);
        KovaDialogAnswer answer;
        answer.button = answers.takeFirst();
        return answer;
    }
};

} // namespace kovatest
