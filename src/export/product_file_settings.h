#pragma once

#include <QString>

// What the seller gives for a product file abroad (Shopify, WooCommerce).
struct ProductFileSettings
{
    QString imageBaseUrl;           // where the exported pictures will be uploaded; empty: no addresses
    QString vendor;                 // the shop's name (Shopify's Vendor)
    bool handleFromOuterId = false; // Shopify handles from 商家编码 instead of the title
};
