// The JSON column texts of one record and its parts, each text parsed once: a record's point
// columns repeat one another (a lane's left edge is the next lane's right edge, a link's edges
// are its outer lanes' edges, a lane connector's edges its neighbours'), and parsing is most of
// what reading such a record costs. A text equal to one parsed before gets the object parsed
// then, which is what parsing it again would give. Kept for one record (a few texts, compared
// in turn); one thread.
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVector>

class DbJsonTexts
{
public:
    // Sets target to the object parse(value, object) gives, parse called only for a value whose
    // text (its type and characters) no earlier call gave; true when parse gave an object. parse:
    // bool(const QVariant&, QJsonObject&), false (leaving target as it was) when the text gives
    // no object.
    template <class Parse> bool read(const QVariant& value, QJsonObject& target, Parse parse)
    {
        const bool bytes = value.type() == QVariant::ByteArray;
        const QString text = bytes || value.type() != QVariant::String ? QString() : value.toString();
        const QByteArray raw = bytes ? value.toByteArray() : QByteArray();
        if (value.isNull() || (text.isEmpty() && raw.isEmpty())) {
            // Nothing worth keeping (no text, or a value of another type).
            QJsonObject object;
            if (!parse(value, object))
                return false;
            target = object;
            return true;
        }
        const Entry* found = nullptr;
        for (const Entry& entry : qAsConst(mEntries)) {
            if (entry.bytes == bytes && (bytes ? entry.raw == raw : entry.text == text)) {
                found = &entry;
                break;
            }
        }
        if (!found) {
            Entry entry{bytes, text, raw, false, QJsonObject()};
            entry.parsed = parse(value, entry.object);
            mEntries.append(entry);
            found = &mEntries.constLast();
        }
        if (found->parsed)
            target = found->object;
        return found->parsed;
    }

    // The same for a parse that gives an object for every text: QJsonObject(const QVariant&).
    template <class Parse> QJsonObject object(const QVariant& value, Parse parse)
    {
        QJsonObject object;
        read(value, object, [&parse](const QVariant& text, QJsonObject& parsed) {
            parsed = parse(text);
            return true;
        });
        return object;
    }

private:
    struct Entry
    {
        bool bytes = false;
        QString text;
        QByteArray raw;
        bool parsed = false;
        QJsonObject object;
    };
    QVector<Entry> mEntries;
};
