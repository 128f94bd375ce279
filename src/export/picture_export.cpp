/*
 * Copies pictures and single files for exports and imports, either at once or through a CopyQueue,
 * and derives the picture folders beside a CSV file. Both CopyPictureList overloads go through
 * forEachPicture. It creates the destination, swaps the .jpg and .tbi extensions according to
 * direction, and passes over names that are not plain.
 */
#include "picture_export.h"

#include "base/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString joined(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

QString withoutExtension(const QString &path)
{
    // Both slash kinds count as separators, so a dot in a folder name is not taken for an
    // extension. For example, dir.v2/file stays as it is, while dir/file.csv gives dir/file.
    const int separator = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > separator ? path.left(dot) : path;
}

// Calls copy(source, target) for every plain name of the list, once the destination exists.
template <typename Copy>
void forEachPicture(const QStringList &names, const QString &sourceDir, const QString &destinationDir,
                    PictureDirection direction, Copy copy)
{
    // An empty destination, or one that cannot be created, stops every copy in the list.
    if (destinationDir.isEmpty() || !QDir().mkpath(destinationDir))
        return;
    const bool exporting = direction == PictureDirection::Export;
    const QString from = exporting ? QStringLiteral(".jpg") : QStringLiteral(".tbi");
    const QString to = exporting ? QStringLiteral(".tbi") : QStringLiteral(".jpg");
    for (const QString &name : names) {
        // For example, exporting the name a copies sourceDir/a.jpg to destinationDir/a.tbi.
        if (IsPlainFileName(name))
            copy(joined(sourceDir, name + from), joined(destinationDir, name + to));
    }
}

} // namespace

void CopyPictureList(const QStringList &names, const QString &sourceDir, const QString &destinationDir,
                     PictureDirection direction, QString &lastCopied)
{
    lastCopied.clear();
    forEachPicture(names, sourceDir, destinationDir, direction, [&](const QString &source, const QString &target) {
        // The old target is deleted before copying, so a failed copy leaves no file under that
        // name.
        QFile::remove(target);
        if (CopyFileOver(source, target))
            lastCopied = target;
    });
}

void CopyPictureList(const QStringList &names, const QString &sourceDir, const QString &destinationDir,
                     PictureDirection direction, CopyQueue &copies)
{
    forEachPicture(names, sourceDir, destinationDir, direction, [&](const QString &source, const QString &target) {
        copies.copy(source, target, CopyQueue::RemoveTargetFirst);
    });
}

// CopyFileOver leaves a target that is the source itself as it is.
void CopyOneFile(const QString &sourcePath, const QString &destinationPath, QString &result)
{
    result.clear();
    // Only an existing regular file is copied. result stays empty on any failure, including a
    // folder that could not be made.
    if (sourcePath.isEmpty() || destinationPath.isEmpty() || !QFileInfo(sourcePath).isFile())
        return;
    if (!QDir().mkpath(QFileInfo(destinationPath).absolutePath()))
        return;
    if (CopyFileOver(sourcePath, destinationPath))
        result = destinationPath;
}

void CopyOneFile(const QString &sourcePath, const QString &destinationPath, CopyQueue &copies)
{
    // Unlike the direct overload, this one does not check that the source exists; the queue is
    // asked to make the folder.
    if (!sourcePath.isEmpty() && !destinationPath.isEmpty())
        copies.copy(sourcePath, destinationPath, CopyQueue::MakeFolder);
}

void PictureFolderFor(PictureFolderMode mode, const QString &folder, const QString &givenFolder, const QString &name,
                      bool keepName, QString &result)
{
    switch (mode) {
    case PictureFolderImages:
        result = joined(folder, QStringLiteral("images"));
        break;
    case PictureFolderGiven:
        result = givenFolder;
        break;
    default:
        // The keepName branch creates no folder. Only the branch that strips the extension creates
        // one, through PathWithoutExtension.
        result = keepName ? joined(folder, name) : PathWithoutExtension(joined(folder, name));
        break;
    }
}

QString PathWithoutExtension(const QString &path)
{
    const QString folder = withoutExtension(path);
    // mkpath's result is not checked, so the path is returned whether or not the folder could be
    // made.
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString JoinAndCreateFolder(const QString &folder, const QString &name)
{
    // The caller supplies any separator: out/ and pics give out/pics, but out and pics give
    // outpics.
    const QString path = folder + name;
    if (!path.isEmpty())
        QDir().mkpath(path);
    return path;
}
