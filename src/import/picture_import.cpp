#include "picture_import.h"

#include "base/file_names.h"
#include "csv/shop_formats.h"

#include <QDir>
#include <QHash>

namespace PictureImport {

namespace {

QString withoutExtension(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

const QString kStoredExtension = QStringLiteral(".jpg");

} // namespace

QStringList taobaoMainNames(const QString &pictureList, int formatCode)
{
    return PictureListNamesOfKind(pictureList, formatCode == 2 ? 1 : 0);
}

TaobaoPictures importTaobao(const QString &pictureList, int formatCode, const QString &sourceDir,
                            PictureStoreNames &names, const QString &storeDir, CopyQueue &copies)
{
    QHash<QString, QString> renames;
    if (QDir().mkpath(storeDir)) {
        for (const QString &name : PictureListNames(pictureList)) {
            if (!IsPlainFileName(name))
                continue;
            const PictureStoreNames::Placement place =
                names.place(sourceDir + QLatin1Char('/') + name + QStringLiteral(".tbi"), name + kStoredExtension);
            if (place.copy)
                copies.copy(sourceDir + QLatin1Char('/') + name + QStringLiteral(".tbi"),
                            storeDir + QLatin1Char('/') + place.fileName);
            const QString stored = place.fileName.chopped(kStoredExtension.size());
            if (stored != name)
                renames.insert(name, stored);
        }
    }
    TaobaoPictures result;
    result.pictureList = RenamePictureListEntries(pictureList, renames);
    result.mainNames = taobaoMainNames(result.pictureList, formatCode);
    return result;
}

QString importPaipai(const QString &value, const QString &sourceDir, PictureStoreNames &names,
                     const QString &storeDir, CopyQueue &copies)
{
    const QString name = FileNamePart(value);
    if (!IsPlainFileName(name) || !QDir().mkpath(storeDir))
        return withoutExtension(name);
    const QString source = sourceDir + QLatin1Char('/') + name;
    const PictureStoreNames::Placement place = names.place(source, name);
    if (place.copy)
        copies.copy(source, storeDir + QLatin1Char('/') + place.fileName);
    return withoutExtension(place.fileName);
}

} // namespace PictureImport
