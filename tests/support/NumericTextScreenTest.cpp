// Numeric helpers, the screen query and the text re-encoding helper.
#include <gtest/gtest.h>

#include <QTextCodec>

#include <cmath>
#include <limits>

#include "KovaGlobalNumeric.h"
#include "ScreenHelper.h"
#include "TextCodecHelper.h"

namespace {

// The rows pin an absolute tolerance of about 1e-6: 1.0000009 matches 1.0 and 1.0000011 does not,
// while 1e9 + 1e-3 fails although its relative difference is only 1e-12. NaN does not equal
// itself.
TEST(KovaGlobalNumeric, IsEqual)
{
    struct Case
    {
        double a, b;
        bool equal;
    };
    const Case cases[] = {
        {1.0, 1.0, true},   {1.0, 1.0000009, true},   {1.0, 1.0000011, false},
        {0.0, 1e-6, false}, {-1.0, -1.0000005, true}, {1.0000009, 1.0, true},
        {0.0, -0.0, true},  {1e9, 1e9 + 1e-3, false}, {std::nan(""), std::nan(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KOVA_GLOBAL::isEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

// The expected values follow b * a / c once c exceeds a, so 10 * 2 / 4 gives 5; for a smaller,
// zero, negative or NaN c they stay at b.
TEST(KovaGlobalNumeric, Formula1)
{
    struct Case
    {
        double a, b, c, expected;
    };
    const Case cases[] = {
        {2, 10, 4, 5}, {2, 10, 1, 10}, {2, 10, 0, 10}, {2, 10, -3, 10}, {2, 10, std::nan(""), 10}, {3, 4, 3, 4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KOVA_GLOBAL::formula1(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(KovaGlobalNumeric, NormalDistribution)
{
    const double peak = 1.0 / std::sqrt(2 * 3.141592653589793);
    double x1 = 99, x2 = 99;
    KOVA_GLOBAL::normalDistribution(0, 1, peak, x1, x2);
    EXPECT_NEAR(x1, 0, 1e-6);
    EXPECT_NEAR(x2, 0, 1e-6);

    // One sigma from the mean the density is peak * exp(-0.5), about 0.24197, so the roots are 1
    // and -1, the larger first.
    KOVA_GLOBAL::normalDistribution(0, 1, 0.24197, x1, x2);
    EXPECT_NEAR(x1, 1, 1e-4);
    EXPECT_NEAR(x2, -1, 1e-4);

    KOVA_GLOBAL::normalDistribution(10, 2, 0.24197 / 2, x1, x2);
    EXPECT_NEAR(x1, 12, 1e-3);
    EXPECT_NEAR(x2, 8, 1e-3);

    // No x reaches a density above the peak, so both outputs must turn to NaN instead of keeping
    // the previous roots.
    KOVA_GLOBAL::normalDistribution(0, 1, peak * 1.5, x1, x2);
    EXPECT_TRUE(std::isnan(x1));
    EXPECT_TRUE(std::isnan(x2));
}

TEST(ScreenHelper, ReportsTheScreenAndItsScale)
{
    int w = -1, h = -1, pw = -1, ph = -1;
    double scale = -1;
    ASSERT_TRUE(ScreenHelper::screenPropties(w, h, pw, ph, scale));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_GE(pw, w);
    EXPECT_GE(ph, h);
    EXPECT_DOUBLE_EQ(scale, double(pw) / double(w));
}

TEST(TextCodecHelper, ReinterpretsUtf8BytesInTheLocaleCodec)
{
    // The locale codec is process-wide, so it is put back at the end for later tests.
    QTextCodec* saved = QTextCodec::codecForLocale();
    TextCodecHelper helper;
    const QString chinese = QStringLiteral("路网");

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    EXPECT_EQ(helper.localToUtf8(chinese), chinese);

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    // The two characters take six UTF-8 bytes, and Latin-1 reads each byte as one character, so
    // six come back.
    EXPECT_EQ(helper.localToUtf8(chinese), QString::fromLatin1(chinese.toUtf8()));
    EXPECT_EQ(helper.localToUtf8(QStringLiteral("abc")), QStringLiteral("abc"));

    QTextCodec::setCodecForLocale(saved);
}

} // namespace
