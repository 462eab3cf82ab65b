// One text file of a run's results, written whole: the rows go to a temporary file beside the
// target, which replaces the target only when everything was written (QSaveFile), so an earlier
// result is never left half overwritten. Text is UTF-8 without a byte-order mark; line ends are
// the platform's (text mode). A file that cannot be opened or finished is reported by the
// result of open()/commit() and in the log, with the path and the reason. Owned by its writer,
// used in one thread.
#pragma once
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <initializer_list>

#include "KovaSimuGlobal.h"

class KOVA_SIMU_EXPORT ResultTextFile
{
public:
    explicit ResultTextFile(const QString& path);
    ~ResultTextFile();
    ResultTextFile(const ResultTextFile&) = delete;
    ResultTextFile& operator=(const ResultTextFile&) = delete;

    // Opens the temporary file; false (logged) when that fails. Rows written while not open
    // are dropped.
    bool open();
    bool isOpen() const { return mbOpen; }
    QTextStream& stream() { return mStream; }
    ResultTextFile& operator<<(const QString& text)
    {
        if (mbOpen)
            mStream << text;
        return *this;
    }
    // Flushes and puts the file in place; false (logged) when it was not open or any write
    // failed, in which case the target is left as it was.
    bool commit();
    // The reason of the last failure, empty when there was none.
    QString errorString() const { return mError; }
    QString path() const { return mPath; }

    // The files of a set a writer writes together (a trajectory's vehicles and points): each is
    // opened, and when one cannot be, none is written and every one is named (the others as not
    // written with it); false then.
    static bool openTogether(std::initializer_list<ResultTextFile*> files);
    // Puts every file of the set in place, each named that fails (one failing does not keep the
    // others from being tried); true when all were.
    static bool commitTogether(std::initializer_list<ResultTextFile*> files);

    // A text field of a CSV row as RFC 4180 writes it (KovaCsv::field): unchanged unless it holds a
    // comma, a double quote or a line break, else in double quotes with every quote doubled. Names
    // typed by users (vehicle types, counters, bus lines) would otherwise split a row.
    static QString csvField(const QString& text);

    // Creates the folder with its missing parents. Refused (false, logged): an empty folder
    // text and one that is the filesystem root, since the result names appended to either
    // would put files straight into the root; and a folder that cannot be created.
    static bool makeFolder(const QString& folder);
    // The refusal of makeFolder alone (logged), for a folder below which others are named.
    static bool isUsableFolder(const QString& folder);

    // Collects, for its life, every result file of its thread that could not be written whole
    // ("path: reason", in order), whichever writer wrote it: the stop of a run keeps one while its
    // writers (the kernel's, the models', the plug-in's) write, and hands the list to whoever asks
    // about the run. One per thread at a time (an inner one takes over until it goes).
    // Records a result file of another writer that could not be written whole in the thread's
    // record (nothing without one).
    static void recordFailure(const QString& path, const QString& reason);
    class KOVA_SIMU_EXPORT FailureRecord
    {
    public:
        FailureRecord();
        ~FailureRecord();
        FailureRecord(const FailureRecord&) = delete;
        FailureRecord& operator=(const FailureRecord&) = delete;
        QStringList failures() const { return mFailures; }

    private:
        friend class ResultTextFile;
        FailureRecord* mpOuter = nullptr;
        QStringList mFailures;
    };

private:
    void fail(const QString& what, const QString& reason);

    QString mPath;
    QSaveFile mFile;
    QTextStream mStream;
    bool mbOpen = false;
    bool mbCommitted = false;
    QString mError;
};
