// The profile catalog's load, in wall-clock time (the load runs on a worker thread while
// the main thread waits in its event loop); each figure is the best of the iterations.
//   CatalogLoad/2000, CatalogLoad/20000   a vendor catalog of that many entries, half of
//                   them outdated, their files present or absent, nothing to adopt
//     load_ms       one load (the goal: under 50 ms for 2,000 entries)
//     times_2000    the 20,000-entry load over the 2,000-entry one (the goal: at most 12)
//   Adoption        200 unlisted valid profile files (copies of a small sample profile)
//                   adopted by one load, beside 200 bare constructions of their records
//     ratio         the load over the bare constructions (the goal: at most 1.10)
//   CatalogDateScan the catalog-date scan of the 20,000-entry catalog, whose time stamp
//                   stands at its end, so the whole document is read
//     scan_ms       one scan
#include "CatalogDate.h"
#include "ProfileCatalog.h"
#include "ProfileCatalogFixture.h"
#include "TemporaryFolder.h"

#include "Quenmark/Vz4ProfileInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using orv::test::CatalogEntryText;
using orv::test::ProfileCatalogFixture;

const QString kTimeStamp = QStringLiteral("20240301120000");
const QStringList kTypes = {"RGB2CMYK", "SeparateRGB", "CMYK2CMYK", "CMYK2RGB",
                            "UCRAndGCR", "TessavorGravure", "TessavorOffset"};

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

template <typename Work>
Clock::duration TimeOf(Work&& work)
{
    const Clock::time_point start = Clock::now();
    work();
    return Clock::now() - start;
}

// The folders of one run, made once and removed at its end.
class Folders {
public:
    static Folders& Get()
    {
        static Folders folders;
        return folders;
    }

    // A support folder whose vendor catalog has `count` entries: of each four, one file is
    // current, one has another size, one is missing and one is current again.
    QString VendorSupport(int count)
    {
        auto found = vendorSupports.find(count);
        if (found != vendorSupports.end())
            return found->second;
        const QString support = Path(QStringLiteral("vendor-%1").arg(count));
        ProfileCatalogFixture files(support);
        QList<CatalogEntryText> entries;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("profile-%1.vz4x").arg(i, 5, 10, QLatin1Char('0'));
            const qint64 size = 64 + i % 7;
            const QString type = kTypes.at(i % kTypes.size());
            const bool rgbSource = type == QLatin1String("RGB2CMYK") || type == QLatin1String("SeparateRGB");
            const bool rgbTarget = type == QLatin1String("CMYK2RGB");
            entries << orv::test::MadeUpEntry(name, size, type, QStringLiteral("Source %1").arg(i % 50),
                                              rgbSource ? QStringLiteral("RGB") : QStringLiteral("CMYK"),
                                              QStringLiteral("Target %1").arg(i % 40),
                                              rgbTarget ? QStringLiteral("RGB") : QStringLiteral("CMYK"));
            if (i % 4 != 2)
                files.AddProfileFile(name, i % 4 == 1 ? size + 1 : size);
        }
        // The time stamp last: the date scan reads the whole document.
        QByteArray document = orv::test::CatalogDocument(entries);
        document.insert(document.lastIndexOf("</VZ4Profiles>"),
                        QStringLiteral("    <TimeStamp Date=\"%1\"/>\n").arg(kTimeStamp).toUtf8());
        files.WriteSupportFile(QStringLiteral("ConversionPluginData.xml"), document);
        return vendorSupports.emplace(count, support).first->second;
    }

    // A support folder with 200 copies of the sample profile and no catalog files.
    QString AdoptionSupport()
    {
        if (adoptionSupport.isEmpty()) {
            adoptionSupport = Path(QStringLiteral("adoption"));
            ProfileCatalogFixture files(adoptionSupport);
            for (int i = 0; i < 200; ++i)
                files.AddSampleProfile(QStringLiteral("SeparateRGB.vz4x"), QStringLiteral("new-%1.vz4x").arg(i));
        }
        return adoptionSupport;
    }

private:
    QString Path(const QString& name) const { return QString::fromStdString(root.File(name.toStdString())); }

    orv::test::TemporaryFolder root;
    std::map<int, QString> vendorSupports;
    QString adoptionSupport;
};

void UseSupportFolder(const QString& path)
{
    setenv("ORV_SUPPORT_DIR", path.toUtf8().constData(), 1);
}

double bestLoad2000Ms = 0;

void CatalogLoad(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    UseSupportFolder(Folders::Get().VendorSupport(count));
    Clock::duration best = Clock::duration::max();
    int outdated = 0;
    for (auto _ : state) {
        std::unique_ptr<ProfileCatalog> catalog;
        const Clock::duration time = TimeOf([&] { catalog = std::make_unique<ProfileCatalog>(nullptr, nullptr); });
        outdated = catalog->GetOutdatedProfiles().size();
        // The old lists go outside the timing.
        catalog.reset();
        best = std::min(best, time);
        state.SetIterationTime(std::chrono::duration<double>(time).count());
    }
    if (outdated != count / 2)
        state.SkipWithError("the catalog does not hold the outdated profiles it should");
    state.counters["load_ms"] = Milliseconds(best);
    if (count == 2000)
        bestLoad2000Ms = Milliseconds(best);
    else if (bestLoad2000Ms > 0)
        state.counters["times_2000"] = Milliseconds(best) / bestLoad2000Ms;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void Adoption(benchmark::State& state)
{
    const QString support = Folders::Get().AdoptionSupport();
    UseSupportFolder(support);
    const QString customCatalog = support + QStringLiteral("/CustomPluginData.xml");
    const QStringList paths = [&] {
        QStringList all;
        for (const QFileInfo& file : QDir(support + QStringLiteral("/Profiles")).entryInfoList(QDir::Files))
            all << file.absoluteFilePath();
        return all;
    }();
    Clock::duration bestLoad = Clock::duration::max();
    Clock::duration bestBare = Clock::duration::max();
    int adopted = 0;
    for (auto _ : state) {
        // Without the custom catalog of the previous load, every file is new again.
        QFile::remove(customCatalog);
        std::unique_ptr<ProfileCatalog> catalog;
        const Clock::duration load = TimeOf([&] { catalog = std::make_unique<ProfileCatalog>(nullptr, nullptr); });
        adopted = catalog->GetRgbToCmykProfiles().size();
        catalog.reset();
        const Clock::duration bare = TimeOf([&] {
            for (const QString& path : paths)
                benchmark::DoNotOptimize(Vz4ProfileInfo(path).GetValidateStatus());
        });
        bestLoad = std::min(bestLoad, load);
        bestBare = std::min(bestBare, bare);
        state.SetIterationTime(std::chrono::duration<double>(load).count());
    }
    if (adopted != paths.size() || paths.size() != 200)
        state.SkipWithError("the load did not adopt every profile file");
    state.counters["load_ms"] = Milliseconds(bestLoad);
    state.counters["bare_ms"] = Milliseconds(bestBare);
    state.counters["ratio"] = Milliseconds(bestLoad) / Milliseconds(bestBare);
}

void CatalogDateScan(benchmark::State& state)
{
    const QString catalog = Folders::Get().VendorSupport(20000) + QStringLiteral("/ConversionPluginData.xml");
    const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
    Clock::duration best = Clock::duration::max();
    QDateTime date;
    for (auto _ : state) {
        const Clock::duration time = TimeOf([&] { date = CatalogDate::ReadCatalogDate(catalog, fallback); });
        best = std::min(best, time);
        state.SetIterationTime(std::chrono::duration<double>(time).count());
    }
    if (date != CatalogDate::Parse(kTimeStamp))
        state.SkipWithError("the scan did not find the time stamp");
    state.counters["scan_ms"] = Milliseconds(best);
}

BENCHMARK(CatalogLoad)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Adoption)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CatalogDateScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Headless, with Qt's own platform plug-ins (the shared library's qt.conf names the
    // plug-in folder of an installed suite instead).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_QPA_PLATFORM_PLUGIN_PATH", ORV_QT_PLATFORM_PLUGIN_DIR, 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
