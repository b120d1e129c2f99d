// The profile catalog's load, in wall-clock time (the load runs on a worker thread while
// the main thread waits in its event loop); each figure is the best of the iterations.
//   CatalogLoad     vendor catalogs of 2,000 and of 20,000 entries, half of them outdated,
//                   their files present or absent, nothing to adopt; each iteration loads
//                   both, in turns
//     load_2000_ms  the best load of 2,000 entries (the goal: under 50 ms)
//     load_20000_ms the best load of 20,000 entries
//     times_2000    the median over the iterations of the 20,000-entry load over the
//                   2,000-entry one (the goal: at most 12)
//   Adoption        200 unlisted valid profile files (copies of a small sample profile)
//                   adopted by one load, beside 200 bare constructions of their records
//     ratio         the load over the bare constructions in processor time of the whole
//                   process (both threads), the median of the iterations, each of which
//                   times the two side by side (the goal: at most 1.10)
//     wall_ratio    the same in wall-clock time
//     load_ms, bare_ms   the best wall-clock times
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
#include <ctime>
#include <map>
#include <memory>
#include <thread>
#include <vector>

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

// The processor time of the whole process: the load's worker thread and the main
// thread that waits for it.
struct ProcessClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ProcessClock>;
    static time_point now()
    {
        timespec time{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return time_point(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
    }
};

template <typename TimingClock = Clock, typename Work>
typename TimingClock::duration TimeOf(Work&& work)
{
    const typename TimingClock::time_point start = TimingClock::now();
    work();
    return TimingClock::now() - start;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The wall-clock and processor time of one piece of work.
struct Times {
    Clock::duration wall;
    ProcessClock::duration processor;
};

template <typename Work>
Times BothTimesOf(Work&& work)
{
    Times times{};
    times.processor = TimeOf<ProcessClock>([&] { times.wall = TimeOf(work); });
    return times;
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

// One load of the support folder's catalogs, without the destruction of its lists.
Clock::duration TimeLoad(const QString& support, int* outdated)
{
    UseSupportFolder(support);
    std::unique_ptr<ProfileCatalog> catalog;
    const Clock::duration time = TimeOf([&] { catalog = std::make_unique<ProfileCatalog>(nullptr, nullptr); });
    *outdated = catalog->GetOutdatedProfiles().size();
    return time;
}

void CatalogLoad(benchmark::State& state)
{
    const QString small = Folders::Get().VendorSupport(2000);
    const QString large = Folders::Get().VendorSupport(20000);
    Clock::duration bestSmall = Clock::duration::max();
    Clock::duration bestLarge = Clock::duration::max();
    // The two sizes side by side, in turns; the ratio of each pair, and their median.
    std::vector<double> ratios;
    int outdatedSmall = 0;
    int outdatedLarge = 0;
    bool smallFirst = true;
    for (auto _ : state) {
        Clock::duration timeSmall{};
        Clock::duration timeLarge{};
        if (smallFirst) {
            timeSmall = TimeLoad(small, &outdatedSmall);
            timeLarge = TimeLoad(large, &outdatedLarge);
        } else {
            timeLarge = TimeLoad(large, &outdatedLarge);
            timeSmall = TimeLoad(small, &outdatedSmall);
        }
        smallFirst = !smallFirst;
        bestSmall = std::min(bestSmall, timeSmall);
        bestLarge = std::min(bestLarge, timeLarge);
        ratios.push_back(std::chrono::duration<double>(timeLarge) / std::chrono::duration<double>(timeSmall));
        state.SetIterationTime(std::chrono::duration<double>(timeSmall + timeLarge).count());
    }
    if (outdatedSmall != 1000 || outdatedLarge != 10000)
        state.SkipWithError("the catalog does not hold the outdated profiles it should");
    state.counters["load_2000_ms"] = Milliseconds(bestSmall);
    state.counters["load_20000_ms"] = Milliseconds(bestLarge);
    state.counters["times_2000"] = Median(ratios);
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
    Times bestLoad{Clock::duration::max(), ProcessClock::duration::max()};
    Times bestBare = bestLoad;
    const auto keepBest = [](Times& best, const Times& times) {
        best.wall = std::min(best.wall, times.wall);
        best.processor = std::min(best.processor, times.processor);
    };
    int adopted = 0;
    const auto timeLoad = [&] {
        // Without the custom catalog of the previous load, every file is new again.
        QFile::remove(customCatalog);
        std::unique_ptr<ProfileCatalog> catalog;
        const Times load = BothTimesOf([&] { catalog = std::make_unique<ProfileCatalog>(nullptr, nullptr); });
        adopted = catalog->GetRgbToCmykProfiles().size();
        catalog.reset();
        keepBest(bestLoad, load);
        return load;
    };
    const auto timeBare = [&] {
        // On a thread of its own, as the load makes its records, and kept until the
        // timing ends, as the load keeps them.
        QList<Vz4ProfileInfo> records;
        const Times bare = BothTimesOf([&] {
            std::thread([&] {
                for (const QString& path : paths)
                    records.append(Vz4ProfileInfo(path));
            }).join();
        });
        records.clear();
        keepBest(bestBare, bare);
        return bare;
    };
    // Each iteration times the two side by side, in turns, so that neither profits from
    // going second; the ratio of the pair is taken, and the median of the pairs, as a busy
    // machine slows both of a pair alike.
    std::vector<double> ratios;
    std::vector<double> wallRatios;
    bool loadFirst = true;
    for (auto _ : state) {
        Times load{};
        Times bare{};
        if (loadFirst) {
            load = timeLoad();
            bare = timeBare();
        } else {
            bare = timeBare();
            load = timeLoad();
        }
        loadFirst = !loadFirst;
        ratios.push_back(std::chrono::duration<double>(load.processor) / std::chrono::duration<double>(bare.processor));
        wallRatios.push_back(std::chrono::duration<double>(load.wall) / std::chrono::duration<double>(bare.wall));
        state.SetIterationTime(std::chrono::duration<double>(load.wall).count());
    }
    if (adopted != paths.size() || paths.size() != 200)
        state.SkipWithError("the load did not adopt every profile file");
    state.counters["load_ms"] = Milliseconds(bestLoad.wall);
    state.counters["bare_ms"] = Milliseconds(bestBare.wall);
    state.counters["ratio"] = Median(ratios);
    state.counters["wall_ratio"] = Median(wallRatios);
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

BENCHMARK(CatalogLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Adoption)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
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
