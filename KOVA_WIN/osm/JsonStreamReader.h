// Pull reader over JSON text held in memory: values are visited in document order and no document
// is built, so reading a large Overpass answer or road file costs little more than the records made
// from it. It accepts and refuses exactly the texts QJsonDocument::fromJson accepts and refuses
// (an object or array at the top after an optional byte-order mark, Qt's number and string rules,
// at most 1,024 nested containers) and gives the values Qt's reader gives. A plain value used by one
// thread; the text must outlive it.
#pragma once
#include <QByteArray>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT JsonStreamReader
{
public:
    enum class Type { Invalid, Null, Bool, Number, String, Array, Object };

    JsonStreamReader(const char* data, qint64 size);
    explicit JsonStreamReader(const QByteArray& data) : JsonStreamReader(data.constData(), data.size()) {}

    // Enters the top container: Object or Array, or Invalid for any other text.
    Type beginDocument();
    // True when the top container has been read whole and only blanks follow it.
    bool endDocument();

    // Inside an object: true with the next member's key read (its value comes next), false at the
    // object's end or on an error (failed() tells which).
    bool nextMember();
    // The current member's key as UTF-8 with escapes decoded (a lone surrogate as three bytes);
    // valid until the next key is read (inside the member's value, too).
    std::string_view key() const { return mKey; }
    // The current key exactly as Qt gives it.
    QString keyString() const;

    // Inside an array: true when another value comes next, false at the array's end or on an error.
    bool nextItem();

    // Reads the value at the current place: a scalar whole, a container's opening only (then walk
    // it with nextMember()/nextItem() or leave it with skipContainer()). Invalid on an error.
    Type readValue();
    // Skips the rest of the container last entered, checking it as it goes.
    bool skipContainer();
    // Skips one whole value.
    bool skipValue();
    // Leaves the value readValue() gave as type: the rest of a container is skipped. False for
    // Invalid or an error.
    bool leaveValue(Type type)
    {
        if (type == Type::Invalid)
            return false;
        return (type != Type::Array && type != Type::Object) || skipContainer();
    }
    // Reads the value at the current place; for an array calls item() once per value (item reads
    // it and returns false on an error), any other value is skipped. False on an error.
    template <typename Item> bool readArray(Item item)
    {
        const Type type = readValue();
        if (type != Type::Array)
            return leaveValue(type);
        while (nextItem())
            if (!item())
                return false;
        return !mFailed;
    }

    // The scalar last read.
    bool boolean() const { return mBool; }
    double number() const { return mNumber; }         // any number, as Qt's toDouble()
    bool isInteger() const { return mIsInteger; }     // Qt holds it as an integer
    qint64 integer() const { return mInteger; }       // valid when isInteger()
    std::string_view utf8() const { return mString; } // string as UTF-8 (a lone surrogate as three bytes)
    QString string() const;                           // string exactly as Qt gives it
    // The scalar last read as Qt's reader would give it (Null, Bool, Double or String).
    QJsonValue scalarValue(Type type) const;

    bool failed() const { return mFailed; }
    // Byte offset of the reading position from the start of the text.
    qint64 offset() const { return mPos - mBegin; }

    // Qt's own report for a text this reader refused (the wording and byte offset Qt gives), or a
    // report of our own if Qt should accept what we refused.
    static QJsonParseError qtError(const QByteArray& text, qint64 failedAt);

private:
    bool fail();
    bool skipBlanks(); // false at the end of the text
    bool enter(Type type);
    bool leaveAt(char close); // at the open container's closing character: true, and it is left
    bool separator();         // the comma before every member or item but the first
    bool readString(std::string* buffer, const char** rawBegin, const char** rawEnd, bool* escaped);
    bool readNumber();
    static QString decodeString(const char* begin, const char* end);

    const char* mBegin;
    const char* mPos;
    const char* mEnd;
    // Per open container: true while nothing of it has been read.
    std::vector<char> mFirst;
    std::vector<char> mIsObject;
    bool mFailed = false;

    std::string mKeyBuffer;
    std::string_view mKey;
    const char* mKeyRawBegin = nullptr;
    const char* mKeyRawEnd = nullptr;
    bool mKeyEscaped = false;

    bool mBool = false;
    double mNumber = 0;
    qint64 mInteger = 0;
    bool mIsInteger = false;
    std::string mStringBuffer;
    std::string_view mString;
    const char* mStringRawBegin = nullptr;
    const char* mStringRawEnd = nullptr;
    bool mStringEscaped = false;
};
