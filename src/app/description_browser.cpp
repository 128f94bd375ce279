/*
 * A text browser that shows a stored description file and loads only the local pictures and style
 * sheets it refers to. showFile resolves the path against m_descDir, reads the file through
 * AnsiText, and sets the document's base URL to the file's folder. The document then calls
 * loadResource for each image or style sheet, and that call resolves the name against the same
 * base. Files that are missing, unreadable, not regular or larger than MaxFileSize are refused in
 * both places.
 */
#include "description_browser.h"

#include "base/ansi_text.h"
#include "base/description_reference.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace {

bool isReadableRegularFile(const QFileInfo &file)
{
    // Directories and files over MaxFileSize are refused before any read.
    return file.isFile() && file.isReadable() && file.size() <= DescriptionBrowser::MaxFileSize;
}

} // namespace

DescriptionBrowser::DescriptionBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("WebBrowser"));
    // With both off, clicking a link does not navigate; it only emits the browser's anchorClicked
    // signal.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void DescriptionBrowser::showFile(const QString &path)
{
    const QString file = ResolveDescriptionFile(m_descDir, path);
    QString html;
    const QFileInfo info(file);
    // On any failure the view is emptied and the remembered file cleared, so a stale description
    // never stays on show.
    if (file.isEmpty() || !isReadableRegularFile(info) || !AnsiText::readStoredFile(file, &html)) {
        m_shownFile.clear();
        clear();
        return;
    }
    m_shownFile = info.absoluteFilePath();
    // Relative pictures of the description resolve beside its file.
    document()->setBaseUrl(QUrl::fromLocalFile(info.absolutePath() + QLatin1Char('/')));
    setHtml(html);
}

QVariant DescriptionBrowser::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource)
        return QVariant();
    const QUrl url = document()->baseUrl().resolved(name);
    // A file URL with a host names a network share, which is refused the same as an http URL.
    if (!url.isLocalFile() || !url.host().isEmpty())
        return QVariant(); // remote resources (network shares too) are never fetched
    const QFileInfo info(url.toLocalFile());
    if (!isReadableRegularFile(info))
        return QVariant();
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return QVariant();
    // The read is capped again at MaxFileSize, because the file could have grown after the size
    // check.
    const QByteArray bytes = f.read(MaxFileSize);
    // Style sheets are decoded to text with AnsiText's foreign decoding; images are handed back as
    // raw bytes.
    if (type == QTextDocument::StyleSheetResource)
        return AnsiText::decodeForeign(bytes);
    return bytes;
}
