#pragma once

#include <QTextBrowser>

#include <memory>

class MediaStore;

// The description pane: shows an item's description file as rich text. Descriptions come from
// third-party files, so nothing is fetched from the network, no script runs, links are not
// followed, and only regular local files of a sane size are read (never devices or pipes).
class DescriptionBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    static constexpr qint64 MaxFileSize = 32 * 1024 * 1024;

    explicit DescriptionBrowser(QWidget *parent = nullptr);

    // Shows the description a description column names, from the catalog's description store;
    // an empty reference, or one that cannot be read, empties the pane.
    void showFile(const QString &reference);
    QString shownFile() const { return m_shownFile; }
    void setDescriptionStore(const QString &dir);
    void setMediaStore(std::shared_ptr<const MediaStore> media) { m_media = std::move(media); }

    QVariant loadResource(int type, const QUrl &name) override;

private:
    void showEntry(const QString &reference);

    QString m_shownFile;
    std::shared_ptr<const MediaStore> m_media;
};
