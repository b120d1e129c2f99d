// dialog-screenshots: renders the conversion dialog and the About box offscreen into PNG
// files, for review: an RGB and a CMYK document over a catalog of the sample profiles,
// each custom-profile message, a catalog without Tessavor and reseparation profiles, and
// the About box. Folders and settings are temporary; nothing of the user's is touched.
//
//   dialog-screenshots OUTPUT_FOLDER
#include "PlugInDialog.h"
#include "ProfileCatalog.h"

#include "Quenmark/AboutDialog.h"

#include "WidgetClicks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Known leaks outside the project, read by LeakSanitizer when the sanitizers are built in:
// fontconfig keeps its caches until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

const QString SampleProfiles = QStringLiteral(ORV_SAMPLE_PROFILES_DIR);
const QString IsoCoated = QStringLiteral("ISO Coated v2 300% (basICColor)");

// A support folder whose profile folder holds copies of the named sample profiles.
class SupportFolder {
public:
    explicit SupportFolder(const QStringList& profiles)
    {
        QDir(_folder.path()).mkpath(QStringLiteral("Profiles"));
        for (const QString& profile : profiles)
            QFile::copy(SampleProfiles + '/' + profile, _folder.filePath(QStringLiteral("Profiles/") + profile));
    }
    QString Path() const { return _folder.path(); }

private:
    QTemporaryDir _folder;
};

// Shows the widget, lets it lay itself out and saves what it shows.
bool Save(QWidget& widget, const QString& path)
{
    widget.show();
    QApplication::processEvents();
    const bool saved = widget.grab().save(path);
    if (!saved)
        std::fprintf(stderr, "dialog-screenshots: cannot write %s\n", qPrintable(path));
    widget.hide();
    return saved;
}

struct Shot {
    const char* file;
    bool rgbDocument;
    QString documentIcc;
    // The custom profile the user turns to: none, or the path shown in its field.
    bool custom;
    QString customPath;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog-screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "dialog-screenshots: cannot make %s\n", argv[1]);
        return 1;
    }

    QTemporaryDir home;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_QPA_PLATFORM_PLUGIN_PATH", ORV_QT_PLATFORM_PLUGIN_DIR, 0);
    setenv("XDG_RUNTIME_DIR", qPrintable(home.path()), 0);
    setenv("HOME", qPrintable(home.path()), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(home.path()), 1);
    // Never deleted: Qt 5.15's offscreen platform drops its screen objects without freeing
    // them when the application goes; reachable through qApp, nothing leaks.
    new QApplication(argc, argv);
    // The offscreen platform knows no desktop font and falls back to 12 points; the
    // pictures show the 13-pixel system font that the host's platform gives its dialogs.
    QFont font = QApplication::font();
    font.setPixelSize(13);
    QApplication::setFont(font);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());

    // Files for the custom-profile messages.
    const QString notAProfile = home.filePath(QStringLiteral("NotAProfile.vz4x"));
    QFile text(notAProfile);
    if (!text.open(QIODevice::WriteOnly) || text.write("no conversion profile\n") < 0)
        return 1;
    text.close();

    int failures = 0;
    const auto render = [&](const SupportFolder& support, const Shot& shot) {
        setenv("ORV_SUPPORT_DIR", qPrintable(support.Path()), 1);
        ProfileCatalog catalog(nullptr, nullptr);
        ScriptingParameters parameters;
        parameters.customProfilePath = shot.customPath;
        PlugInDialog dialog(nullptr, &catalog, shot.documentIcc, parameters, shot.rgbDocument, true);
        if (shot.custom) {
            dialog.show();
            orv::Clicks::ClickGroupCheck(*dialog.findChild<QGroupBox*>(QStringLiteral("_customProfileGroupBox")));
        }
        failures += !Save(dialog, output + '/' + shot.file);
    };

    const SupportFolder samples({"RGB2CMYK.vz4x", "SeparateRGB.vz4x", "CMYK2RGB.vz4x", "CMYK2CMYK.vz4x",
                                 "Reseparation.vz4x", "UCRAndGCR.vz4x", "TessavorOffset.vz4x",
                                 "TessavorGravure.vz4x"});
    const Shot shots[] = {
        {"rgb-document.png", true, QStringLiteral("sRGB built-in"), false, {}},
        {"cmyk-document.png", false, IsoCoated, false, {}},
        {"custom-no-path.png", false, IsoCoated, true, {}},
        {"custom-valid.png", false, IsoCoated, true, SampleProfiles + "/CMYK2CMYK.vz4x"},
        {"custom-wrong-colour-space.png", true, QStringLiteral("sRGB built-in"), true,
         SampleProfiles + "/CMYK2CMYK.vz4x"},
        {"custom-missing.png", false, IsoCoated, true, home.filePath(QStringLiteral("Gone.vz4x"))},
        {"custom-not-loadable.png", false, IsoCoated, true, notAProfile},
        {"custom-unsupported-type.png", true, QStringLiteral("sRGB built-in"), true,
         SampleProfiles + "/RGBProofing.vz4x"},
        {"custom-invalid-type.png", false, IsoCoated, true, SampleProfiles + "/NonCMYKOutput.vz4x"},
    };
    for (const Shot& shot : shots)
        render(samples, shot);

    const SupportFolder fewer({"RGB2CMYK.vz4x", "CMYK2RGB.vz4x", "CMYK2CMYK.vz4x"});
    render(fewer, {"cmyk-without-tessavor-and-reseparation.png", false, IsoCoated, false, {}});

    AboutDialog about(nullptr, QObject::tr("ORV Dravelin"), true);
    failures += !Save(about, output + "/about.png");
    return failures == 0 ? 0 : 1;
}
