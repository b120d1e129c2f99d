// Shared helpers of the conversion dialog's tests.
#include "DialogTesting.h"

#include "ModalBoxes.h"
#include "PlugInDialog.h"
#include "ProfileCatalog.h"

#include "Quenmark/Application.h"
#include "Quenmark/PluginSettings.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QXmlStreamWriter>

namespace orv::test {

const QString Coated = QStringLiteral("ISOcoated_v2_300_bas.icc");
const QString Uncoated = QStringLiteral("PSO Uncoated.ICC");
const QString Newspaper = QStringLiteral("Newspaper");
const QString Srgb = QStringLiteral("sRGB IEC61966-2.1");
const QString AdobeRgb = QStringLiteral("Adobe RGB.icc");

std::vector<CatalogEntry> FullCatalog()
{
    const QString rgb = QStringLiteral("RGB");
    const QString cmyk = QStringLiteral("CMYK");
    return {
        {"SrgbToCoated.vz4x", "RGB2CMYK", "Offset", Srgb, rgb, Coated, cmyk},
        {"AdobeToUncoated.vz4x", "SeparateRGB", "Uncoated", AdobeRgb, rgb, Uncoated, cmyk},
        {"CoatedToScreen.vz4x", "CMYK2RGB", "Screen", Coated, cmyk, Srgb, rgb},
        {"CoatedToUncoated.vz4x", "CMYK2CMYK", "Paper Change", Coated, cmyk, Uncoated, cmyk},
        {"UncoatedToCoated.vz4x", "CMYK2CMYK", "Paper Change", Uncoated, cmyk, Coated, cmyk},
        {"CoatedReseparation.vz4x", "CMYK2CMYK", "Reseparate Coated", Coated, cmyk, Coated, cmyk},
        {"CoatedTessavor.vz4x", "TessavorOffset", "Tessavor Offset", Coated, cmyk, Coated, cmyk},
        {"NewspaperTessavor.vz4x", "TessavorGravure", "Tessavor News", Newspaper, cmyk, Newspaper, cmyk},
    };
}

DialogTest::DialogTest()
{
    Application::GetApplication();
}

DialogTest::~DialogTest()
{
    _catalog.reset();
    Application::DeleteApplication();
}

ProfileCatalog& DialogTest::LoadCatalog(const std::vector<CatalogEntry>& entries)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("VZ4Profiles");
    xml.writeEmptyElement("TimeStamp");
    xml.writeAttribute("Date", "20240101120000");
    for (const CatalogEntry& entry : entries) {
        xml.writeEmptyElement("VZ4Profile");
        xml.writeAttribute("URL", entry.file);
        xml.writeAttribute("FileSize", "0");
        xml.writeAttribute("VZ4ProfileType", entry.type);
        xml.writeAttribute("Description", entry.description);
        xml.writeAttribute("ICCSourceURL", QString());
        xml.writeAttribute("ICCSourceDescription", entry.sourceIcc);
        xml.writeAttribute("ICCSourceColorSpace", entry.sourceSpace);
        xml.writeAttribute("ICCTargetURL", QString());
        xml.writeAttribute("ICCTargetDescription", entry.targetIcc);
        xml.writeAttribute("ICCTargetColorSpace", entry.targetSpace);
    }
    xml.writeEndDocument();
    orv::test::WriteFile(folders.Support() + QStringLiteral("/ConversionPluginData.xml"), text);
    _catalog = std::make_unique<ProfileCatalog>(nullptr, nullptr);
    return *_catalog;
}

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
    parameters.customProfilePath = SampleProfile(QStringLiteral("CMYK2CMYK"));
    ModalBoxes boxes;
    boxes.Press("OK");
    const auto dialog = MakeDialog(Coated, parameters, false, true);
    EXPECT_EQ(dialog->exec(), QDialog::Accepted) << "the last choice could not be forgotten";
    PluginSettings().clear();
}

QString DialogTest::SampleProfile(const QString& name)
{
    return qEnvironmentVariable("ORV_TEST_SOURCE_DIR") + QStringLiteral("/samples/profiles/") + name
           + QStringLiteral(".vz4x");
}

QString DialogTest::WriteFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = folders.Root() + QStringLiteral("/files/") + name;
    orv::test::WriteFile(path, bytes);
    return path;
}

QStringList Entries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

} // namespace orv::test
