// Writes JSON in the toolkit's indented form (four spaces a level, "key": value, one member or
// element a line, as QJsonDocument::Indented lays it out) in pieces to a file, so that a large road
// file is never held whole. Numbers come out as QByteArray::number(d, 'g', shortest) writes them.
// The caller gives members in the order they are to appear. A plain value used by one thread.
#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <string>
#include <vector>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT JsonTextWriter
{
public:
    explicit JsonTextWriter(QIODevice& device);

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // A member's key; our keys are plain text and are written as given.
    void key(const char* k, size_t length);
    void key(const char* k) { key(k, std::char_traits<char>::length(k)); }
    void number(double d); // "null" when not finite
    void integer(qint64 v);
    void boolean(bool b);
    void string(const QString& s);
    // Ends the text with a line feed and writes what is left; false when a write failed.
    bool finish();

    // The text QByteArray::number(d, 'g', QLocale::FloatingPointShortest) gives for a finite d,
    // written at out (at least 32 bytes); returns its length.
    static int shortestText(double d, char* out);

private:
    void separate();
    void open(char c);
    void close(char c);
    void indent();
    void flushIfFull();

    QIODevice& mDevice;
    std::string mBuf;
    std::vector<char> mFirst; // per open container: nothing written in it yet
    bool mAfterKey = false;
    bool mOk = true;
};
