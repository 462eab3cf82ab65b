/*
 * Gathers JSON text in a memory buffer and passes it to the device in pieces of about one
 * megabyte. Every key, value and opening bracket first goes through separate(), which writes the
 * comma, line break and indentation that its place calls for. That place is known from a stack
 * with one flag per open container and from a mark set between a key and its value. A failed write
 * is only remembered, so the caller must end with finish(), which writes the rest and reports the
 * outcome.
 */
#include "JsonTextWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kFlushBytes = 1 << 20;

} // namespace

JsonTextWriter::JsonTextWriter(QIODevice& device) : mDevice(device)
{
    // The room above the flush limit lets an ordinary value cross the limit without the buffer
    // being reallocated; a longer string still makes it grow.
    mBuf.reserve(kFlushBytes + 4096);
}

void JsonTextWriter::indent()
{
    mBuf.append(4 * mFirst.size(), ' ');
}

void JsonTextWriter::separate()
{
    // The value after a key stays on the key's line, so the mark is used up here and neither comma
    // nor line break is written.
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    if (mFirst.empty())
        return;
    if (!mFirst.back())
        mBuf += ',';
    mFirst.back() = 0;
    mBuf += '\n';
    indent();
}

// separate() must run before the push: the comma and indentation belong to the enclosing
// container, not to the new one.
void JsonTextWriter::open(char c)
{
    separate();
    mBuf += c;
    mFirst.push_back(1);
}

void JsonTextWriter::close(char c)
{
    // Popping first puts the closing bracket at the indentation of the line that opened it. There
    // must be an open container; an empty one still closes on a line of its own.
    mFirst.pop_back();
    mBuf += '\n';
    indent();
    mBuf += c;
    flushIfFull();
}

void JsonTextWriter::key(const char* k, size_t length)
{
    separate();
    mBuf += '"';
    mBuf.append(k, length);
    mBuf += "\": ";
    mAfterKey = true;
}

void JsonTextWriter::number(double d)
{
    separate();
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(d)) {
        mBuf += "null";
    } else {
        char text[40];
        mBuf.append(text, shortestText(d, text));
    }
    flushIfFull();
}

void JsonTextWriter::integer(qint64 v)
{
    separate();
    // The longest qint64, the lowest negative one, takes 20 characters; to_chars adds no
    // terminator, so the length comes from r.ptr.
    char text[24];
    const auto r = std::to_chars(text, text + sizeof text, v);
    mBuf.append(text, r.ptr - text);
    flushIfFull();
}

void JsonTextWriter::boolean(bool b)
{
    separate();
    mBuf += b ? "true" : "false";
    flushIfFull();
}

void JsonTextWriter::string(const QString& s)
{
    separate();
    mBuf += '"';
    const QChar* const begin = s.constData();
    const int n = s.size();
    for (int i = 0; i < n;) {
        const ushort u = begin[i].unicode();
        if (u == '"' || u == '\\') {
            mBuf += '\\';
            mBuf += char(u);
            ++i;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            mBuf += "\\u00";
            mBuf += hex[u >> 4];
            mBuf += hex[u & 15];
            ++i;
        } else if (u < 0x80) {
            mBuf += char(u);
            ++i;
        } else {
            // A run of other characters at once, so that a surrogate pair becomes one character.
            int j = i + 1;
            while (j < n && begin[j].unicode() >= 0x80)
                ++j;
            const QByteArray utf8 = QString::fromRawData(begin + i, j - i).toUtf8();
            mBuf.append(utf8.constData(), size_t(utf8.size()));
            i = j;
        }
    }
    mBuf += '"';
    flushIfFull();
}

bool JsonTextWriter::finish()
{
    mBuf += '\n';
    if (mDevice.write(mBuf.data(), qint64(mBuf.size())) != qint64(mBuf.size()))
        mOk = false;
    mBuf.clear();
    return mOk;
}

void JsonTextWriter::flushIfFull()
{
    if (mBuf.size() < kFlushBytes)
        return;
    // A short write counts as a failure too. The buffer is emptied either way, so memory stays
    // bounded and finish() still returns false later.
    if (mDevice.write(mBuf.data(), qint64(mBuf.size())) != qint64(mBuf.size()))
        mOk = false;
    mBuf.clear();
}

// The shortest digits that read back as d (std::to_chars), laid out as Qt lays out 'g' with the
// shortest precision: exponent form when the decimal point would stand more than three places
// before the first digit or more than five places after the last one; "1e+05" style exponents.
int JsonTextWriter::shortestText(double d, char* out)
{
    if (d == 0) {
        out[0] = '0'; // Qt writes -0 as 0 too
        return 1;
    }
    char sci[40];
    // Gives, for example, "1.2345e+02" for 123.45. to_chars does not terminate the text, and atoi
    // below needs the zero byte.
    const auto r = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    *r.ptr = '\0';
    const char* p = sci;
    char* o = out;
    if (*p == '-') {
        *o++ = '-';
        ++p;
    }
    char digits[24];
    int nd = 0;
    digits[nd++] = *p++;
    if (*p == '.') {
        ++p;
        while (*p != 'e')
            digits[nd++] = *p++;
    }
    ++p; // the 'e'
    const int exponent = std::atoi(p);
    // For 123.45 the digits are 12345 and the exponent is 2, so the point stands after 3 digits.
    const int point = exponent + 1; // digits before the decimal point
    // With one digit, 100000 has point 6 and stays plain, while 1000000 has point 7 and becomes
    // "1e+06"; 0.0001 (point -3) stays plain and 0.00001 becomes "1e-05".
    if (point < -3 || point > nd + 5) {
        *o++ = digits[0];
        if (nd > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, nd - 1);
            o += nd - 1;
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int a = exponent < 0 ? -exponent : exponent;
        if (a >= 100)
            *o++ = char('0' + a / 100);
        *o++ = char('0' + a / 10 % 10);
        *o++ = char('0' + a % 10);
    } else if (point <= 0) {
        *o++ = '0';
        *o++ = '.';
        // 0.0012 has digits 12 and point -2, so two zeros follow "0.".
        for (int i = 0; i < -point; ++i)
            *o++ = '0';
        std::memcpy(o, digits, nd);
        o += nd;
    } else if (point >= nd) {
        std::memcpy(o, digits, nd);
        o += nd;
        // 1200 has digits 12 and point 4, so two zeros are added.
        for (int i = nd; i < point; ++i)
            *o++ = '0';
    } else {
        std::memcpy(o, digits, point);
        o += point;
        *o++ = '.';
        std::memcpy(o, digits + point, nd - point);
        o += nd - point;
    }
    return int(o - out);
}
