// The 3D plug-in identity the model library exports through its C entry points, read the way
// the plug-in host reads a library: loaded by path and resolved by name.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibrary>

#include <cstring>

#include "KovaModelIdentity.h"
#include "KovaPlatform.h"
#include "KovaTestSupport.h"

namespace {
using IdentityTextFn = const char* (*)();

class ModelIdentityTest : public kovatest::Test
{
protected:
    // The entry point of the model library itself (the window library exports a "name" too).
    IdentityTextFn entry(const char* symbol)
    {
        QLibrary library(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                         KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_MODEL")));
        EXPECT_TRUE(library.load()) << qPrintable(library.errorString());
        return reinterpret_cast<IdentityTextFn>(library.resolve(symbol));
    }
};
} // namespace

TEST_F(ModelIdentityTest, EachEntryPointAnswersItsTextAsUtf8)
{
    struct Case
    {
        const char* symbol;
        QString text;
    };
    const Case cases[] = {
        {"name", QStringLiteral("KovariTraffic3D")},
        {"description", QStringLiteral("KOVARI三维展示")},
        {"icon", QStringLiteral(":/Resources/images/images/vynTraffic3D.gif")},
        {"version", QStringLiteral("2.00.00")},
        {"category", gsPluginCategory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        IdentityTextFn fn = entry(c.symbol);
        ASSERT_NE(fn, nullptr);
        const char* text = fn();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(QByteArray(text), c.text.toUtf8());
        EXPECT_EQ(fn(), text) << "the text stays where it is while the library is loaded";
    }
    EXPECT_EQ(std::strlen(entry("version")()), 7u);
    EXPECT_FALSE(gsPluginCategory.isEmpty());
}
