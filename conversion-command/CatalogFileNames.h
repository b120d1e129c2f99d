// The names of the files that the profile catalog keeps in the support folder; each is
// also the name of its object in cloud storage, where there is one.
#pragma once

#include <QString>

namespace CatalogFileNames {

// The vendor catalog, published in cloud storage.
inline const QString VendorCatalog = QStringLiteral("ConversionPluginData.xml");
// The custom catalog, written by the catalog for the profile files the user added.
inline const QString CustomCatalog = QStringLiteral("CustomPluginData.xml");
// The version stamp file: the date of the newest vendor catalog.
inline const QString VersionStamp = QStringLiteral("current_version.txt");
// The profile alias file, fetched with the vendor catalog.
inline const QString ProfileAliases = QStringLiteral("ProfileAliases.xml");

} // namespace CatalogFileNames
