// The 3D view's text glyphs without OpenGL: the font file search (case and blanks ignored, the
// first folder with a match wins, collections included), the fallback to the CJK font, glyphs
// made on first use for ideographs and ASCII only, and the glyph size of a font size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "MyopenglWidget.h"
#include "TextRenderer3D.h"

namespace text_renderer_test {

TEST(TextRenderer3D, FontFilesAreFoundByNameWithoutCaseAndBlanks)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString first = root.filePath(QStringLiteral("first")), second = root.filePath(QStringLiteral("second"));
    for (const QString& file :
         {first + QStringLiteral("/deep/er/NotoSansCJK-Regular.ttc"), first + QStringLiteral("/MyFont-Bold.OTF"),
          second + QStringLiteral("/myfont.ttf"), second + QStringLiteral("/Other Sans.ttf"),
          second + QStringLiteral("/readme-myfont.txt")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList folders = {first, second};
    struct
    {
        const char* family;
        QString file;
    } const cases[] = {
        {"myfont", first + QStringLiteral("/MyFont-Bold.OTF")}, // the first folder with a match wins
        {"MY FONT-bold", first + QStringLiteral("/MyFont-Bold.OTF")},
        {"othersans", second + QStringLiteral("/Other Sans.ttf")},
        {"Noto Sans CJK-Regular", first + QStringLiteral("/deep/er/NotoSansCJK-Regular.ttc")},
        {"readme", QString()}, // not a font file
        {"Microsoft YaHei UI", QString()},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextRenderer::findFontFile(QString::fromUtf8(c.family), folders).toStdString(),
                  c.file.isEmpty() ? std::string() : QFileInfo(c.file).absoluteFilePath().toStdString())
            << c.family;
}

TEST(TextRenderer3D, GlyphsAreMadeOnFirstUseForIdeographsAndAscii)
{
    if (TextRenderer::findFontFile(TextRenderer::fallbackFamily(), TextRenderer::fontFolders()).isEmpty())
        GTEST_SKIP() << "no CJK font installed (the setup installs fonts-noto-cjk)";
    // A family found nowhere falls back to the CJK font.
    TextRenderer renderer(nullptr, QStringLiteral("Microsoft YaHei UI"), 48);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_TRUE(renderer.fontFile().endsWith(QLatin1String("NotoSansCJK-Regular.ttc")));
    EXPECT_EQ(renderer.glyphTexturesMade(), 0) << "nothing before a text asks";
    struct
    {
        char32_t c;
        bool loaded;
    } const cases[] = {{U'路', true}, {U'网', true}, {U'A', true},      {U'7', true},
                       {U' ', true},  {U'é', false}, {U'\u3042', false} /* hiragana: outside the ranges */};
    for (const auto& c : cases) {
        const TextRenderer::Glyph* g = renderer.glyph(c.c);
        EXPECT_EQ(g != nullptr, c.loaded) << uint32_t(c.c);
        if (g && c.c != U' ') {
            EXPECT_GT(g->width, 0) << uint32_t(c.c);
            EXPECT_GT(g->rows, 0) << uint32_t(c.c);
            EXPECT_GT(g->advance, 0) << uint32_t(c.c);
        }
    }
    EXPECT_EQ(renderer.glyphTexturesMade(), 5);
    renderer.glyph(U'路');
    EXPECT_EQ(renderer.glyphTexturesMade(), 5) << "made once";
    EXPECT_GT(renderer.glyph(U'路')->rows, renderer.glyph(U'A')->rows / 2) << "an ideograph fills the em";
}

TEST(TextRenderer3D, TheFontSizeGivesTheGlyphSize)
{
    const struct
    {
        double fontSize;
        unsigned pixels;
    } cases[] = {{47.9, 47}, {100.2, 100}, {8, 32}, {1, 32}, {0.9, 0}, {0, 0}, {-3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MyopenglWidget::textPixelSize(c.fontSize), c.pixels) << c.fontSize;
}

} // namespace text_renderer_test
