// The map import's own JSON reading and writing beside Qt's: the streaming reader takes, refuses and
// reads every document of a table as QJsonDocument does, the answer reading gives the elements the
// whole-document reading gave, the road file is written byte for byte as the earlier writer wrote
// it (fixture) and read back into the tables Qt's reader gives.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "JsonStreamReader.h"
#include "JsonTextWriter.h"
#include "KovaTestSupport.h"
#include "TileNetAnalyser.h"
#include "TileNetGraph.h"

namespace {

using JsonType = JsonStreamReader::Type;

// Takes the length from the array type, so a NUL byte inside the literal is kept: RAW("[1]\0") is
// 4 bytes long, where the plain QByteArray constructor would stop at the NUL and give "[1]". It
// works on string literals only, because sizeof on a pointer would give the size of the pointer.
#define RAW(s) QByteArray(s, sizeof(s) - 1)

// A dump that tells every difference apart: kinds, integers from doubles (to the last bit), strings
// by UTF-16 unit, members in Qt's order.
QString dump(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return v.toBool() ? "true" : "false";
    case QJsonValue::Double: {
        // toVariant() gives a LongLong for a number held as an integer and a double otherwise. The
        // prefixes "i" and "d" therefore make a value that lost its integer form show up as a
        // difference even when both forms are numerically equal.
        const QVariant n = v.toVariant();
        if (n.userType() == QMetaType::LongLong)
            return "i" + QString::number(n.toLongLong());
        // Seventeen significant digits are enough to tell any two doubles apart, so equal text
        // means equal values.
        return "d" + QString::number(v.toDouble(), 'g', 17);
    }
    case QJsonValue::String: {
        QString out = "s";
        // Each unit is written in hex with a closing dot, so "ab" becomes "s61.62.". A lone
        // surrogate stays visible as "d800.", and no character of the string can be mistaken for
        // the commas, colons and brackets of the dump.
        for (const QChar c : v.toString())
            out += QString::number(c.unicode(), 16) + ".";
        return out;
    }
    case QJsonValue::Array: {
        QStringList items;
        for (const QJsonValue& item : v.toArray())
            items << dump(item);
        return "[" + items.join(",") + "]";
    }
    case QJsonValue::Object: {
        // In one order of our own: Qt orders a parsed object otherwise than one built by insert().
        QStringList members;
        const QJsonObject o = v.toObject();
        // The key goes through dump() as a string value, so it gets the same unit-by-unit form as
        // readWhole() gives its keys.
        for (auto it = o.begin(); it != o.end(); ++it)
            members << dump(it.key()) + ":" + dump(it.value());
        members.sort();
        return "{" + members.join(",") + "}";
    }
    default:
        return "undefined";
    }
}

// The dump of the whole document as the streaming reader reads it; false when it refuses the text.
// (Built directly: a QJsonArray or QJsonObject would round large integers on insertion.)
bool readWhole(const QByteArray& text, QString* out)
{
    // One reader serves the whole recursion: every nested call of build continues at the position
    // where the caller stopped, so values must be taken strictly in document order.
    JsonStreamReader r(text);
    // The lambda calls itself, which needs a named std::function captured by reference. It is
    // handed a type that has already been read and consumes the rest of that value; *value is set
    // only when the value was read completely.
    std::function<bool(JsonType, QString*)> build = [&](JsonType type, QString* value) {
        if (type == JsonType::Object) {
            QMap<QString, QString> members; // a repeated key: the last one counts, as in Qt
            while (r.nextMember()) {
                const QString key = dump(r.keyString());
                QString member;
                if (!build(r.readValue(), &member))
                    return false;
                members[key] = member;
            }
            QStringList items;
            for (auto it = members.begin(); it != members.end(); ++it)
                items << it.key() + ":" + it.value();
            // Sorted again because the map orders by key alone, while dump() sorts the joined
            // "key:value" texts. For the keys "a" and "ab" the map puts "s61." before "s61.62.",
            // but in the joined texts ':' sorts after '6', so "s61.62.:" comes first. Without this
            // sort equal objects would give different dumps.
            items.sort();
            *value = "{" + items.join(",") + "}";
            // nextMember() returns false at the closing brace and also on an error, so the end of
            // the loop alone does not prove that the object was complete; failed() tells the two
            // apart.
            return !r.failed();
        }
        if (type == JsonType::Array) {
            QStringList items;
            while (r.nextItem()) {
                QString item;
                if (!build(r.readValue(), &item))
                    return false;
                items << item;
            }
            *value = "[" + items.join(",") + "]";
            // As for objects, the loop also ends when the reader fails, for instance on "[1 2]" or
            // an array cut off before its bracket.
            return !r.failed();
        }
        if (type == JsonType::Invalid)
            return false;
        *value = dump(r.scalarValue(type));
        return true;
    };
    // endDocument() runs only after the top value was read and judges what follows it: "[1]\n" may
    // pass, "[1] x" may not. *out can already be filled when this last check refuses the text, so
    // callers may use it only after a true result.
    return build(r.beginDocument(), out) && r.endDocument();
}

// Compares the streaming reader with Qt's on one text: the same verdict and the same values.
void expectAsQt(const QByteArray& text)
{
    QJsonParseError qtError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &qtError);
    QString ours;
    const bool taken = readWhole(text, &ours);
    // Qt gives a null document for a text it refuses, so isNull() is its verdict. A failed ASSERT
    // leaves only this helper, and the calling loop goes on with its next text.
    ASSERT_EQ(taken, !doc.isNull()) << qPrintable(qtError.errorString()) << " at " << qtError.offset;
    if (taken)
        EXPECT_EQ(ours.toStdString(),
                  dump(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array())).toStdString());
}

// Builds a document of exactly the given depth. The innermost object has no member: depth 3 gives
// {"a":{"a":{}}} for objects and [[[]]] for arrays.
QByteArray nested(int depth, bool objects)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += objects ? (i + 1 < depth ? "{\"a\":" : "{") : "[";
    for (int i = 0; i < depth; ++i)
        text += objects ? "}" : "]";
    return text;
}

// The table holds no expected results: expectAsQt() asks Qt for the verdict and the values at run
// time, so a new case needs only its text, whether it is valid or not.
TEST(OsmJsonReader, TakesRefusesAndReadsEveryDocumentAsQtDoes)
{
    const QByteArray cases[] = {
        // tops
        "{}",
        "[]",
        " \t\r\n{ } \n",
        "\xef\xbb\xbf[1]",
        "\xef\xbb[1]",
        "\xef\xbb\xbf\xef\xbb\xbf[1]",
        "",
        " ",
        "42",
        "\"top\"",
        "null",
        "[1] x",
        "[1]\n",
        RAW("[1]\0"),
        "]",
        "{]",
        "[[]]]",
        "\x0c[1]",
        "\x0b[1]",
        // strings, escapes and unicode
        R"(["plain", "", "\"", "\\", "\/", "\b\f\n\r\t"])",
        R"(["\u0041\u00e9\u4e2d\uFFFF"])",
        R"(["\ud83d\ude00", "\ud800", "\udc00", "\ud800\u0041", "\uD834\uDD1E", "\udc00\ud800"])",
        R"(["\x15", "\017", "\a"])",
        "[\"\\\xff\", \"\\\x80x\"]",
        "[\"\\\xc3\xa9\"]",
        "[\"\\\xe4\xb8\xad\"]",
        "{\"\\\xc3\":1}",
        R"(["\u12"])",
        R"(["\u12G4"])",
        R"(["\"])",
        R"(["abc)",
        "[\"\t\x01\x7f\"]",
        RAW("[\"a\0b\"]"),
        "[\"line\nbreak\"]",
        "[\"\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbf\xef\xb7\x90\"]",
        "[\"\xff\"]",
        "[\"\xc0\x80\"]",
        "[\"\xc1\xbf\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]",
        "[\"\xe6\x81\"]",
        "[\"\x80\"]",
        "[\"\\\xc3\xa9\"]",
        "[\"\xf0\x9f\x98\"]",
        R"({"\u0074ype": 1, "type": 2})",
        // numbers in every form
        "[0, -0, 1, -1, 10, 123456789012345678]",
        "[9223372036854775807, 9223372036854775808]",
        "[-9223372036854775808, -9223372036854775809, 123456789012345678901234567890]",
        "[1.0, 1.5, -0.0, 0.5e1, 1e2, 1E+2, 1e-2, 2.5E-3, 0.30000000000000004, 39.9051234, -116.3000001]",
        "[1., .5, 0., 1.e5, 0e-400, 0.0e999, 1e0000000000000000000001]",
        "[1e-320, 2.5e-324, 4.9e-324, 1.7976931348623157e308, 9007199254740993.0, 1e17]",
        "[2.4e-324]",
        "[1e-400]",
        "[-1e-400]",
        "[1e999]",
        "[1E400]",
        "[1.8e308]",
        "[1e-999]",
        "[01]",
        "[-01]",
        "[00]",
        "[-]",
        "[1e]",
        "[1e+]",
        "[+1]",
        "[.]",
        "[-.]",
        "[.e5]",
        "[--1]",
        "[1-]",
        "[1.5.5]",
        "[1e5e5]",
        "[0x10]",
        "[NaN]",
        "[Infinity]",
        "[1x]",
        "[1",
        "{\"a\":1",
        // literals and structure
        "[true, false, null]",
        "[tru]",
        "[true",
        "[nul]",
        "[truex]",
        "[1 2]",
        "[,1]",
        "[1,]",
        "[true,]",
        R"({"a" 1})",
        R"({"a":1 "b":2})",
        R"({"a":1,})",
        R"({"a":,})",
        R"({1:2})",
        R"({"a":1,1})",
        R"({a:1})",
        R"({"a":[}})",
        R"({"a":{]})",
        R"([{"a":1])",
        "{\"a\"",
        "{\"a\":",
        "{",
        "[",
        R"({"":1, "a":1, "a":[2]})",
        R"({"b":1,"a":2,"b":3})",
        R"({"z":1,"Z":2,"é":3,"\ud800":4,"😀":5,"ａ":6})",
        // nested arrays and objects, as in tags
        R"({"elements": [{"type": "way", "tags": {"a": [1, [2, {"b": {}}]], "c": {"d": [[], {}]}}}]})",
        nested(1024, false),
        nested(1025, false),
        nested(1024, true),
        nested(1025, true),
    };
    for (const QByteArray& text : cases) {
        // Percent encoding keeps control bytes and broken UTF-8 readable in a failure message, and
        // the cut at 80 bytes keeps the deeply nested cases short.
        SCOPED_TRACE(text.left(80).toPercentEncoding("[]{}\":,.-+ ").toStdString());
        expectAsQt(text);
    }
}

// A small answer with every kind of value, as Overpass and hand-made servers write them.
const QByteArray kRichAnswer = R"({"version": 0.6, "osm3s": {"copyright": "\u00a9 \"x\""},
"elements": [{"type": "node", "id": 1, "lat": 39.9051, "lon": -116.3e0},
{"type": "way", "id": 2.0, "nodes": [1, 2, 30], "tags": {"highway": "resi\u0064ential", "lanes": " 2 ",
"name": "\u957f\u5b89\u8857 \ud840\udc00", "oneway": "yes", "x": [true, null, {"y": -0.5}]}}, 7]})";

TEST(OsmJsonReader, EveryTruncationAndChangedByteIsJudgedAsQtJudgesIt)
{
    // Takes each proper prefix, from the empty text to the answer without its last byte, so the
    // text breaks off once inside every token, escape and multi-byte form it contains.
    for (int n = 0; n < kRichAnswer.size(); ++n) {
        SCOPED_TRACE(n);
        expectAsQt(kRichAnswer.left(n));
    }
    // Mostly characters that change the structure or the form of a number or escape. The byte \xff
    // can never occur in UTF-8, and \xc3 opens a two-byte sequence that the following ASCII byte
    // does not complete.
    const char replacements[] = {'"', '\\', ',', ':', '}', ']', '{', '[', 'x', '0', '-', '.', 'e', ' ', '\xff', '\xc3'};
    for (int i = 0; i < kRichAnswer.size(); ++i)
        for (const char c : replacements) {
            // A fresh copy for each replacement, so exactly one byte differs from the valid
            // answer. Many changes leave the text valid, such as a digit made '0' inside a number,
            // so the values are compared here too and not just the refusals.
            QByteArray text = kRichAnswer;
            text[i] = c;
            SCOPED_TRACE("byte " + std::to_string(i) + " made " + std::string(1, c));
            expectAsQt(text);
        }
}

// The elements as the reading through a whole QJsonDocument gave them.
void readWithQt(const QByteArray& answer, int roadClass, std::map<qint64, OsmNode>* nodes,
                std::map<qint64, OsmWay>* ways)
{
    // The reference that readAnswer() is measured against. Every step falls back to an empty
    // value: a text that does not parse, or an "elements" that is not an array, gives an empty
    // list and leaves both maps as they were.
    const QJsonArray elements = QJsonDocument::fromJson(answer).object().value("elements").toArray();
    for (const QJsonValue& v : elements) {
        // An element that is not an object, like the 7 in kRichAnswer, becomes an empty object
        // here. Its type is then an empty string and neither branch takes it.
        const QJsonObject e = v.toObject();
        const QString type = e.value("type").toString();
        if (type == "node") {
            // isDouble() is true for whole numbers as well, so "lat": 1 is taken, while "lat":
            // "1", null, an array or a missing member drops the node.
            if (!e.value("lat").isDouble() || !e.value("lon").isDouble())
                continue;
            OsmNode n;
            // Goes through QVariant because ids may come in other forms than a whole number: the
            // text "6" gives 6 and true gives 1.
            n.id = e.value("id").toVariant().toLongLong();
            n.lat = e.value("lat").toDouble();
            n.lon = e.value("lon").toDouble();
            // emplace() keeps the first node of an id: the second node 5 in the test answers, at
            // 9/9, does not replace the one at 1/2. This is the opposite of repeated members
            // within one object, where the last one counts.
            nodes->emplace(n.id, n);
        } else if (type == "way") {
            OsmWay w;
            w.id = e.value("id").toVariant().toLongLong();
            for (const QJsonValue& n : e.value("nodes").toArray())
                w.nodeIds << n.toVariant().toLongLong();
            const QJsonObject tags = e.value("tags").toObject();
            w.highway = tags.value("highway").toString();
            // Set before the tag is looked at, so every unusable "lanes" value simply leaves the
            // class default in place.
            w.laneCount = TileNetRawData::defaultLanes(w.highway);
            const QJsonValue lanes = tags.value("lanes");
            bool ok = false;
            // For a number toInt() gives 0 when it is not whole or does not fit an int, so 2.0
            // gives 2 while 2.5 and 5000000000 give 0, which the bounds then reject. For text " 2
            // " is trimmed to 2 and "2;3" leaves ok false. ok is never set on the number path,
            // which is why the condition below also asks isDouble().
            const int count = lanes.isDouble() ? lanes.toInt() : lanes.toString().trimmed().toInt(&ok, 10);
            // A count outside the import's bounds is no count either: the class default stands.
            if (!lanes.isUndefined() && (lanes.isDouble() || ok) && count >= TileNetRawData::kMinLanes &&
                count <= TileNetRawData::kMaxLanes)
                w.laneCount = count;
            // Only the text "yes" counts; a JSON true has no string form here and leaves the way
            // open in both directions.
            w.oneWay = tags.value("oneway").toString() == "yes";
            w.name = tags.value("name").toString();
            const QStringList majorRoads{"motorway",     "motorway_link", "trunk",   "primary",
                                         "primary_link", "secondary",     "tertiary"};
            // Class 2 keeps the listed highways only, any other class keeps all. The check comes
            // before emplace(), so a way that is dropped does not occupy its id, and a later way
            // with the same id can still be taken.
            if (roadClass == 2 && !majorRoads.contains(w.highway))
                continue;
            ways->emplace(w.id, w);
        }
    }
}

TEST(OsmRawData, StreamingReadingGivesTheElementsOfTheWholeDocumentReading)
{
    // Each answer is valid JSON, because the test requires readAnswer() to succeed; what varies is
    // how far the elements depart from the usual shape.
    const QByteArray answers[] = {
        kRichAnswer,
        // ids in other forms, repeated ids and members, members in any order, odd positions
        R"({"elements": [{"id": 5, "lat": 1, "type": "node", "lon": 2},
            {"type": "node", "id": "6", "lat": 1.5, "lon": 2.5}, {"type": "node", "id": 7.5, "lat": 3, "lon": 4},
            {"type": "node", "id": 1e3, "lat": -3, "lon": -4}, {"type": "node", "id": true, "lat": 0, "lon": 0},
            {"type": "node", "id": 5, "lat": 9, "lon": 9}, {"type": "node", "id": 8, "lat": "1", "lon": 2},
            {"type": "node", "id": 9, "lat": null, "lon": 2}, {"type": "node", "id": 10, "lon": 2},
            {"type": "node", "id": 11, "lat": 1, "lat": "x", "lon": 2}, {"type": "node", "id": 12, "lat": [1], "lon": 2},
            {"type": "node", "id": 18, "lon": 5, "\u006cat": {"\u006con": 1}, "lat": 3},
            {"type": "node", "type": "way", "id": 13, "nodes": [5, "6", 7.5, null, [1], {"a": 1}]},
            {"type": ["node"], "id": 14}, {"type": "Node", "id": 15, "lat": 1, "lon": 1}, 3, "x", [1, 2], null,
            {"type": "n\u006fde", "id": 16, "lat": 1, "lon": 1, "id": 17}]})",
        // tags in every shape
        R"({"elements": [{"type": "way", "id": 1, "nodes": 5, "tags": [1, 2]},
            {"type": "way", "id": 2, "nodes": [1, 2], "tags": {"highway": "primary", "lanes": 2}},
            {"type": "way", "id": 3, "tags": {"highway": "primary", "lanes": 2.0}},
            {"type": "way", "id": 4, "tags": {"highway": "primary", "lanes": 2.5}},
            {"type": "way", "id": 5, "tags": {"highway": "primary", "lanes": 5000000000}},
            {"type": "way", "id": 6, "tags": {"highway": "primary", "lanes": "2;3"}},
            {"type": "way", "id": 7, "tags": {"highway": "primary", "lanes": null}},
            {"type": "way", "id": 8, "tags": {"highway": "primary", "lanes": [4]}},
            {"type": "way", "id": 9, "tags": {"highway": "primary", "lanes": {"n": 4}}},
            {"type": "way", "id": 10, "tags": {"highway": "primary", "lanes": true}},
            {"type": "way", "id": 11, "tags": {"highway": "secondary", "lanes": "-1", "oneway": "y\u0065s"}},
            {"type": "way", "id": 12, "tags": {"highway": ["primary"], "oneway": true, "name": 7}},
            {"type": "way", "id": 13, "tags": {"highway": "tertiary", "name": "a\"b\\c\u0001\ud800"}},
            {"type": "way", "id": 14, "tags": {"highway": "primary"}, "tags": {"name": "second"}},
            {"type": "way", "id": 15, "tags": {"highway": "motorway", "highway": "primary", "lanes": "1", "lanes": "x"}},
            {"type": "way", "id": 16, "nodes": [1], "nodes": [2, 3], "tags": {"x": {"y": [[], {}]}, "highway": "primary"}},
            {"type": "way", "id": 2, "nodes": [9], "tags": {"highway": "primary"}}]})",
        // the last "elements" counts
        R"({"elements": [{"type": "node", "id": 1, "lat": 1, "lon": 1}], "elements": [{"type": "node", "id": 2, "lat": 2, "lon": 2}]})",
        R"({"elements": 5, "elements": [{"type": "node", "id": 2, "lat": 2, "lon": 2}]})",
    };
    for (const QByteArray& answer : answers) {
        // Class 3 lets every way through and class 2 only the major roads, so each answer is
        // compared with and without the filter.
        for (const int roadClass : {3, 2}) {
            SCOPED_TRACE(answer.left(60).toStdString() + " class " + std::to_string(roadClass));
            std::map<qint64, OsmNode> wantNodes;
            std::map<qint64, OsmWay> wantWays;
            readWithQt(answer, roadClass, &wantNodes, &wantWays);
            TileNetRawData raw(OsmArea(), roadClass);
            QString error;
            ASSERT_TRUE(raw.readAnswer(answer, &error)) << error.toStdString();
            // Equal sizes together with every wanted id being present prove that both maps hold
            // the same ids, so no separate search for surplus nodes is needed.
            ASSERT_EQ(raw.nodes.size(), wantNodes.size());
            for (const auto& n : wantNodes) {
                ASSERT_TRUE(raw.nodes.count(n.first)) << n.first;
                const OsmNode& got = raw.nodes.at(n.first);
                // Compared exactly and not within a tolerance: the streaming reader has to arrive
                // at the same double as Qt, down to the last bit.
                EXPECT_EQ(got.lat, n.second.lat) << n.first;
                EXPECT_EQ(got.lon, n.second.lon) << n.first;
            }
            ASSERT_EQ(raw.ways.size(), wantWays.size());
            for (const auto& w : wantWays) {
                // Checked before at(), which would throw for a missing id and hide which way it
                // was.
                ASSERT_TRUE(raw.ways.count(w.first)) << w.first;
                const OsmWay& got = raw.ways.at(w.first);
                EXPECT_EQ(got.nodeIds, w.second.nodeIds) << w.first;
                EXPECT_EQ(got.laneCount, w.second.laneCount) << w.first;
                EXPECT_EQ(got.highway, w.second.highway) << w.first;
                EXPECT_EQ(got.oneWay, w.second.oneWay) << w.first;
                EXPECT_EQ(got.name, w.second.name) << w.first;
            }
        }
    }
}

TEST(OsmRawData, RefusalsCarryTheWholeDocumentReadingsMessages)
{
    // Texts that are not valid JSON, as opposed to the table further down, whose entries are
    // mostly valid JSON of the wrong shape. 1025 nested arrays are one level too many.
    const QByteArray broken[] = {
        "<html>504 Gateway Timeout</html>",
        kRichAnswer.left(kRichAnswer.size() / 2),
        "{\"elements\": [1,]}",
        "{\"elements\": [\"\xff\"]}",
        "{\"elements\": []} trailing",
        nested(1025, false),
    };
    for (const QByteArray& text : broken) {
        SCOPED_TRACE(text.left(60).toStdString());
        QJsonParseError e;
        QJsonDocument::fromJson(text, &e);
        TileNetRawData raw(OsmArea(), 3);
        QString error;
        EXPECT_FALSE(raw.readAnswer(text, &error));
        // The expected message is put together from Qt's own error text and offset at run time, so
        // the reader has to report the same position as Qt and the test does not depend on Qt's
        // wording.
        EXPECT_EQ(error, QStringLiteral("Failed to create QJsonDocument from data. (%1 at byte %2)")
                             .arg(e.errorString())
                             .arg(e.offset));
        // Nothing read before the error may remain. The halved kRichAnswer contains node 1
        // complete before the cut, so a reader that stored elements as it went and did not drop
        // them again would fail here.
        EXPECT_TRUE(raw.nodes.empty() && raw.ways.empty());
    }
    // These refusals have fixed messages. In the fourth entry the last "elements" is null and
    // overrides the valid empty array before it; in the last one white space alone gets its own
    // message instead of Qt's parse error.
    const struct
    {
        QByteArray text;
        QString error;
    } refused[] = {
        {"[{\"elements\": []}]", "Failed to create QJsonDocument from data. (not an object at byte 0)"},
        {"{\"remark\": \"runtime error\"}", "The Overpass answer holds no \"elements\" array."},
        {"{\"elements\": {\"a\": []}}", "The Overpass answer holds no \"elements\" array."},
        {"{\"elements\": [], \"elements\": null}", "The Overpass answer holds no \"elements\" array."},
        {" \n", "The Overpass answer is empty."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text.toStdString());
        TileNetRawData raw(OsmArea(), 3);
        QString error;
        EXPECT_FALSE(raw.readAnswer(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(OsmRoadFile, NumbersAreWrittenAsQtWritesThem)
{
    // Chosen by hand for the borders: both zeros, the sizes around which the shortest text changes
    // between plain and exponent form, and the smallest and largest doubles.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  1e4,
                                  1e5,
                                  1e6,
                                  1.5e6,
                                  1.5e7,
                                  123456,
                                  1234567,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1e21,
                                  1e22,
                                  1e23,
                                  0.1,
                                  0.0001,
                                  1e-5,
                                  1.5e-5,
                                  0.00015,
                                  1e-100,
                                  1e100,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  -12958345.123456789,
                                  4.4346573e6,
                                  95200000,
                                  600000};
    // The fixed seed gives the same sequence on every run, so a value that fails can be met again.
    std::mt19937_64 random(20261229);
    for (int i = 0; i < 200000; ++i) {
        uint64_t bits = random();
        double d;
        // Random bits read as a double spread over the whole range of exponents, which a uniform
        // distribution would hardly reach. memcpy is the permitted way to reinterpret them;
        // infinities and NaN also come up this way and are left out, as JSON cannot express them.
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            values.push_back(d);
        // The shift leaves 53 random bits, and dividing by 2 to the 53rd gives a fraction from 0
        // to below 1 with no rounding. ldexp() then scales it by a power of two from -80 to 79.
        const double scaled = std::ldexp(double(random() >> 11) / 9007199254740992.0, int(random() % 160) - 80);
        values.push_back(scaled);
        // Whole numbers, and a negative zero whenever the scaled value rounds to 0.
        values.push_back(-std::round(scaled));
        // Values with at most three decimals, from -2000000 to 1999999.999, where the shortest
        // text is much shorter than 17 digits.
        values.push_back(double(int64_t(random() % 4000000000) - 2000000000) / 1000.0);
    }
    for (const double d : values) {
        char text[40];
        // The text is used only through the returned length, so no closing NUL is expected. Forty
        // bytes are ample: the longest shortest form, such as -1.7976931348623157e+308, has 24
        // characters.
        const int n = JsonTextWriter::shortestText(d, text);
        ASSERT_EQ(QByteArray(text, n), QByteArray::number(d, 'g', QLocale::FloatingPointShortest))
            << QByteArray::number(d, 'g', 17).constData();
    }
}

class OsmRoadFileTest : public kovatest::Test
{
protected:
    QString path(const QString& name) const { return QDir(kovatest::tempRoot()).filePath(name); }
    // A fixture that cannot be opened gives an empty array and no error, so a test must check for
    // emptiness before it compares anything.
    static QByteArray fixture(const char* name)
    {
        QFile f(QStringLiteral(KOVA_TEST_FIXTURES "/osm/") + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The whole download side of the bench (the whole earth as the area), with a fixed creation time.
    bool writeRoadFile(const QByteArray& answer, const QString& file, QString* error)
    {
        // The order of the steps matters: the answer is read, then process() works on the maps,
        // and only then are they moved into the graph. raw must not be used after that move.
        const OsmArea area = OsmArea::fromCorners(-180, -85, 180, 85);
        TileNetRawData raw(area, 3);
        if (!raw.readAnswer(answer, error))
            return false;
        raw.process();
        TileNetGraph graph(area, std::move(raw.nodes), std::move(raw.ways));
        // Has to be set before write(): the time of the run would otherwise make the file differ
        // from the fixture each time.
        graph.createdTime = QStringLiteral("2000-01-01 00:00:00");
        // && stops at the first step that fails, so *error keeps that step's message and no file
        // is written after a failed build().
        return graph.build(error) && graph.write(file, error);
    }

    // GoogleTest creates a new fixture object for every test, so the tables start fresh in each
    // test but persist between several reads within one.
    TileNetAnalyser mAnalyser;
};

TEST_F(OsmRoadFileTest, RoadFileHasTheEarlierWritersBytes)
{
    // grid_roads.json was written from grid_answer.json (a 4 x 4 grid with missing nodes and names
    // with quotes, back slashes, control and Chinese characters) by the writer before this one.
    const QByteArray answer = fixture("grid_answer.json");
    const QByteArray want = fixture("grid_roads.json");
    // Without these checks a missing fixture would appear as a confusing difference in the bytes
    // further down.
    ASSERT_FALSE(answer.isEmpty());
    ASSERT_FALSE(want.isEmpty());
    QString error;
    ASSERT_TRUE(writeRoadFile(answer, path("roads.json"), &error)) << error.toStdString();
    QFile f(path("roads.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    EXPECT_EQ(got.size(), want.size());
    // Compared as a bool so that a failure prints the offset of the first difference and not both
    // files. The form of mismatch() with two end iterators also copes with files of unequal
    // length, where it stops at the end of the shorter one.
    EXPECT_TRUE(got == want) << "first difference at byte "
                             << std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin();
}

TEST_F(OsmRoadFileTest, ReadingGivesTheTablesOfQtsReader)
{
    // Reads the stored fixture and not the file written by the test before, so neither test
    // depends on the other having run.
    const QString file = QStringLiteral(KOVA_TEST_FIXTURES "/osm/grid_roads.json");
    QString error;
    ASSERT_TRUE(mAnalyser.readRoadFile(file, &error)) << error.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(fixture("grid_roads.json")).object();
    const QJsonObject nodes = root["nodes_data"].toObject(), edges = root["edges_data"].toObject();
    ASSERT_EQ(mAnalyser.nodes().size(), nodes.size());
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        const RoadNode& n = mAnalyser.nodes()[it.key()];
        const QJsonObject o = it.value().toObject();
        EXPECT_EQ(n.id, it.key());
        EXPECT_EQ(n.x, o["loc"].toArray()[0].toDouble());
        EXPECT_EQ(n.y, o["loc"].toArray()[1].toDouble());
        // The file holds ids as numbers while the tables hold them as text, so each one is
        // converted before the lists are compared; their order has to agree as well.
        QStringList adjacent;
        for (const QJsonValue& e : o["adjacent_edge_id_list"].toArray())
            adjacent << QString::number(e.toInt());
        EXPECT_EQ(n.adjacentEdgeIds, adjacent);
    }
    ASSERT_EQ(mAnalyser.edges().size(), edges.size());
    for (auto it = edges.begin(); it != edges.end(); ++it) {
        // value() gives a null pointer for an unknown id, which the ASSERT catches before the edge
        // is dereferenced.
        const RoadEdgePtr e = mAnalyser.edges().value(it.key());
        ASSERT_TRUE(e) << it.key().toStdString();
        const QJsonObject o = it.value().toObject();
        QPolygonF geometry;
        for (const QJsonValue& p : o["geometry"].toArray())
            geometry << QPointF(p.toArray()[0].toDouble(), p.toArray()[1].toDouble());
        EXPECT_EQ(e->geometry, geometry);
        EXPECT_EQ(e->name, o["name"].toString());
        EXPECT_EQ(e->highway, o["highway"].toString());
        EXPECT_EQ(e->startNodeId, QString::number(o["start_node_id"].toInt()));
        EXPECT_EQ(e->endNodeId, QString::number(o["end_node_id"].toInt()));
        EXPECT_EQ(e->isOneWay, o["is_oneway"].toBool());
        EXPECT_EQ(e->numLanes, o["lane_count"].toInt());
    }
    EXPECT_EQ(mAnalyser.otherData(), root["other_data"].toObject().toVariantMap());
    // Makes sure that the fixture really contains a name with an escaped quote and back slash; the
    // comparison of names above would otherwise pass without ever having met an escape.
    EXPECT_TRUE(std::any_of(edges.begin(), edges.end(), [](const QJsonValue& e) {
        return e.toObject()["name"].toString() == "Quote \" and \\ back";
    }));
}

TEST_F(OsmRoadFileTest, RepeatedAndOddMembersReadAsQtReadsThem)
{
    const QString file = path("odd.json");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first "nodes_data" is replaced by the second; node "2"'s bad first entry by a good one.
    f.write(R"({"other_data": {"a": [1, {"b": null}], "c": 1.5}, "nodes_data": {"9": {"loc": [1]}},
        "nodes_data": {"2": {"loc": []}, "1": {"loc": [1.5, "x", 3], "adjacent_edge_id_list": [2.7, "4", null]},
        "2": {"loc": [0, 1e3]}, "\u0033": {"loc": [4, 5]}},
        "edges_data": {"1": {"geometry": [[0, 0], [3, 4]], "lane_count": 2.5, "is_oneway": 1, "name": "\ud840\udc00"},
        "2": {"geometry": [[0, 0, 9], [6, 8]], "lane_count": 3.0, "start_node_id": 2.9, "is_oneway": true}}})");
    // Closing flushes the text to disk; readRoadFile() opens the file again by its name and could
    // otherwise find it incomplete.
    f.close();
    QString error;
    ASSERT_TRUE(mAnalyser.readRoadFile(file, &error)) << error.toStdString();
    EXPECT_EQ(mAnalyser.nodes().keys(), (QStringList{"1", "2", "3"}));
    // A coordinate that is not a number reads as 0, and the third entry of "loc" is ignored.
    EXPECT_EQ(mAnalyser.nodes()["1"].y, 0.0);
    // From [2.7, "4", null]: a fraction is cut to 2, while the text "4" is not converted and gives
    // 0, as does null.
    EXPECT_EQ(mAnalyser.nodes()["1"].adjacentEdgeIds, (QStringList{"2", "0", "0"}));
    EXPECT_EQ(mAnalyser.nodes()["2"].y, 1000.0);
    // A lane count follows another rule than the ids: 2.5 is not whole and gives 0 rather than 2,
    // while 3.0 on the other edge counts as 3.
    EXPECT_EQ(mAnalyser.edges()["1"]->numLanes, 0);
    // The number 1 is not taken for true; only a JSON true makes an edge one-way.
    EXPECT_FALSE(mAnalyser.edges()["1"]->isOneWay);
    EXPECT_EQ(mAnalyser.edges()["1"]->name, QString::fromUtf8("\xf0\xa0\x80\x80"));
    EXPECT_EQ(mAnalyser.edges()["2"]->numLanes, 3);
    EXPECT_EQ(mAnalyser.edges()["2"]->startNodeId, "2");
    // From (0, 0) to (6, 8) the length is 10; the 9 in the first point plays no part.
    EXPECT_DOUBLE_EQ(mAnalyser.edges()["2"]->length, 10);
    EXPECT_EQ(mAnalyser.otherData(),
              QJsonDocument::fromJson(R"({"a": [1, {"b": null}], "c": 1.5})").object().toVariantMap());

    // The first damaged node in key order is named, whatever the order in the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Keys are ordered as text, so "10" comes before "7". Node 7 is damaged too, having only one
    // coordinate, and stands first in the file, yet node 10 is the one reported.
    f.write(R"({"nodes_data": {"7": {"loc": [1]}, "10": {}, "8": {"loc": [1, 2]}}})");
    f.close();
    EXPECT_FALSE(mAnalyser.readRoadFile(file, &error));
    EXPECT_TRUE(error.endsWith("node 10 has no position")) << error.toStdString();
    // The same analyser held three nodes from the successful read above, so this shows that a
    // refused file also clears the earlier tables.
    EXPECT_TRUE(mAnalyser.nodes().isEmpty());
}

TEST_F(OsmRoadFileTest, NamesBeyondTheBasicPlaneSurviveTheRoadFile)
{
    // The earlier writer wrote each half of a surrogate pair on its own, as "?".
    const QByteArray answer = R"({"elements": [{"type": "node", "id": 1, "lat": 39.9, "lon": 116.3},
        {"type": "node", "id": 2, "lat": 39.9, "lon": 116.301},
        {"type": "way", "id": 1, "nodes": [1, 2], "tags": {"highway": "primary", "name": "\ud840\udc00路 😀"}}]})";
    QString error;
    ASSERT_TRUE(writeRoadFile(answer, path("plane.json"), &error)) << error.toStdString();
    ASSERT_TRUE(mAnalyser.readRoadFile(path("plane.json"), &error)) << error.toStdString();
    ASSERT_EQ(mAnalyser.edges().size(), 1);
    EXPECT_EQ(mAnalyser.edges().first()->name, QString::fromUtf8("\xf0\xa0\x80\x80路 😀"));
}

// A lane count past the import's bound would make the analysis build lane maps of billions of
// entries: the "lanes" tag of the answer is then not usable (the class default stands, as for
// "2;3"), and a road file holding one, or a point off the projection's plane, is refused naming
// the edge or node.
TEST_F(OsmRoadFileTest, LaneCountsAndCoordinatesPastTheirBoundsAreNotImported)
{
    // The class default for "residential" is 1, so an expected 1 means that the tag was not used.
    // 100 is the last count accepted and 101 the first refused, and numbers are held to the same
    // bounds as text.
    const struct
    {
        const char* lanes; // the tag's JSON value
        int expected;
    } tags[] = {
        {"\"2\"", 2},      {"\"100\"", 100}, {"\"101\"", 1}, {"\"1000000\"", 1}, {"\"2147483647\"", 1},
        {"2147483647", 1}, {"\"0\"", 1},     {"\"-3\"", 1},  {"1e300", 1},       {"4", 4},
    };
    for (const auto& c : tags) {
        SCOPED_TRACE(c.lanes);
        const QByteArray answer = QByteArray(R"({"elements": [{"type": "node", "id": 1, "lat": 39.9, "lon": 116.3},
            {"type": "node", "id": 2, "lat": 39.9, "lon": 116.301},
            {"type": "way", "id": 7, "nodes": [1, 2], "tags": {"highway": "residential", "oneway": "yes", "lanes": )") +
                                  c.lanes + "}}]}";
        TileNetRawData raw(OsmArea::fromCorners(-180, -85, 180, 85), 3);
        QString error;
        ASSERT_TRUE(raw.readAnswer(answer, &error)) << error.toStdString();
        ASSERT_EQ(raw.ways.size(), 1u);
        EXPECT_EQ(raw.ways.begin()->second.laneCount, c.expected);
    }

    // Here a count of 0 is accepted, unlike in the tags above, and -1 is refused. The coordinate
    // 20037508 still lies inside the plane in both directions, while 3e7 and 4e7 do not.
    const struct
    {
        const char* edge3; // members of edge "3"
        const char* node9; // members of node "9"
        const char* named; // the end of the refusal, or "" when the file is read
    } files[] = {
        {R"("geometry": [[0, 0], [30, 40]], "lane_count": 100)", R"("loc": [5, 5])", ""},
        {R"("geometry": [[0, 0], [30, 40]], "lane_count": 0)", R"("loc": [-20037508, 20037508])", ""},
        {R"("geometry": [[0, 0], [30, 40]], "lane_count": 101)", R"("loc": [5, 5])", "edge 3 has 101 lanes"},
        {R"("geometry": [[0, 0], [30, 40]], "lane_count": 2147483647)", R"("loc": [5, 5])",
         "edge 3 has 2147483647 lanes"},
        {R"("geometry": [[0, 0], [30, 40]], "lane_count": -1)", R"("loc": [5, 5])", "edge 3 has -1 lanes"},
        {R"("geometry": [[0, 0], [1e300, 40]], "lane_count": 2)", R"("loc": [5, 5])", "edge 3 lies outside"},
        {R"("geometry": [[-1e300, 0], [30, 40]], "lane_count": 2)", R"("loc": [5, 5])", "edge 3 lies outside"},
        {R"("geometry": [[0, 0], [30, 4e7]], "lane_count": 2)", R"("loc": [5, 5])", "edge 3 lies outside"},
        {R"("geometry": [[0, 0], [30, 40]], "lane_count": 2)", R"("loc": [1e300, 5])", "node 9 lies outside"},
        {R"("geometry": [[0, 0], [30, 40]], "lane_count": 2)", R"("loc": [5, -3e7])", "node 9 lies outside"},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(std::string(c.edge3) + " / " + c.node9);
        QFile f(path("bounds.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Edge "2" is valid in every case and comes before edge "3", so a refusal is met after the
        // reader has already gone through good entries.
        f.write(QByteArray(R"({"nodes_data": {"9": {)") + c.node9 +
                R"(}}, "edges_data": {"2": {"geometry": [[0, 0], [3, 4]], "lane_count": 1}, "3": {)" + c.edge3 + "}}}");
        f.close();
        QString error;
        const bool read = mAnalyser.readRoadFile(path("bounds.json"), &error);
        if (QByteArray(c.named).isEmpty()) {
            EXPECT_TRUE(read) << error.toStdString();
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(error.contains(QLatin1String(c.named))) << error.toStdString();
        // The whole file is refused, not only the bad entry: node 9 and edge 2 must be absent as
        // well. The accepted cases come first, so the first refusal also has filled tables to
        // clear.
        EXPECT_TRUE(mAnalyser.nodes().isEmpty() && mAnalyser.edges().isEmpty());
    }
}

TEST_F(OsmRoadFileTest, RoadFileAboveTwoGigabytesIsRefusedUnread)
{
    // A sparse file: no disk space is used.
    QFile f(path("huge.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The cast comes before the shift because 3 << 30 does not fit a 32-bit int; as qint64 it
    // gives 3221225472 bytes.
    ASSERT_TRUE(f.resize(qint64(3) << 30));
    f.close();
    QString error;
    // EXPECT and not ASSERT from here on, so that a failure still reaches the removal of the file
    // at the end.
    EXPECT_FALSE(mAnalyser.readRoadFile(path("huge.json"), &error));
    EXPECT_TRUE(error.contains("more than 2 GB")) << error.toStdString();
    QFile::remove(path("huge.json"));
}

} // namespace
