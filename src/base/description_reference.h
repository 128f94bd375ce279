#pragma once

#include <QString>

// How item rows name their description files. The description columns (商品描述, 宝贝描述,
// 商品详情) hold the file's name inside the home's description store, so a home copied or
// restored elsewhere keeps its descriptions. Stores written by earlier versions hold full
// paths, often of another home or another machine (D:\x\desc\{...}.htm): a stored path that
// names no existing file is looked for by its file name in the current store.

// The file a stored reference names, resolved against the description store of the open home;
// empty for an empty reference or one that cannot name a file in the store. Every reader of a
// description (export, the description pane, copies) goes through here.
QString ResolveDescriptionFile(const QString &storeDir, const QString &reference);

// What a row stores for a file of the description store: its file name.
QString DescriptionReferenceOf(const QString &storedFilePath);

// Whether a stored value is a full path to a description file (an older store's form), as
// opposed to a bare name, HTML typed into the column, or nothing.
bool IsDescriptionFilePath(const QString &value);
