/*
 * Reads JSON in place, one token at a time, and follows the results of Qt's reader without
 * building a tree. A caller runs beginDocument(), then nextMember() or nextItem() in each
 * container until it returns false, with readValue() or skipValue() after each true, and
 * endDocument() last. mFirst and mIsObject are parallel stacks of the open containers. Keys and
 * values land in members that later reads overwrite, and the text must outlive the reader because
 * it is not copied. Once mFailed is set, further steps fail too.
 */
#include "JsonStreamReader.h"

#include <QJsonDocument>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kNestingLimit = 1024; // Qt's reader refuses the 1,025th nested container

bool isBlank(char c)
{
    // JSON allows just these four; isspace() would also take form feed and vertical tab.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Negative marks a bad digit; readString() tests for it before hex4() combines the digits.
    return -1;
}

// Length of the well-formed UTF-8 sequence of more than one byte at p (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0.
int utf8SequenceLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned char c = p[0];
    // Tests the bound before the byte, so a sequence cut off by the end of the text is refused
    // without reading past it.
    auto cont = [&](int i, unsigned char lo = 0x80, unsigned char hi = 0xbf) {
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    if (c >= 0xc2 && c <= 0xdf)
        return cont(1) ? 2 : 0;
    // With e0 a second byte below a0 would encode something under U+0800, which has a shorter
    // form.
    if (c == 0xe0)
        return cont(1, 0xa0) && cont(2) ? 3 : 0;
    if ((c >= 0xe1 && c <= 0xec) || c == 0xee || c == 0xef)
        return cont(1) && cont(2) ? 3 : 0;
    // With ed a second byte from a0 up would start the surrogates at U+D800.
    if (c == 0xed)
        return cont(1, 0x80, 0x9f) && cont(2) ? 3 : 0;
    if (c == 0xf0)
        return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xf1 && c <= 0xf3)
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xf4)
        return cont(1, 0x80, 0x8f) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// U+20AC becomes e2 82 ac. A lone surrogate is not filtered out: 0xd83d takes the three-byte
// branch and becomes ed a0 bd.
void appendUtf8(std::string& out, uint code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xc0 | (code >> 6));
        out += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    } else {
        out += char(0xf0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3f));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    }
}

// The character of a one-letter escape; Qt's reader takes an unknown letter as itself.
char escapedChar(char c)
{
    switch (c) {
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return c;
    }
}

// Qt's reader takes a back slash before a byte of 0x80 or more as an escape of that byte read as a
// negative character, which it writes as these two UTF-16 units; the bytes after it are read on as usual.
std::array<ushort, 2> escapedHighByte(uchar b)
{
    // For 0xe9 the negative character widens to 0xffffffe9. Split like a surrogate pair, the high
    // unit is 0xd7c0 + 0x3fffff, cut to 16 bits as 0xd7bf, and the low unit is 0xdc00 + 0x3e9 =
    // 0xdfe9.
    return {ushort(0xd7bf), ushort(0xdf00 | b)};
}

ushort hex4(const char* p)
{
    // The digits must have been checked already, as a -1 from hexValue() would spoil the result.
    return ushort((hexValue(p[0]) << 12) | (hexValue(p[1]) << 8) | (hexValue(p[2]) << 4) | hexValue(p[3]));
}

// Qt keeps a number as an integer when it has no fraction and fits; -0 becomes 0.
bool holdsInteger(double d, qint64* n)
{
    // The upper bound is exclusive because 2^63 itself does not fit a qint64, while -2^63 does.
    // The range is tested before the cast, which would be undefined outside it; the negated form
    // also rejects NaN.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d)
        return false;
    *n = qint64(d);
    return true;
}

} // namespace

JsonStreamReader::JsonStreamReader(const char* data, qint64 size) : mBegin(data), mPos(data), mEnd(data + size)
{
    mFirst.reserve(16);
    mIsObject.reserve(16);
}

bool JsonStreamReader::fail()
{
    // Returns false so that callers can fail and return in one statement.
    mFailed = true;
    return false;
}

inline bool JsonStreamReader::skipBlanks()
{
    while (mPos < mEnd && isBlank(*mPos))
        ++mPos;
    return mPos < mEnd;
}

bool JsonStreamReader::enter(Type type)
{
    // Tested before the push, so 1024 open containers are accepted and the next one fails.
    if (mFirst.size() >= kNestingLimit)
        return fail();
    ++mPos;
    // 1 means that no element has been asked for yet, so separator() will not expect a comma.
    mFirst.push_back(1);
    mIsObject.push_back(type == Type::Object);
    return true;
}

JsonStreamReader::Type JsonStreamReader::beginDocument()
{
    // A UTF-8 byte order mark is skipped, but only at the very start.
    if (mEnd - mPos >= 3 && std::memcmp(mPos, "\xef\xbb\xbf", 3) == 0)
        mPos += 3;
    if (!skipBlanks() || (*mPos != '{' && *mPos != '['))
        return fail(), Type::Invalid;
    const Type type = *mPos == '{' ? Type::Object : Type::Array;
    enter(type);
    return type;
}

bool JsonStreamReader::endDocument()
{
    // Every container must have been read to its closing bracket; only blanks may follow the last
    // one.
    if (mFailed || !mFirst.empty())
        return fail();
    if (skipBlanks())
        return fail();
    return true;
}

bool JsonStreamReader::leaveAt(char close)
{
    // Reads *mPos unchecked: callers must have had true from skipBlanks().
    if (*mPos != close)
        return false;
    ++mPos;
    mFirst.pop_back();
    mIsObject.pop_back();
    return true;
}

bool JsonStreamReader::separator()
{
    // In [1,2] the first call only clears the flag, and the second consumes the comma.
    if (mFirst.back()) {
        mFirst.back() = 0;
        return true;
    }
    if (*mPos != ',')
        return fail();
    ++mPos;
    return true;
}

bool JsonStreamReader::nextMember()
{
    if (mFailed || mFirst.empty() || !mIsObject.back() || !skipBlanks())
        return fail();
    // The regular end also returns false; mFailed is what tells it from an error.
    if (leaveAt('}'))
        return false;
    if (!separator() || !skipBlanks() || *mPos != '"')
        return fail();
    ++mPos;
    if (!readString(&mKeyBuffer, &mKeyRawBegin, &mKeyRawEnd, &mKeyEscaped))
        return false;
    // Without escapes the key is a view into the text itself; with escapes it points into
    // mKeyBuffer, which a later escaped key overwrites.
    mKey = mKeyEscaped ? std::string_view(mKeyBuffer) : std::string_view(mKeyRawBegin, mKeyRawEnd - mKeyRawBegin);
    if (!skipBlanks() || *mPos != ':')
        return fail();
    ++mPos;
    return true;
}

bool JsonStreamReader::nextItem()
{
    if (mFailed || mFirst.empty() || mIsObject.back() || !skipBlanks())
        return fail();
    if (leaveAt(']'))
        return false;
    return separator();
}

JsonStreamReader::Type JsonStreamReader::readValue()
{
    if (mFailed || !skipBlanks())
        return fail(), Type::Invalid;
    // Does not look at what follows the word: in [truex] the x is refused by the next step, which
    // wants a comma or a bracket.
    auto literal = [this](const char* text, size_t length) {
        if (size_t(mEnd - mPos) < length || std::memcmp(mPos, text, length) != 0)
            return false;
        mPos += length;
        return true;
    };
    switch (*mPos) {
    case 'n':
        return literal("null", 4) ? Type::Null : (fail(), Type::Invalid);
    case 't':
        mBool = true;
        return literal("true", 4) ? Type::Bool : (fail(), Type::Invalid);
    case 'f':
        mBool = false;
        return literal("false", 5) ? Type::Bool : (fail(), Type::Invalid);
    case '"': {
        ++mPos;
        if (!readString(&mStringBuffer, &mStringRawBegin, &mStringRawEnd, &mStringEscaped))
            return Type::Invalid;
        mString = mStringEscaped ? std::string_view(mStringBuffer)
                                 : std::string_view(mStringRawBegin, mStringRawEnd - mStringRawBegin);
        return Type::String;
    }
    case '[':
        // Only opens the container; the caller then walks its contents or calls skipContainer().
        return enter(Type::Array) ? Type::Array : Type::Invalid;
    case '{':
        return enter(Type::Object) ? Type::Object : Type::Invalid;
    // Catches [1,] and [,1]: nextItem() has reported an item there, and its absence shows only
    // here.
    case ',':
    case ']':
    case '}':
        return fail(), Type::Invalid;
    default:
        // Any other character goes to the number reader, which refuses an empty span, so a stray
        // letter fails there.
        return readNumber() ? Type::Number : Type::Invalid;
    }
}

bool JsonStreamReader::skipContainer()
{
    // The container to skip is already open and counted in depth. Nested ones are pushed by
    // readValue() and popped by the same loop, so no recursion is needed; the loop ends when the
    // size falls to depth - 1. No announced value may still be waiting to be read.
    const size_t depth = mFirst.size();
    if (depth == 0)
        return fail();
    while (!mFailed && mFirst.size() >= depth) {
        const bool more = mIsObject.back() ? nextMember() : nextItem();
        if (more && readValue() == Type::Invalid)
            return false;
    }
    return !mFailed;
}

bool JsonStreamReader::skipValue()
{
    // Skipping still reads each token, so malformed input inside a skipped value is found.
    const Type type = readValue();
    if (type == Type::Array || type == Type::Object)
        return skipContainer();
    return type != Type::Invalid;
}

// mPos is just past the opening quote; the raw span between the quotes is kept, and a string with
// escapes is also decoded into the buffer.
bool JsonStreamReader::readString(std::string* buffer, const char** rawBegin, const char** rawEnd, bool* escaped)
{
    const char* const begin = mPos;
    const auto* p = reinterpret_cast<const unsigned char*>(mPos);
    const auto* end = reinterpret_cast<const unsigned char*>(mEnd);
    bool hasEscape = false;
    for (;;) {
        // Plain ASCII first, the common case.
        while (p < end && *p != '"' && *p != '\\' && *p < 0x80)
            ++p;
        // The text ended before a closing quote.
        if (p >= end) {
            mPos = mEnd;
            return fail();
        }
        if (*p == '"')
            break;
        if (*p == '\\') {
            hasEscape = true;
            if (p + 1 >= end) {
                mPos = reinterpret_cast<const char*>(p);
                return fail();
            }
            if (p[1] == 'u') {
                // Six bytes are needed for the whole escape, and the length is tested before the
                // digits are read.
                if (end - p < 6 || hexValue(p[2]) < 0 || hexValue(p[3]) < 0 || hexValue(p[4]) < 0 ||
                    hexValue(p[5]) < 0) {
                    mPos = reinterpret_cast<const char*>(p);
                    return fail();
                }
                p += 6;
            } else {
                // Stepping over both bytes keeps an escaped quote from ending the string and an
                // escaped back slash from starting another escape.
                p += 2;
            }
            continue;
        }
        const int n = utf8SequenceLength(p, end);
        if (n == 0) {
            mPos = reinterpret_cast<const char*>(p);
            return fail();
        }
        p += n;
    }
    const char* const stop = reinterpret_cast<const char*>(p);
    mPos = stop + 1;
    *rawBegin = begin;
    *rawEnd = stop;
    *escaped = hasEscape;
    // The buffer keeps its old contents here; the caller uses the raw span instead.
    if (!hasEscape)
        return true;
    buffer->clear();
    // The second pass needs no bounds or digit checks of its own for an escape, because the first
    // pass has verified each one up to stop.
    for (const char* q = begin; q < stop;) {
        if (*q != '\\') {
            *buffer += *q++;
            continue;
        }
        if (uchar(q[1]) >= 0x80) {
            for (const ushort unit : escapedHighByte(uchar(q[1])))
                appendUtf8(*buffer, unit);
            q += 2;
            continue;
        }
        if (q[1] != 'u') {
            *buffer += escapedChar(q[1]);
            q += 2;
            continue;
        }
        uint code = hex4(q + 2);
        q += 6;
        if (code >= 0xd800 && code < 0xdc00 && stop - q >= 6 && q[0] == '\\' && q[1] == 'u') {
            const uint low = hex4(q + 2);
            if (low >= 0xdc00 && low < 0xe000) {
                code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                q += 6;
            }
        }
        appendUtf8(*buffer, code);
    }
    return true;
}

// Expects a span that readString() has accepted, since escapes are read here without checks. Plain
// stretches between escapes are converted in one go, with run marking where the current stretch
// began.
QString JsonStreamReader::decodeString(const char* begin, const char* end)
{
    QString out;
    // The byte count is enough: no sequence or escape makes more UTF-16 units than it has bytes.
    out.reserve(int(end - begin));
    const char* run = begin;
    for (const char* q = begin; q < end;) {
        if (*q != '\\') {
            ++q;
            continue;
        }
        if (q > run)
            out += QString::fromUtf8(run, int(q - run));
        if (uchar(q[1]) >= 0x80) {
            for (const ushort unit : escapedHighByte(uchar(q[1])))
                out += QChar(unit);
            q += 2;
        } else if (q[1] == 'u') {
            // Surrogate halves need no joining, as two units appended in turn already form the
            // pair in a QString.
            out += QChar(hex4(q + 2));
            q += 6;
        } else {
            out += QLatin1Char(escapedChar(q[1]));
            q += 2;
        }
        run = q;
    }
    if (end > run)
        out += QString::fromUtf8(run, int(end - run));
    return out;
}

// Decodes from the raw span and not from the UTF-8 buffer, because a lone surrogate stored there
// would not survive fromUtf8().
QString JsonStreamReader::keyString() const
{
    if (!mKeyEscaped)
        return QString::fromUtf8(mKeyRawBegin, int(mKeyRawEnd - mKeyRawBegin));
    return decodeString(mKeyRawBegin, mKeyRawEnd);
}

QString JsonStreamReader::string() const
{
    if (!mStringEscaped)
        return QString::fromUtf8(mStringRawBegin, int(mStringRawEnd - mStringRawBegin));
    return decodeString(mStringRawBegin, mStringRawEnd);
}

// Qt's number grammar: an optional minus, a single zero or any run of digits (none too), an optional
// fraction of any digits, an optional exponent of any digits; what the span then means is decided
// by the conversion, as in Qt (".5" and "1." are numbers, "-" and "1e" are not).
bool JsonStreamReader::readNumber()
{
    const char* const start = mPos;
    const char* p = mPos;
    if (p < mEnd && *p == '-')
        ++p;
    const char* const intBegin = p;
    // After a leading zero no more digits are taken: in [01] the number is 0, and the 1 then fails
    // as a missing comma.
    if (p < mEnd && *p == '0') {
        ++p;
    } else {
        while (p < mEnd && isDigit(*p))
            ++p;
    }
    const char* const intEnd = p;
    bool isInt = true;
    bool hasFraction = false, hasExponent = false;
    const char* fracBegin = p;
    if (p < mEnd && *p == '.') {
        hasFraction = true;
        fracBegin = ++p;
        while (p < mEnd && isDigit(*p)) {
            isInt = isInt && *p == '0';
            ++p;
        }
    }
    const char* const fracEnd = p;
    if (p < mEnd && (*p == 'e' || *p == 'E')) {
        hasExponent = true;
        isInt = false;
        ++p;
        if (p < mEnd && (*p == '-' || *p == '+'))
            ++p;
        while (p < mEnd && isDigit(*p))
            ++p;
    }
    mPos = p;
    if (p >= mEnd) // a number cannot end a document
        return fail();
    const int intDigits = int(intEnd - intBegin);
    // Eighteen digits stay below 10^18 and cannot overflow a qint64, whose limit is about 9.22 *
    // 10^18. Longer numbers go through the checked conversion below.
    if (!hasFraction && !hasExponent && intDigits > 0 && intDigits <= 18) {
        qint64 n = 0;
        for (const char* q = intBegin; q < intEnd; ++q)
            n = n * 10 + (*q - '0');
        mInteger = start == intBegin ? n : -n;
        mIsInteger = true;
        mNumber = double(mInteger);
        return true;
    }
    // Fast way for plain fractions with digits on both sides of the point. The whole span must be
    // consumed; otherwise Qt's conversion further down decides.
    if (hasFraction && !hasExponent && intDigits > 0 && fracEnd > fracBegin) {
        double d = 0;
        const auto r = std::from_chars(start, p, d);
        if (r.ec == std::errc() && r.ptr == p) {
            mNumber = d;
            // 2.0 is held as the integer 2, while 2.5 stays a double only.
            mIsInteger = holdsInteger(d, &mInteger);
            return true;
        }
    }
    const QByteArray text(start, int(p - start)); // Qt's conversions want the end marked
    bool ok = false;
    if (isInt) {
        const qint64 n = text.toLongLong(&ok);
        if (ok) {
            mInteger = n;
            mIsInteger = true;
            mNumber = double(n);
            return true;
        }
    }
    // Reached by exponents, by forms such as .5 and by integers too long for a qint64. 1e3 ends up
    // as the integer 1000; a 20-digit number without leading zeros remains a double.
    const double d = text.toDouble(&ok);
    if (!ok)
        return fail();
    mNumber = d;
    mIsInteger = holdsInteger(d, &mInteger);
    return true;
}

// Takes the value kept by the last readValue(), so it must be called before the next one. A type
// that is not a scalar gives null, like Null itself.
QJsonValue JsonStreamReader::scalarValue(Type type) const
{
    switch (type) {
    case Type::Bool:
        return QJsonValue(mBool);
    case Type::Number:
        return mIsInteger ? QJsonValue(mInteger) : QJsonValue(mNumber);
    case Type::String:
        return QJsonValue(string());
    default:
        return QJsonValue(QJsonValue::Null);
    }
}

QJsonParseError JsonStreamReader::qtError(const QByteArray& text, qint64 failedAt)
{
    QJsonParseError error;
    // Parses the whole text again with Qt just to obtain its error code and offset.
    QJsonDocument::fromJson(text, &error);
    // Qt found nothing wrong although this reader stopped, so the caller still gets an error,
    // placed where the reader failed.
    if (error.error == QJsonParseError::NoError) {
        error.error = QJsonParseError::IllegalValue;
        error.offset = int(failedAt);
    }
    return error;
}
