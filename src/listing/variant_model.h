#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class PropertyNames;

// An item with variants as Taobao's columns describe it: its properties (宝贝属性), the values
// among them with their names (销售属性别名, input_custom_cpv), its SKUs (销售属性组合) and the
// pictures of single values (新图片).
//
// Every list column is kept as the entries it was read from. Writing a column back
// re-serialises only the entries that were changed, added or removed, so an unchanged item
// gives the same bytes. An entry that does not parse is kept as it stands and flagged in
// `problems`; it is never rewritten or dropped.

// The texts of one item's variant columns, as the store holds them.
struct ListingTexts
{
    QString cateProps;      // 宝贝属性: pid:vid;…
    QString skuProps;       // 销售属性组合: price:quantity:outer_id:pid:vid;pid:vid;… per SKU
    QString propAlias;      // 销售属性别名: pid:vid:name;…
    QString customValues;   // input_custom_cpv: pid:vid:name;… (the pid may be damaged)
    QString inputPids;      // 用户输入ID串: pid,pid,…
    QString inputValues;    // 用户输入名值对: value,value,… in step with inputPids
    QString picture;        // 新图片: name:kind:pos:pid:vid|url; for a value's picture
    QString propertyNames;  // pid:name; for properties that have no Taobao id (named_variants.h)
    // The kind digit of a value's picture: 2 in 5.x files, 1 in 4.x rows.
    int valuePictureKind = 2;
};

// One property:value pair; the ids stay text so that they are written back as they were.
struct ValueRef
{
    QString pid;
    QString vid;
    bool operator==(const ValueRef &other) const { return pid == other.pid && vid == other.vid; }
    bool operator!=(const ValueRef &other) const { return !(*this == other); }
    QString text() const { return pid + QLatin1Char(':') + vid; }
};

struct PropertyValue
{
    ValueRef ref;
    QString alias;        // from 销售属性别名
    QString customName;   // from input_custom_cpv (the seller's own values, negative vids)
    QString picture;      // the value's picture entry name, when 新图片 has one
    // The alias, else the custom value's name, else the vid.
    QString name() const;
};

struct Property
{
    QString pid;
    QString name;         // from the property names, else "属性 pid"
    QStringList vids;     // in order of first appearance
    bool inSkus = false;  // a sales property (its values make the SKUs)
};

struct Sku
{
    QString price;        // as written, e.g. "1519" or "99.50"
    QString quantity;
    QString outerId;
    QVector<ValueRef> values;

    double priceValue() const;
    qint64 quantityValue() const;
    QString combination() const; // "pid:vid;pid:vid"
};

// A typed-in property (用户输入ID串 with 用户输入名值对).
struct InputProperty
{
    QString pid;
    QString value;
};

struct ListingProblem
{
    QString column;   // the column name, e.g. "销售属性组合"
    QString entry;    // the entry text as it stands
    QString message;
};

class Product
{
public:
    QVector<Property> properties;
    QVector<PropertyValue> values;
    QVector<InputProperty> inputs;
    QVector<ListingProblem> problems;

    // The SKUs that parsed, in column order; the entries that did not are kept aside.
    int skuCount() const;
    const Sku &sku(int index) const;
    bool hasSkus() const { return skuCount() > 0; }
    double lowestPrice() const;
    qint64 totalQuantity() const;

    const PropertyValue *value(const ValueRef &ref) const;
    const Property *property(const QString &pid) const;
    // The values whose name (alias, custom name or vid) is `name`, of the property named or
    // numbered `property` (any property when empty).
    QVector<ValueRef> findValues(const QString &property, const QString &name) const;

    // Changes; each marks only the entries it touches.
    void setSkuPrice(int index, const QString &price);
    void setSkuQuantity(int index, const QString &quantity);
    void setSkuOuterId(int index, const QString &outerId);
    // Gives a value the seller's name (a 销售属性别名 entry, added or rewritten).
    void renameValue(const ValueRef &ref, const QString &alias);
    // Removes a value: its SKUs, its pair in 宝贝属性, its alias and its pictures.
    void removeValue(const ValueRef &ref);
    // Adds a seller's own value (a new negative vid) named `name` to a sales property: its pair
    // in 宝贝属性, its name as an alias, and an SKU for it with every combination of the other
    // sales properties' values, at the lowest price, quantity 0, no outer id.
    ValueRef addValue(const QString &pid, const QString &name);

    // The columns as they are now.
    QString writeSkuProps() const;
    QString writeCateProps() const;
    QString writePropAlias() const;
    QString writePicture() const;
    ListingTexts write() const;

    bool changed() const { return m_changed; }

private:
    friend Product ParseProduct(const ListingTexts &, const PropertyNames &);
    friend class ProductParser;

    // One entry of a list column: its text as read, what it parsed to, and what became of it.
    struct Entry
    {
        QString raw;
        bool parsed = false;
        bool dirty = false;
        bool removed = false;
        int sku = -1;          // skuProps: index into m_skus
        ValueRef ref;          // cateProps, propAlias, picture: the value it names
        QString head;          // picture: the text before pid:vid; propAlias: the name
        QString tail;          // picture: "|url" and the rest
    };

    QString join(const QVector<Entry> &entries, QString (Product::*serialise)(const Entry &) const) const;
    QString skuEntryText(const Entry &entry) const;
    QString pairEntryText(const Entry &entry) const;
    QString aliasEntryText(const Entry &entry) const;
    QString pictureEntryText(const Entry &entry) const;
    Sku &liveSku(int index);

    ListingTexts m_texts;
    QVector<Sku> m_skus;       // every parsed SKU, removed ones included
    QVector<int> m_skuEntry;   // per SKU: its entry in m_skuEntries
    QVector<int> m_live;       // the SKUs not removed, in order
    QVector<Entry> m_skuEntries;
    QVector<Entry> m_cateEntries;
    QVector<Entry> m_aliasEntries;
    QVector<Entry> m_pictureEntries;
    bool m_changed = false;
};

// Reads an item's columns; names come from `names` (PropertyNames::builtIn() by default).
// One entry of 销售属性组合 as it stands, and the SKU it describes when it parses. An SKU opens
// with price:quantity:outer_id:pid:vid (the outer id may hold ':'); each further pid:vid is a
// segment of its own. Anything else is an entry of its own, together with the pairs after it.
struct SkuEntry
{
    QString raw;
    bool parsed = false;
    Sku sku;

    // Nothing but blanks and its ';': no SKU, and no fault either.
    bool isBlank() const;
};
QVector<SkuEntry> ReadSkuEntries(const QString &skuProps);

Product ParseProduct(const ListingTexts &texts);
Product ParseProduct(const ListingTexts &texts, const PropertyNames &names);

// A price as SKU strings write it: no decimals for whole amounts, else up to two ("109.9").
QString SkuPriceText(double price);

// The marketplace's limits on 宝贝属性.
constexpr int kMaxCatePropPairs = 35;
constexpr int kMaxCatePropBytes = 549;
