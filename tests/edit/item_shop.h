/*
 * Builds one fixed catalog item for edit tests and reads it back. The constructor fills a fresh
 * ExportFixture with one category, a stored description and two stored pictures, then one row each
 * in BaseData, BabyData and PPData, all tied by the same bID and cID. The BabyData row also
 * carries the kCate, kSkus, kAlias and kPictures strings. After construction, tests read single
 * columns with value() and compare whole states with snapshot().
 */
#pragma once

#include "export/export_fixture.h"
#include "testing/test_store.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

// A category with one item held in BaseData, BabyData (with two colours × one size) and
// PPData, a description file and two pictures; snapshot() takes every row and stored file.
class ItemShop
{
public:
    // Turns UTF-8 literals into QString so the Chinese table and column names in this file keep
    // their exact text.
    static QString u(const char *text) { return QString::fromUtf8(text); }

    ItemShop()
    {
        // If the fixture failed to open, no rows are written, and top and bID stay 0.
        if (!f.ok())
            return;
        top = f.addCategory(u("户外"));
        TestMedia::put(f.dm(), f.home(), MediaKind::Description, u("1.htm"), QByteArray("<p>old</p>"));
        for (const char *name : {"p1", "p2"})
            TestMedia::put(f.dm(), f.home(), MediaKind::Picture, QString::fromLatin1(name) + u(".jpg"), QByteArray("JPEG ") + name);
        f.insert(u("BaseData"), {{u("商品名称"), u("登山包")}, {u("商品价格"), 100}, {u("商品数量"), 30},
                                 {u("商品描述"), u("1.htm")}, {u("商家编码"), u("C1")}, {u("图片1"), u("p1")},
                                 {u("图片2"), u("p2")}, {u("cID"), top}});
        // Takes the highest bID as the row just inserted; BabyData and PPData are then linked to
        // BaseData through it.
        bID = f.count(u("select max(bID) from BaseData"));
        f.insert(u("BabyData"), {{u("宝贝名称"), u("登山包")}, {u("宝贝价格"), 100}, {u("宝贝数量"), 30},
                                 {u("宝贝描述"), u("1.htm")}, {u("商家编码"), u("C1")}, {u("图片1"), u("p1")},
                                 {u("图片2"), u("p2")}, {u("新图片"), kPictures}, {u("宝贝属性"), kCate},
                                 {u("销售属性组合"), kSkus}, {u("销售属性别名"), kAlias}, {u("出售方式"), u("b")},
                                 {u("bID"), bID}, {u("cID"), top}});
        f.insert(u("PPData"), {{u("商品名称"), u("登山包")}, {u("价格"), 100}, {u("商品数量"), 30},
                               {u("商品详情"), u("1.htm")}, {u("商家编码"), u("C1")}, {u("图片"), u("p1")},
                               {u("图片2"), u("p2")}, {u("bID"), bID}, {u("cID"), top}});
    }

    // Column and table are pasted into the SQL text and only bID is bound, so both must be plain
    // identifiers.
    QVariant value(const QString &table, const QString &column)
    {
        return f.dm().scalar(QStringLiteral("select %1 from %2 where bID=?").arg(column, table), {bID});
    }

    // Unlike the Shop helper in tst_batch_edit.cpp, YAData is left out of this snapshot.
    QMap<QString, QByteArray> snapshot() { return f.snapshot({u("BaseData"), u("BabyData"), u("PPData")}); }

    inline static const QString kCate = QStringLiteral("1627207:-1001;1627207:-1002;20509:28381;");
    inline static const QString kSkus = QStringLiteral("100:10:A:1627207:-1001;20509:28381;120:20:B:1627207:-1002;20509:28381;");
    inline static const QString kAlias = QString::fromUtf8("1627207:-1001:红;1627207:-1002:蓝;20509:28381:S;");
    inline static const QString kPictures = QStringLiteral("p1:0:0:|;p2:0:1:|;red:1:0:1627207:-1001|;");

    // Owns the database and media home that every other member reads through.
    ExportFixture f;
    qint64 top = 0;
    qint64 bID = 0;
};
