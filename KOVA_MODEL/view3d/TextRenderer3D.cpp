/*
 * Draws strings as textured quads, with FreeType turning characters into bitmaps. The constructor
 * finds and opens a font and makes a vertex buffer for a single quad; drawText walks the text,
 * asks glyph for each character and rewrites that buffer for every quad. glyph keeps finished
 * characters in mGlyphs and failed ones in mMissing, so neither is loaded again. With a null gl
 * the font still opens and gives metrics, but nothing is uploaded or drawn.
 */
#include "TextRenderer3D.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QOpenGLFunctions_4_5_Core>
#include <QOpenGLShaderProgram>
#include <QStandardPaths>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <spdlog/spdlog.h>

namespace {

// Makes names comparable: "Noto Sans CJK" becomes "notosanscjk", which is found in
// "notosanscjk-regular.ttc". Only spaces go; hyphens stay.
QString squeezed(const QString& name)
{
    QString out = name.toLower();
    out.remove(QLatin1Char(' '));
    return out;
}

FT_Face face(void* p)
{
    return static_cast<FT_Face>(p);
}

} // namespace

QStringList TextRenderer::fontFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
}

QString TextRenderer::findFontFile(const QString& family, const QStringList& folders)
{
    const QString wanted = squeezed(family);
    // Every file name contains the empty string, so an empty family would match the first font
    // found.
    if (wanted.isEmpty())
        return {};
    for (const QString& folder : folders) {
        // Debian keeps its fonts in subfolders: each folder is searched through, by name.
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order; sorting makes the choice repeatable when several files
        // match.
        files.sort();
        for (const QString& file : qAsConst(files))
            if (squeezed(QFileInfo(file).fileName()).contains(wanted))
                return QFileInfo(file).absoluteFilePath();
    }
    return {};
}

TextRenderer::TextRenderer(QOpenGLFunctions_4_5_Core* functions, const QString& family, unsigned pixelSize,
                           const QStringList& folders)
    : gl(functions), mPixelSize(pixelSize), mFamily(family)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) {
        spdlog::warn("ERROR::FREETYPE: Could not init FreeType Library");
        return;
    }
    // Stored before the early returns below, so that the destructor frees the library even when no
    // font opens.
    mLibrary = library;
    mFontFile = findFontFile(family, folders);
    if (mFontFile.isEmpty()) {
        spdlog::warn("ERROR::FREETYPE: Font file path not found for family \"{}\"", family.toStdString());
        // mFamily keeps the name asked for, while mFontFile tells which font was really taken.
        mFontFile = findFontFile(fallbackFamily(), folders);
        if (mFontFile.isEmpty())
            return;
    }
    FT_Face opened = nullptr;
    // Index 0 takes the first face of a ".ttc" collection. A non-zero result means failure and
    // leaves mFace null.
    if (FT_New_Face(library, mFontFile.toUtf8().constData(), 0, &opened)) {
        spdlog::warn("ERROR::FREETYPE: Failed to load font from {}", mFontFile.toStdString());
        return;
    }
    // A width of 0 means the same as the height; a pixel size of 0 is raised to 1.
    FT_Set_Pixel_Sizes(opened, 0, std::max(1u, pixelSize));
    mFace = opened;
    if (!gl)
        return;
    gl->glGenVertexArrays(1, &mVao);
    gl->glGenBuffers(1, &mVbo);
    gl->glBindVertexArray(mVao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // Reserves 6 vertices of 4 floats, 96 bytes, without data; drawText fills them for each glyph.
    gl->glBufferData(GL_ARRAY_BUFFER, 6 * 4 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    // The caller's shader must take the position at location 0 and the texture coordinates at
    // location 2, which start 8 bytes into each 16-byte vertex.
    gl->glEnableVertexAttribArray(2);
    gl->glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                              reinterpret_cast<const void*>(2 * sizeof(float)));
    gl->glBindVertexArray(0);
}

TextRenderer::~TextRenderer()
{
    if (gl) {
        for (const Glyph& g : qAsConst(mGlyphs))
            if (g.textureId)
                gl->glDeleteTextures(1, &g.textureId);
        if (mVbo)
            gl->glDeleteBuffers(1, &mVbo);
        if (mVao)
            gl->glDeleteVertexArrays(1, &mVao);
    }
    // The face goes before its library, since FT_Done_FreeType also frees the faces still open and
    // would leave this handle dangling.
    if (mFace)
        FT_Done_Face(face(mFace));
    if (mLibrary)
        FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

// The returned pointer refers to an entry of mGlyphs; the caller must not delete it.
const TextRenderer::Glyph* TextRenderer::glyph(char32_t c)
{
    auto found = mGlyphs.constFind(c);
    if (found != mGlyphs.constEnd())
        return &found.value();
    if (!mFace || !isLoaded(c) || mMissing.contains(c))
        return nullptr;
    FT_Face f = face(mFace);
    if (FT_Load_Char(f, FT_ULong(c), FT_LOAD_RENDER)) {
        spdlog::warn("ERROR::FREETYPE: Failed to load Glyph for character {}", QString::fromUcs4(&c, 1).toStdString());
        mMissing.insert(c, true);
        return nullptr;
    }
    // The next load overwrites the face's glyph slot, so the metrics are copied out at once.
    Glyph g;
    g.width = int(f->glyph->bitmap.width);
    g.rows = int(f->glyph->bitmap.rows);
    g.bearingX = f->glyph->bitmap_left;
    g.bearingY = f->glyph->bitmap_top;
    g.advance = int(f->glyph->advance.x);
    // A blank has an empty bitmap: it gets no texture, but is kept for its advance.
    if (gl && g.width > 0 && g.rows > 0) {
        // The bitmap has one byte a pixel. At an alignment of 4, a row 5 pixels wide would be read
        // as 8 bytes and the glyph would come out skewed.
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glGenTextures(1, &g.textureId);
        gl->glBindTexture(GL_TEXTURE_2D, g.textureId);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, g.width, g.rows, 0, GL_RED, GL_UNSIGNED_BYTE,
                         f->glyph->bitmap.buffer);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    return &mGlyphs.insert(c, g).value();
}

int TextRenderer::drawText(QOpenGLShaderProgram* program, const QString& text, const QColor& colour)
{
    if (!mFace || !gl || !program)
        return 0;
    program->setUniformValue("textColor",
                             QVector3D(float(colour.redF()), float(colour.greenF()), float(colour.blueF())));
    program->setUniformValue("text", 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindVertexArray(mVao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // At a pixel size of 20 the lines are 24 apart, with baselines at -20, -44 and so on.
    const float line = float(mPixelSize) * 1.2f;
    float penX = 0, baseline = -float(mPixelSize);
    int drawn = 0;
    // toUcs4 joins surrogate pairs, so a character outside the basic plane is one step here.
    for (char32_t c : text.toUcs4()) {
        if (c == U'\n') {
            penX = 0;
            baseline -= line;
            continue;
        }
        const Glyph* g = glyph(c);
        if (!g)
            continue; // no glyph: the pen stays
        if (g->textureId) {
            // With a baseline of -20, 14 rows and bearingY 12, y0 is -22 and the top -8: two rows
            // hang below the baseline.
            const float x0 = penX + float(g->bearingX), y0 = baseline - float(g->rows - g->bearingY);
            const float w = float(g->width), h = float(g->rows);
            // The bitmap's first row is its top and is uploaded at v = 0, so the upper corners
            // take v 0 and the lower ones 1.
            const float quad[6][4] = {{x0, y0 + h, 0, 0}, {x0, y0, 0, 1},     {x0 + w, y0, 1, 1},
                                      {x0, y0 + h, 0, 0}, {x0 + w, y0, 1, 1}, {x0 + w, y0 + h, 1, 0}};
            gl->glBindTexture(GL_TEXTURE_2D, g->textureId);
            gl->glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
            gl->glDrawArrays(GL_TRIANGLES, 0, 6);
            ++drawn;
        }
        // Whole pixels only: an advance of 650 moves the pen by 10. Blanks move it too, though
        // they are not counted as drawn.
        penX += float(g->advance / 64);
    }
    gl->glBindVertexArray(0);
    return drawn;
}
