// Shared helpers of the conversion dialog's tests.
#include "DialogTesting.h"

#include "ModalBoxes.h"
#include "PlugInDialog.h"
#include "ProfileCatalog.h"

#include "Quenmark/PluginSettings.h"

#include <QComboBox>

namespace orv::test {

const QString Coated = QStringLiteral("ISOcoated_v2_300_bas.icc");
const QString Uncoated = QStringLiteral("PSO Uncoated.ICC");
const QString Newspaper = QStringLiteral("Newspaper");
const QString Srgb = QStringLiteral("sRGB IEC61966-2.1");
const QString AdobeRgb = QStringLiteral("Adobe RGB.icc");
const QString ProofOnly = QStringLiteral("Proof Only");

QList<CatalogEntryText> FullCatalog()
{
    const QString rgb = QStringLiteral("RGB");
    const QString cmyk = QStringLiteral("CMYK");
    const auto entry = [](const QString& file, const QString& type, const QString& description, const QString& source,
                          const QString& sourceSpace, const QString& target, const QString& targetSpace) {
        // MadeUpEntry takes no description, so it is set on the finished entry; the argument order
        // here is file, type, description, then source with its space and target with its space.
        CatalogEntryText text = MadeUpEntry(file, 0, type, source, sourceSpace, target, targetSpace);
        text.description = description;
        return text;
    };
    return {
        entry("SrgbToCoated.vz4x", "RGB2CMYK", "Offset", Srgb, rgb, Coated, cmyk),
        entry("AdobeToUncoated.vz4x", "SeparateRGB", "Uncoated", AdobeRgb, rgb, Uncoated, cmyk),
        entry("CoatedToScreen.vz4x", "CMYK2RGB", "Screen", Coated, cmyk, Srgb, rgb),
        entry("CoatedToUncoated.vz4x", "CMYK2CMYK", "Paper Change", Coated, cmyk, Uncoated, cmyk),
        entry("UncoatedToCoated.vz4x", "CMYK2CMYK", "Paper Change", Uncoated, cmyk, Coated, cmyk),
        entry("CoatedReseparation.vz4x", "CMYK2CMYK", "Reseparate Coated", Coated, cmyk, Coated, cmyk),
        entry("CoatedTessavor.vz4x", "TessavorOffset", "Tessavor Offset", Coated, cmyk, Coated, cmyk),
        entry("NewspaperTessavor.vz4x", "TessavorGravure", "Tessavor News", Newspaper, cmyk, Newspaper, cmyk),
        entry("CoatedToNewspaper.vz4x", "CMYK2CMYK", "Paper Change", Coated, cmyk, Newspaper, cmyk),
        entry("ProofOnly.vz4x", "CMYKProofing", "Proof", ProofOnly, cmyk, Coated, cmyk),
    };
}

DialogTest::DialogTest() = default;

DialogTest::~DialogTest() = default;

// The vendor catalog must be on disk before the ProfileCatalog is built. A second call replaces
// and destroys the catalog of the first, so references returned earlier and dialogs still open
// over it must not be used afterwards.
ProfileCatalog& DialogTest::LoadCatalog(const QList<CatalogEntryText>& entries)
{
    catalogFiles.WriteVendorCatalog(entries);
    _catalog = std::make_unique<ProfileCatalog>(nullptr, nullptr);
    return *_catalog;
}

// The dialog gets a plain pointer while the fixture keeps ownership, so a dialog must be gone
// before the fixture ends or LoadCatalog runs again.
std::unique_ptr<PlugInDialog> DialogTest::MakeDialog(const QString& documentIcc, const ScriptingParameters& parameters,
                                                     bool rgbDocument, bool allLayersSelected)
{
    return std::make_unique<PlugInDialog>(nullptr, _catalog.get(), documentIcc, parameters, rgbDocument,
                                          allLayersSelected);
}

void DialogTest::ForgetLastChoice()
{
    ScriptingParameters parameters;
    parameters.useCustomProfile = true;
    parameters.customProfilePath = SampleProfilePath(QStringLiteral("CMYK2CMYK.vz4x"));
    ModalBoxes boxes;
    // The press is arranged before exec(), which blocks until the dialog closes.
    boxes.Press("OK");
    const auto dialog = MakeDialog(Coated, parameters, false, true);
    EXPECT_EQ(dialog->exec(), QDialog::Accepted) << "the last choice could not be forgotten";
    // The settings are cleared after the dialog has closed, so that whatever accepting it stored
    // goes too. The check above does not end the function, so this runs even when the dialog was
    // not accepted.
    PluginSettings().clear();
}

QString DialogTest::WriteFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = folders.Root() + QStringLiteral("/files/") + name;
    // The qualified name is needed: inside the class a plain WriteFile(path, bytes) would find
    // this member and call itself without end.
    orv::test::WriteFile(path, bytes);
    return path;
}

// Keeps the order of the combo box; an empty box gives an empty list.
QStringList Entries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

} // namespace orv::test
