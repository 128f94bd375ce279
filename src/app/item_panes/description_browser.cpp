/*
 * Shows an item's description HTML in a read-only rich-text pane. showFile either resolves the
 * reference to a file under the store's description folder, or, when the store keeps no folders,
 * hands it to showEntry, which reads the bytes through the store. Qt calls loadResource for the
 * images and stylesheets the HTML names, resolving them against the base URL that showFile set.
 * Every failed read empties both the pane and shownFile().
 */
#include "app/item_panes/description_browser.h"

#include "base/ansi_text.h"
#include "base/description_reference.h"
#include "base/file_names.h"
#include "base/media_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace {

bool isReadableRegularFile(const QFileInfo &file)
{
    // The size is checked from the file's metadata before anything is opened, so a file over
    // MaxFileSize (32 MiB) is refused without being read.
    return file.isFile() && file.isReadable() && file.size() <= DescriptionBrowser::MaxFileSize;
}

} // namespace

DescriptionBrowser::DescriptionBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("WebBrowser"));
    // With link opening off, a click on a link cannot replace the shown document.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void DescriptionBrowser::setDescriptionStore(const QString &dir)
{
    // Replaces any store given earlier by setMediaStore.
    m_media = std::make_shared<FolderMediaStore>(dir, QString());
}

void DescriptionBrowser::showFile(const QString &path)
{
    // A store that keeps no folders can only be read entry by entry.
    if (m_media && !m_media->inFolders()) {
        showEntry(path);
        return;
    }
    const QString folder = m_media ? m_media->folder(MediaKind::Description) : QString();
    const QString file = ResolveDescriptionFile(folder, path);
    QString html;
    const QFileInfo info(file);
    // Any failure clears m_shownFile as well, so shownFile() is empty whenever the pane is.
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

// A server catalog's description: its text only, with no folder that relative pictures could
// resolve in.
void DescriptionBrowser::showEntry(const QString &reference)
{
    const QString name = FileNamePart(reference.trimmed());
    QByteArray bytes;
    // m_media is non-null here, because showFile calls showEntry only when a store is set.
    if (name.isEmpty() || !m_media->readWithin(MediaKind::Description, name, MaxFileSize, bytes)) {
        m_shownFile.clear();
        clear();
        return;
    }
    m_shownFile = name;
    // Clears a base URL left by an earlier folder description.
    document()->setBaseUrl(QUrl());
    setHtml(AnsiText::decodeStored(bytes));
}

QVariant DescriptionBrowser::loadResource(int type, const QUrl &name)
{
    // Only images and stylesheets are served; any other resource type gets nothing.
    if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource)
        return QVariant();
    const QUrl url = document()->baseUrl().resolved(name);
    if (!url.isLocalFile() || !url.host().isEmpty())
        return QVariant(); // remote resources (network shares too) are never fetched
    const QFileInfo info(url.toLocalFile());
    if (!isReadableRegularFile(info))
        return QVariant();
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return QVariant();
    // Reads at most MaxFileSize bytes, even if the file grew after the size check.
    const QByteArray bytes = f.read(MaxFileSize);
    if (type == QTextDocument::StyleSheetResource)
        return AnsiText::decodeForeign(bytes);
    return bytes;
}
