// Reading the profile alias file as the number of aliases under one internal name grows
// from 10,000 to 160,000, with a fit to linear time (coefficient and RMS error): a
// look-up of each alias in the list before it made the time grow with the square of N.
#include "Quenmark/ProfileAliasData.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// A support folder of its own, holding an alias file with `count` aliases under one name.
class AliasFolder {
public:
    explicit AliasFolder(int count)
    {
        if (!_folder.isValid() || !QDir(_folder.path()).mkpath(QStringLiteral("Profiles")))
            throw std::runtime_error("cannot create a support folder");
        qputenv("ORV_SUPPORT_DIR", _folder.path().toUtf8());
        QByteArray xml = R"(<ProfileAliases><Original name="A">)";
        for (int i = 0; i < count; ++i)
            xml += "<Alias name=\"alias " + QByteArray::number(i) + "\"/>";
        xml += "</Original></ProfileAliases>";
        QFile file(_folder.filePath(QStringLiteral("ProfileAliases.xml")));
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
            throw std::runtime_error("cannot write the alias file");
    }

private:
    QTemporaryDir _folder;
};

void ReadAliasFile(benchmark::State& state)
{
    const AliasFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const ProfileAliasData data(nullptr);
        benchmark::DoNotOptimize(data.GetSubstitutionName(QStringLiteral("A")));
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReadAliasFile)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
