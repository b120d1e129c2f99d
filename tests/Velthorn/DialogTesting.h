// What the conversion dialog's tests share: folders and a settings store of the test's
// own, a catalog loaded from a vendor catalog written for the test, and ways to find the
// dialog's widgets and read its lists.
#pragma once

#include "IsolatedFolders.h"
#include "ProfileCatalogFixture.h"
#include "WidgetClicks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

class ProfileCatalog;
class PlugInDialog;
class QComboBox;
struct ScriptingParameters;

namespace orv::test {

// The press conditions of the test catalog, as their ICC profiles name themselves.
extern const QString Coated;     // "ISOcoated_v2_300_bas.icc": shown without ".icc"
extern const QString Uncoated;   // "PSO Uncoated.ICC": keeps its upper-case ending
extern const QString Newspaper;  // "Newspaper"
extern const QString Srgb;       // "sRGB IEC61966-2.1"
extern const QString AdobeRgb;   // "Adobe RGB.icc"
extern const QString ProofOnly;  // "Proof Only": the source of a profile of no kind the dialog offers

// A catalog with every kind of destination, for several sources:
// RGB to CMYK from sRGB (to Coated) and Adobe RGB (to Uncoated); CMYK to RGB from Coated;
// CMYK to CMYK from Coated (to Uncoated) and from Uncoated (to Coated); reseparation of
// Coated; Tessavor from Coated and from Newspaper; CMYK to CMYK from Coated to Newspaper;
// a CMYK proofing profile from Proof Only, which no list offers.
QList<CatalogEntryText> FullCatalog();

class DialogTest : public testing::Test {
protected:
    DialogTest();
    ~DialogTest() override;

    // Writes the vendor catalog and loads a catalog from it (no downloader).
    ProfileCatalog& LoadCatalog(const QList<CatalogEntryText>& entries);
    // A dialog as the command builds it, over the catalog loaded last (none before).
    std::unique_ptr<PlugInDialog> MakeDialog(const QString& documentIcc, const ScriptingParameters& parameters,
                                             bool rgbDocument, bool allLayersSelected);
    // Clears what earlier dialogs of the process remember (an Ok on a custom profile
    // leaves no remembered destination text, and CMYK is the first choice again).
    void ForgetLastChoice();

    // A file in a folder of the test.
    QString WriteFile(const QString& name, const QByteArray& bytes) const;

    IsolatedFolders folders;
    ProfileCatalogFixture catalogFiles{folders.Support()};

private:
    std::unique_ptr<ProfileCatalog> _catalog;
};

// The dialog's child of the type and object name; throws when there is none.
template <typename Widget>
Widget* Find(const QWidget& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no widget ") + name);
    return widget;
}

// The entries of a combo box as the user reads them.
QStringList Entries(const QComboBox& combo);

} // namespace orv::test
