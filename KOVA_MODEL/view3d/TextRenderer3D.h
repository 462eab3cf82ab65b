// The network's free texts in the built-in 3D view: one renderer per font family and pixel
// size turns the font's characters into one small texture each with FreeType, the first time a
// text uses them (CJK ideographs U+4E00 to U+9FFF and printable ASCII), and draws a text
// glyph by glyph as quads in its plane with the given shader program. The font file is searched
// under the system's font folders (".ttf", ".otf" and ".ttc" collections, names compared without
// case and blanks); a family found nowhere falls back to the CJK font the setup installs.
// Lives in the view's OpenGL context: made, used and destroyed with it current; GUI thread.
#pragma once
#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "KovaModelGlobal.h"

class QOpenGLFunctions_4_5_Core;
class QOpenGLShaderProgram;

class KOVA_MODEL_EXPORT TextRenderer
{
public:
    struct Glyph
    {
        unsigned textureId = 0;
        int width = 0, rows = 0;
        int bearingX = 0, bearingY = 0; // pixels from the pen to the left edge, top above the baseline
        int advance = 0;                // 1/64 pixel
    };

    // gl must be current; a renderer whose font did not open logs why and draws nothing.
    TextRenderer(QOpenGLFunctions_4_5_Core* gl, const QString& family, unsigned pixelSize,
                 const QStringList& folders = fontFolders());
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool isValid() const { return mFace != nullptr; }
    QString family() const { return mFamily; }
    unsigned pixelSize() const { return mPixelSize; }
    QString fontFile() const { return mFontFile; }

    // Draws text with its top-left corner at the origin of the program's "model" matrix, x to
    // the right and y up, one bitmap pixel a unit; lines break at line feeds. The program is
    // bound by the caller, with "textColor" and "text" uniforms. Returns the glyphs drawn.
    int drawText(QOpenGLShaderProgram* program, const QString& text, const QColor& colour);
    // The glyph of a character, made on first use; null for one outside the loaded ranges or
    // missing from the font.
    const Glyph* glyph(char32_t c);
    int glyphTexturesMade() const { return mGlyphs.size(); }

    // --- Font files ---
    // The system's font folders, in the toolkit's order.
    static QStringList fontFolders();
    // The first file under the folders (each searched through, its files by name) whose name
    // holds the family, without case and blanks; empty when none does.
    static QString findFontFile(const QString& family, const QStringList& folders);
    // The CJK family searched when the asked one is found nowhere.
    static QString fallbackFamily() { return QStringLiteral("NotoSansCJK-Regular"); }
    // Characters that get glyphs: U+4E00 to U+9FFF and printable ASCII.
    static bool isLoaded(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x20 && c <= 0x7E); }

private:
    QOpenGLFunctions_4_5_Core* gl = nullptr;
    void* mLibrary = nullptr; // FT_Library
    void* mFace = nullptr;    // FT_Face
    QMap<char32_t, Glyph> mGlyphs;
    QMap<char32_t, bool> mMissing;
    unsigned mVao = 0, mVbo = 0;
    unsigned mPixelSize = 0;
    QString mFamily, mFontFile;
};
