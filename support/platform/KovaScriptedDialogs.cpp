/*
 * Replays prepared answers in first-in, first-out order and logs each request. The push methods
 * all end in pushAnswer, exec takes from the front, and one mutex covers both queue and log.
 */
#include "KovaScriptedDialogs.h"

KovaScriptedDialogs::KovaScriptedDialogs() = default;

KovaScriptedDialogs::~KovaScriptedDialogs() = default;

void KovaScriptedDialogs::pushButton(QMessageBox::StandardButton button)
{
    KovaDialogAnswer answer;
    answer.button = button;
    pushAnswer(answer);
}

void KovaScriptedDialogs::pushPath(const QString& path, const QString& selectedFilter)
{
    // An empty path becomes an empty list, not a list holding one empty string, so paths.isEmpty()
    // tells a cancel.
    pushPaths(path.isEmpty() ? QStringList() : QStringList{path}, selectedFilter);
}

void KovaScriptedDialogs::pushPaths(const QStringList& paths, const QString& selectedFilter)
{
    KovaDialogAnswer answer;
    answer.paths = paths;
    answer.selectedFilter = selectedFilter;
    pushAnswer(answer);
}

void KovaScriptedDialogs::pushColor(const QColor& color)
{
    KovaDialogAnswer answer;
    answer.color = color;
    pushAnswer(answer);
}

void KovaScriptedDialogs::pushAnswer(const KovaDialogAnswer& answer)
{
    // mMutex is not recursive, so the other push methods call this without holding it.
    std::lock_guard<std::mutex> lock(mMutex);
    mAnswers.push_back(answer);
}

QList<KovaDialogRequest> KovaScriptedDialogs::asked() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mAsked;
}

int KovaScriptedDialogs::pendingAnswers() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return int(mAnswers.size());
}

void KovaScriptedDialogs::clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mAnswers.clear();
    mAsked.clear();
}

KovaDialogAnswer KovaScriptedDialogs::exec(const KovaDialogRequest& request)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Logged before an answer is picked, so requests given the default are listed too.
    mAsked.append(request);
    if (mAnswers.empty())
        return defaultAnswer(request);
    // The kind is not matched: a file dialog that draws a pushButton answer gets no paths, which
    // reads as cancelled.
    KovaDialogAnswer answer = mAnswers.front();
    mAnswers.pop_front();
    return answer;
}
