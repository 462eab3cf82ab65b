// kova_handbook --title TITLE --out FILE.pdf SOURCE.md
// Renders a handbook written in Markdown into a PDF with Qt alone (QTextDocument reads the
// Markdown, QPdfWriter writes A4 pages): the title goes into the document information, images
// are read relative to the source's folder and shrunk to the text width, and the text is set in
// the CJK font the build machine has (fonts-noto-cjk). Run at build time with
// QT_QPA_PLATFORM=offscreen. Exit code 0 when the PDF was written, 1 otherwise, 2 for bad arguments.
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cstdio>

namespace {

int fail(const QString& text, int code = 1)
{
    std::fprintf(stderr, "kova_handbook: %s\n", text.toUtf8().constData());
    return code;
}

// Every image at most `width` wide (layout units), its height in proportion. False when an image
// named by the text cannot be read: a handbook never ships with a hole.
bool fitImages(QTextDocument& doc, const QString& folder, double width, QString& missing)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QString path = QUrl(format.name()).isRelative() ? folder + QLatin1Char('/') + format.name()
                                                                  : QUrl(format.name()).toLocalFile();
            const QSize size = QImageReader(path).size();
            if (!size.isValid()) {
                missing = path;
                return false;
            }
            const double scale = size.width() > width ? width / size.width() : 1.0;
            format.setWidth(size.width() * scale);
            format.setHeight(size.height() * scale);
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return true;
}

// A line break inside a paragraph is a space in Markdown, which Chinese text does not have
// between its characters: a break between two CJK characters (or full-width punctuation) is
// dropped, with the indentation of the continued line. Code blocks are left as they are.
QString joinCjkLines(const QString& markdown)
{
    static const QRegularExpression cjkBreak(QStringLiteral(
        "([\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}])\\n[ \\t]*(?=[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}])"));
    QStringList parts = markdown.split(QStringLiteral("```"));
    for (int i = 0; i < parts.size(); i += 2) // the even parts lie outside fenced code
        parts[i].replace(cjkBreak, QStringLiteral("\\1"));
    return parts.join(QStringLiteral("```"));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a Markdown handbook into a PDF."));
    parser.addHelpOption();
    const QCommandLineOption titleOption(QStringLiteral("title"), QStringLiteral("The document title."),
                                         QStringLiteral("text"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("The PDF to write."),
                                       QStringLiteral("file"));
    parser.addOption(titleOption);
    parser.addOption(outOption);
    parser.addPositionalArgument(QStringLiteral("source"), QStringLiteral("The Markdown file."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !parser.isSet(titleOption) || !parser.isSet(outOption))
        return fail(QStringLiteral("give --title, --out and one Markdown file"), 2);

    const QFileInfo source(parser.positionalArguments().first());
    QFile in(source.filePath());
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(source.filePath()));
    const QString markdown = joinCjkLines(QString::fromUtf8(in.readAll()));

    QTextDocument doc;
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setBaseUrl(QUrl::fromLocalFile(source.absolutePath() + QLatin1Char('/')));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    doc.setMetaInformation(QTextDocument::DocumentTitle, parser.value(titleOption));

    QSaveFile out(parser.value(outOption));
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1").arg(out.fileName()));
    {
        QPdfWriter writer(&out);
        writer.setTitle(parser.value(titleOption));
        writer.setCreator(QStringLiteral("Kovari kova_handbook"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        writer.setResolution(300);
        // The layout is made for the page in points: the text width is the page's less its margins.
        const QSizeF page = writer.pageLayout().paintRect(QPageLayout::Point).size();
        doc.setPageSize(page);
        QString missing;
        if (!fitImages(doc, source.absolutePath(), page.width(), missing))
            return fail(QStringLiteral("image %1 of %2 cannot be read").arg(missing, source.filePath()));
        doc.print(&writer);
    }
    if (!out.commit())
        return fail(QStringLiteral("cannot write %1").arg(out.fileName()));
    return 0;
}
